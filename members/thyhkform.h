#pragma once
// 会员换卡: gives the member selected in the member list a new card number; every row
// that names the member by card number follows.
#include "members/cardchange.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DataModule;
}

class ThyhkForm : public QDialog {
public:
    explicit ThyhkForm(db::DataModule& dm);

    // The member's values shown, the new number empty.
    void prepare(const members::MemberCard& member);
    // The number the member has after a change that went through (accepted).
    const QString& newCard() const { return m_newCard; }

    void BitBtn1Click(); // 确定 (the default button)
    void BitBtn2Click(); // 取消

    QLabel* Label11; // 原始卡号
    QLineEdit* Edit1; // 新卡号
    QLabel* Label12; // 会员姓名
    QLabel* Label13; // 会员类型
    QLabel* Label14; // 会员状态
    QLabel* Label15; // 到期日期
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    db::DataModule& m_dm;
    members::MemberCard m_member;
    QString m_newCard;
};

namespace members {
// The group "会员信息" of the card change and cancellation windows: 会员姓名, 会员类型,
// 会员状态 and 到期日期 in four labels numbered from `firstNumber`.
void fillMemberGroup(QGroupBox* box, QLabel** labels, int firstNumber);
void showMemberValues(QLabel* const* labels, const MemberCard& m);
} // namespace members
