/*
 * Takes an order for private lessons and stores it as a purchase of one member. A caller first
 * runs one of the two prepare methods, which set the mode and the member and then share one reset;
 * that reset loads the coaches and shows the member with the purchase history. At the front desk
 * the member is handed in and the picker button is hidden, while management starts with no member
 * and chooses one through the picker. Saving gathers the boxes into a purchase, has it checked,
 * then stores it. The saved flag tells the caller afterwards whether anything was written.
 */
#include "training/tgmsjform.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "members/txzjsrform.h"
#include "settings/staff.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

TgmsjForm::TgmsjForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TgmsjForm"));
    setWindowTitle(QStringLiteral("购买私教"));
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    SpeedButton2 = ui::make<QToolButton>(this, "SpeedButton2");
    QWidget* card = ui::cardPickerRow(this, Edit1, SpeedButton2);
    Label12 = ui::valueLabel(this, "Label12", 100);
    Label13 = ui::valueLabel(this, "Label13", 100);
    Label14 = ui::valueLabel(this, "Label14", 100);
    Label15 = ui::valueLabel(this, "Label15", 100);
    Label16 = ui::valueLabel(this, "Label16", 100);
    ComboBox1 = ui::make<QComboBox>(this, "ComboBox1");
    CurrencyEdit1 = ui::make<ui::CurrencyEdit>(this, "CurrencyEdit1");
    Edit2 = ui::make<QLineEdit>(this, "Edit2");
    // Limits the box to at most six digits, so 999999 is the largest entry. An empty box passes
    // the validator too, which is why the quantity is still checked on saving. The edit owns the
    // validator.
    Edit2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), Edit2));
    CheckBox1 = ui::make<QCheckBox>(this, "CheckBox1");
    CheckBox1->setText(QStringLiteral("赠送"));
    Edit3 = ui::make<QLineEdit>(this, "Edit3");
    DateEdit1 = ui::make<ui::DateEdit>(this, "DateEdit1");
    ui::addField(g, 0, 0, QStringLiteral("会员卡号："), card);
    ui::addField(g, 0, 2, QStringLiteral("会员姓名："), Label12);
    ui::addField(g, 0, 4, QStringLiteral("会员类型："), Label13);
    ui::addField(g, 1, 0, QStringLiteral("到期日期："), Label14);
    ui::addField(g, 1, 2, QStringLiteral("私教次数："), Label15);
    ui::addField(g, 1, 4, QStringLiteral("会员状态："), Label16);
    ui::addField(g, 2, 0, QStringLiteral("教练："), ComboBox1);
    ui::addField(g, 2, 2, QStringLiteral("单价："), CurrencyEdit1);
    ui::addField(g, 2, 4, QStringLiteral("数量："), Edit2);
    ui::addField(g, 3, 0, QStringLiteral("购买日期："), DateEdit1);
    ui::addField(g, 3, 2, QStringLiteral("备注："), Edit3);
    g->addWidget(CheckBox1, 3, 5);
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
    outer->addLayout(g);
    auto* history = new QGroupBox(QStringLiteral("购买记录"), this);
    auto* hl = new QVBoxLayout(history);
    DBGrid1 = ui::make<ui::DBGrid>(history, "DBGrid1");
    DBGrid1->setRowSelect(true);
    // The history dataset belongs to the data module, not to this window. The grid is bound once
    // here, and showMember reopens the dataset for each member shown.
    DBGrid1->setDataset(&m_dm.ADOQ_gmjl);
    DBGrid1->setDateColumn(QStringLiteral("购买日期"));
    DBGrid1->setMoneyColumn(QStringLiteral("单价"));
    DBGrid1->setMoneyColumn(QStringLiteral("总金额"));
    hl->addWidget(DBGrid1);
    outer->addWidget(history, 1);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(620, 460);

    ui::enterMovesFocus(this);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// The mode and member must be set before refill, which reads both. The member is copied, so a
// later pick here can't change the caller's record.
void TgmsjForm::prepareFrontDesk(const training::TrainingMember& m) {
    m_mode = Caller::FrontDesk;
    m_member = m;
    refill();
}

// Clearing the member keeps the one from an earlier opening out of a new purchase, since the same
// window is opened again and again.
void TgmsjForm::prepareManagement() {
    m_mode = Caller::Management;
    m_member = {};
    refill();
}

// Brings a reused window back to its starting state. m_saved has to be cleared here, or cancelling
// after an earlier successful purchase would still look like a save to the caller.
void TgmsjForm::refill() {
    m_saved = false;
    SpeedButton2->setVisible(m_mode == Caller::Management);
    ComboBox1->clear();
    // The names are read before addItems runs, so a failing read leaves the list empty and the
    // rest of the reset still goes on.
    ui::runHandler([&] { ComboBox1->addItems(settings::coachNames(m_dm)); });
    // Qt selects the first item when an empty combo box is filled. Index -1 undoes that, so the
    // operator has to choose the coach on purpose.
    ComboBox1->setCurrentIndex(-1);
    CurrencyEdit1->setMoney(core::Money());
    Edit2->clear();
    CheckBox1->setChecked(false);
    Edit3->clear();
    DateEdit1->setDate(core::today());
    showMember();
    ComboBox1->setFocus();
}

// The widths go by column position, so they depend on the column order of the history query.
void TgmsjForm::layoutGrid() {
    DBGrid1->centreTitles();
    DBGrid1->setWidths({65, 60, 45, 45, 45, 50, 75, 60});
}

// The labels that need no database are filled first, because the two reads inside the handler can
// fail. The grid layout follows outside the handler and runs in either case.
void TgmsjForm::showMember() {
    Edit1->setText(m_member.card);
    Label12->setText(m_member.name);
    Label13->setText(m_member.type);
    Label14->setText(core::dateText(m_member.expiry));
    Label16->setText(m_member.status);
    ui::runHandler([&] {
        Label15->setText(m_member.loaded() ? training::lessonsText(training::lessonsLeft(m_dm, m_member.card))
                                           : QString());
        // No member: the history opens on a card nobody has.
        m_dm.reopen(m_dm.ADOQ_gmjl,
                    {{QStringLiteral("hykh"), m_member.loaded() ? m_member.card : QStringLiteral("XXXYYYZZZ")}});
    });
    layoutGrid();
}

// m_member is replaced after the card has been found, so an unknown card or a failed read leaves
// the member shown as it was. Coach, price, quantity and remark already typed also stay, because
// refill isn't called here.
void TgmsjForm::loadPickedMember(const QString& card) {
    ui::runHandler([&] {
        const std::optional<training::TrainingMember> m = training::readTrainingMember(m_dm, card);
        if (!m) {
            ui::warning(QStringLiteral("会员卡号不存在！"));
            return;
        }
        m_member = *m;
        showMember();
    });
}

// Does nothing without a picker window, when the picker is cancelled, or when it is accepted with
// no card chosen.
void TgmsjForm::SpeedButton2Click() {
    if (!m_picker) return;
    m_picker->prepare(TxzjsrForm::TrainingPurchase);
    if (ui::showModal(*m_picker) != QDialog::Accepted) return;
    if (!m_picker->chosen().card.isEmpty()) loadPickedMember(m_picker->chosen().card);
}

// Each early return leaves the window open with its entries, so the operator can correct one box
// and press again. The member comes from m_member rather than from the card box, so a purchase
// goes to the member that was loaded.
void TgmsjForm::BitBtn1Click() {
    training::Purchase p;
    p.member = m_member;
    p.coach = ComboBox1->currentIndex() < 0 ? QString() : ComboBox1->currentText();
    p.unitPrice = CurrencyEdit1->money();
    p.quantity = training::quantityOf(Edit2->text());
    p.gift = CheckBox1->isChecked();
    p.remark = Edit3->text();
    p.date = DateEdit1->date();
    const training::PurchaseRefusal refusal = training::checkPurchase(p);
    switch (refusal) {
    case training::PurchaseRefusal::NoMember:
        ui::warning(training::refusalText(training::PurchaseRefusal::NoMember));
        return;
    case training::PurchaseRefusal::NoCoach:
        ui::warning(training::refusalText(training::PurchaseRefusal::NoCoach));
        ComboBox1->setFocus();
        return;
    // Both refusals concern the quantity box but carry different texts, hence the message is taken
    // from the refusal itself.
    case training::PurchaseRefusal::NoQuantity:
    case training::PurchaseRefusal::TooMuch:
        ui::error(training::refusalText(refusal));
        Edit2->setFocus();
        return;
    case training::PurchaseRefusal::None: break;
    }
    // Runs after checkPurchase, so a missing member, coach or quantity is reported ahead of a bad
    // date.
    if (!p.date.isValid()) {
        ui::warning(QStringLiteral("请输入有效的日期！"));
        DateEdit1->setFocus();
        return;
    }
    // A failed save returns here with the window still open. m_saved may be set only past this
    // point, because the management window rebuilds its summary on the strength of it.
    if (!ui::runHandler([&] { training::savePurchase(m_dm, p, core::session().operatorName); })) return;
    m_saved = true;
    accept();
}

void TgmsjForm::BitBtn2Click() { reject(); }
