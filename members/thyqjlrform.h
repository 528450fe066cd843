#pragma once
// 会员请假 (entry): one leave for one member, from the front desk (the panel's member)
// or from the leave management window (a member chosen with the picker).
#include "members/leave.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TxzjsrForm;

namespace db {
class DataModule;
}
namespace ui {
class DateEdit;
}

class ThyqjlrForm : public QDialog {
public:
    enum class Caller { FrontDesk, Management };

    explicit ThyqjlrForm(db::DataModule& dm);
    void setPicker(TxzjsrForm* picker) { m_picker = picker; }

    // Front desk: the panel's member, picker hidden.
    void prepareFrontDesk(const members::LeaveMember& m);
    // Management window: no member, picker shown.
    void prepareManagement();
    // The picker's choice, read from 会员信息.
    void loadPickedMember(const QString& card);

    Caller mode() const { return m_mode; }
    bool saved() const { return m_saved; }
    const members::LeaveMember& member() const { return m_member; }

    void DateEditChange();    // either date: the length follows
    void SpeedButton2Click(); // the member picker
    void BitBtn1Click();      // 保存
    void BitBtn2Click();      // 退出

    QLineEdit* Edit1; // 会员卡号
    QToolButton* SpeedButton2;
    QLabel* Label11; // 会员姓名
    QLabel* Label12; // 会员类型
    QLabel* Label13; // 开卡日期
    QLabel* Label14; // 到期日期
    QLabel* Label15; // 会员状态
    ui::DateEdit* DateEdit1; // 开始时间
    ui::DateEdit* DateEdit2; // 结束时间
    QLabel* Label16;         // 请假天数
    QLineEdit* Edit2;        // 备注信息
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void refill();
    void showMember();
    db::DataModule& m_dm;
    Caller m_mode = Caller::FrontDesk;
    members::LeaveMember m_member;
    bool m_saved = false;
    TxzjsrForm* m_picker = nullptr;
};

