#pragma once
// 会员销假: ends a running leave early (or later than planned), moving the card's
// expiry with it. Opened for the selected row of the front desk's leave tab or of the
// leave management window.
#include "members/leave.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace db {
class DataModule;
class Dataset;
}
namespace ui {
class DateEdit;
}

class ThyxjForm : public QDialog {
public:
    explicit ThyxjForm(db::DataModule& dm);

    // The leave of the list's current row (a list with 编号): nothing when the list is
    // closed or empty; "假期结束时间已到，不能销假！" when it is over. `member` is the
    // front desk's member; without it the member is read from 会员信息. After the window
    // saved, the list is reopened. True when an early end was saved.
    bool openFor(db::Dataset& list, const std::optional<members::LeaveMember>& member = std::nullopt);
    // The same steps without showing the window: false when refused or nothing to open.
    bool prepare(db::Dataset& list, const std::optional<members::LeaveMember>& member = std::nullopt);

    bool saved() const { return m_saved; }
    const members::LeaveRow& leave() const { return m_leave; }

    void BitBtn1Click(); // 保存
    void BitBtn2Click(); // 退出

    QLabel* Label9;  // 会员卡号
    QLabel* Label11; // 会员姓名
    QLabel* Label12; // 会员类型
    QLabel* Label13; // 开卡日期
    QLabel* Label14; // 到期日期
    QLabel* Label15; // 会员状态
    QLabel* Label16; // 开始时间
    QLabel* Label17; // 结束时间
    ui::DateEdit* DateEdit1; // 销假时间
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    db::DataModule& m_dm;
    members::LeaveRow m_leave;
    bool m_saved = false;
};
