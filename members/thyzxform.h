#pragma once
// 会员注销: cancels the member selected in the member list ("禁用") or takes the
// cancellation back ("可用").
#include "members/cardchange.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace db {
class DataModule;
}

class ThyzxForm : public QDialog {
public:
    explicit ThyzxForm(db::DataModule& dm);

    // The member's values shown, "注销" selected.
    void prepare(const members::MemberCard& member);

    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

    QLabel* Label12; // 会员姓名
    QLabel* Label13; // 会员类型
    QLabel* Label14; // 会员状态
    QLabel* Label15; // 到期日期
    QRadioButton* RadioButton1; // 注销
    QRadioButton* RadioButton2; // 撤销注销
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    db::DataModule& m_dm;
    members::MemberCard m_member;
};
