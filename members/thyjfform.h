#pragma once
// 会员交费: a card payment (buy or renew a card type, 会员卡交费) or a stored-value
// recharge (储值卡充值) for one member, then the receipt in the print preview. Opened
// from the front desk, the member list and the payment statistics; the opener sets the
// mode, which decides where the member comes from and which view is reloaded after.
#include "members/payment.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TxzjsrForm;

namespace db {
class DataModule;
class Dataset;
}
namespace ui {
class CurrencyEdit;
}

class ThyjfForm : public QDialog {
public:
    enum class Caller { FrontDesk, MemberList, PaymentStatistics };

    explicit ThyjfForm(db::DataModule& dm);

    // The member picker, used in its payment mode by SpeedButton2.
    void setPicker(TxzjsrForm* picker) { m_picker = picker; }

    // Openings; each sets the mode, then refills the window. Show it modally afterwards,
    // then ask saved(): the opener reloads what it shows of the member when it is true.
    // Front desk: the panel's member (members::paymentMember), priced at the type's
    // current 售价.
    void prepareFrontDesk(const members::PaymentMember& member);
    // The panel's "增加交费" after its gate: refused while no member is loaded, else the
    // front-desk opening shown modally. True when a payment was saved.
    bool openFromFrontDesk(const members::PaymentMember& member);
    // Member list: the list's current row (all columns of 会员信息), priced at the
    // member's recorded 售价. False, and nothing prepared, when the list is closed or empty.
    bool prepareMemberList(const db::Dataset& list);
    // The member list's "会员交费": nothing while the list is closed or empty, else the
    // member-list opening shown modally. True when a payment was saved.
    bool openFromMemberList(const db::Dataset& list);
    // Payment statistics: no member, the picker button shown.
    void preparePaymentStatistics();
    // The picker's choice: the member read again by card number, as the member list
    // hands it over, and the card tab's proposal made for the member's type.
    void loadPickedMember(const QString& cardNo);

    Caller mode() const { return m_mode; }
    // Whether the last showing saved a payment.
    bool saved() const { return m_saved; }
    const members::PaymentMember& member() const { return m_member; }

    void ComboBox1Change();
    void CheckBox1Click();
    void CurrencyEdit2Change();
    void CurrencyEdit3Change();
    void SpeedButton1Click(); // shows or hides the explanation
    void Panel1Click();       // a click on the explanation hides it
    void SpeedButton2Click(); // the member picker
    void BitBtn1Click();      // 保存
    void BitBtn2Click();      // 退出

    QLineEdit* Edit1; // 会员卡号
    QToolButton* SpeedButton2;
    QLabel* Label17; // 会员姓名
    QLabel* Label18; // 会员类型
    QLabel* Label19; // 卡内余额
    QLabel* Label20; // 剩余次数
    QLabel* Label21; // 到期日期

    QTabWidget* PageControl1;
    QWidget* TabSheet1; // 会员卡交费
    QComboBox* ComboBox1;
    ui::CurrencyEdit* CurrencyEdit1; // 交费金额
    QLabel* Label22; // new expiry
    QLabel* Label23; // 累计次数
    QLineEdit* Edit2; // 备注信息
    QCheckBox* CheckBox1; // 补差价更换等级
    QToolButton* SpeedButton1;
    QFrame* Panel1;   // the explanation
    QLabel* Label24;  // its four lines
    QLabel* Label25;
    QLabel* Label26;
    QLabel* Label27;

    QWidget* TabSheet2; // 储值卡充值
    ui::CurrencyEdit* CurrencyEdit2; // 充值金额
    ui::CurrencyEdit* CurrencyEdit3; // 优惠金额
    ui::CurrencyEdit* CurrencyEdit4; // 实际充值
    ui::CurrencyEdit* CurrencyEdit5; // 卡内金额
    QLineEdit* Edit3; // 备注信息

    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refill();
    void showMember();
    void selectMemberType();
    void propose(members::ProposalMoment moment);
    void recomputeRecharge();
    void showReceipt(const reports::Labels& labels);
    void placePanel();
    void saveCard(reports::Labels* receipt);
    void saveRecharge(reports::Labels* receipt);

    db::DataModule& m_dm;
    Caller m_mode = Caller::FrontDesk;
    members::PaymentMember m_member;
    bool m_saved = false;
    TxzjsrForm* m_picker = nullptr;
};
