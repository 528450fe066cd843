/*
 * Takes a card payment or a stored-value recharge for one member and then previews the receipt.
 * The prepare methods set m_mode and m_member and end in refill, which resets the inputs and asks
 * propose for a first expiry, visit count and fee. While the window is open, a change on the card
 * tab runs propose again and a change of a recharge amount runs recomputeRecharge, both against
 * m_member. BitBtn1Click saves whichever tab is in front and sets m_saved, which the openers
 * return. A prepare method must run before each showing, because refill is where m_saved goes back
 * to false.
 */
#include "members/thyjfform.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/errors.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "members/txzjsrform.h"
#include "reports/layouts.h"
#include "reports/tvornpreview.h"
#include "settings/cardtypes.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

ui::CurrencyEdit* amountBox(QWidget* parent, const char* name) {
    auto* e = ui::make<ui::CurrencyEdit>(parent, name);
    e->setAllowNegative(true); // amounts are journalled as typed
    return e;
}

// A small round "i" for the explanation button.
QIcon infoIcon() {
    QPixmap pm(16, 16);
    // A new QPixmap starts with undefined pixels, so it is cleared first; the corners outside the
    // disc stay transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 110, 220));
    p.setPen(Qt::NoPen);
    // The 14 by 14 disc at (1, 1) leaves one pixel free on each side of the 16 by 16 image. The
    // letter is centred in the same rectangle.
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("i"));
    return QIcon(pm);
}

} // namespace

ThyjfForm::ThyjfForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("ThyjfForm"));
    setWindowTitle(QStringLiteral("会员交费"));
    auto* outer = new QVBoxLayout(this);

    // The member.
    auto* top = new QGridLayout;
    top->setHorizontalSpacing(8);
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    SpeedButton2 = ui::make<QToolButton>(this, "SpeedButton2");
    QWidget* card = ui::cardPickerRow(this, Edit1, SpeedButton2);
    Label17 = ui::valueLabel(this, "Label17", 120);
    Label18 = ui::valueLabel(this, "Label18", 120);
    Label19 = ui::valueLabel(this, "Label19", 120);
    Label20 = ui::valueLabel(this, "Label20", 120);
    Label21 = ui::valueLabel(this, "Label21", 120);
    ui::addField(top, 0, 0, QStringLiteral("会员卡号："), card);
    ui::addField(top, 0, 2, QStringLiteral("会员姓名："), Label17);
    ui::addField(top, 1, 0, QStringLiteral("会员类型："), Label18);
    ui::addField(top, 1, 2, QStringLiteral("卡内余额："), Label19);
    ui::addField(top, 2, 0, QStringLiteral("剩余次数："), Label20);
    ui::addField(top, 2, 2, QStringLiteral("到期日期："), Label21);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);
    outer->addLayout(top);

    PageControl1 = ui::make<QTabWidget>(this, "PageControl1");
    outer->addWidget(PageControl1, 1);

    // 会员卡交费
    TabSheet1 = ui::make<QWidget>(PageControl1, "TabSheet1");
    PageControl1->addTab(TabSheet1, QStringLiteral("会员卡交费"));
    auto* g1 = new QGridLayout(TabSheet1);
    g1->setHorizontalSpacing(8);
    ComboBox1 = ui::make<QComboBox>(TabSheet1, "ComboBox1");
    ComboBox1->setEditable(false);
    CurrencyEdit1 = amountBox(TabSheet1, "CurrencyEdit1");
    Label22 = ui::valueLabel(TabSheet1, "Label22", 120);
    Label23 = ui::valueLabel(TabSheet1, "Label23", 120);
    Edit2 = ui::make<QLineEdit>(TabSheet1, "Edit2");
    ui::addField(g1, 0, 0, QStringLiteral("会员类型："), ComboBox1);
    ui::addField(g1, 0, 2, QStringLiteral("交费金额："), CurrencyEdit1);
    ui::addField(g1, 1, 0, QStringLiteral("到期日期："), Label22);
    ui::addField(g1, 1, 2, QStringLiteral("累计次数："), Label23);
    ui::addField(g1, 2, 0, QStringLiteral("备注信息："), Edit2, 3);
    CheckBox1 = ui::make<QCheckBox>(TabSheet1, "CheckBox1");
    CheckBox1->setText(QStringLiteral("补差价更换等级"));
    SpeedButton1 = ui::make<QToolButton>(TabSheet1, "SpeedButton1");
    SpeedButton1->setIcon(infoIcon());
    SpeedButton1->setToolTip(QStringLiteral("提示信息"));
    SpeedButton1->setAutoRaise(true);
    auto* level = new QHBoxLayout;
    level->addWidget(CheckBox1);
    level->addWidget(SpeedButton1);
    level->addStretch(1);
    g1->addLayout(level, 3, 1, 1, 3);
    g1->setRowStretch(4, 1);
    g1->setColumnStretch(1, 1);
    g1->setColumnStretch(3, 1);

    // The explanation floats over the lower part of the tab.
    Panel1 = ui::make<QFrame>(TabSheet1, "Panel1");
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setAutoFillBackground(true);
    Panel1->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: rgb(255,255,225); }"));
    auto* lines = new QVBoxLayout(Panel1);
    lines->setSpacing(2);
    const char* names[4] = {"Label24", "Label25", "Label26", "Label27"};
    const QString texts[4] = {QStringLiteral("如果选中该功能，更换会员类型时，只需补交两个等级的差价就"),
                              QStringLiteral("可以换成新的等级，截止日期会根据开卡日期重新计算，累计次"),
                              QStringLiteral("数也会重新计算，适合更换会员等级的会员。如果不选中该功能"),
                              QStringLiteral("截止日期会在以前的截止日期上累加，适合续费的会员。")};
    // Addresses of the member pointers, so the loop can fill Label24 to Label27 themselves. The
    // three arrays are read with one index and must keep the same order.
    QLabel** lineLabels[4] = {&Label24, &Label25, &Label26, &Label27};
    for (int i = 0; i < 4; ++i) {
        *lineLabels[i] = ui::make<QLabel>(Panel1, names[i]);
        (*lineLabels[i])->setText(texts[i]);
        (*lineLabels[i])->installEventFilter(this);
        lines->addWidget(*lineLabels[i]);
    }
    // The frame and its four labels share one filter, so a press on the text or on the margin
    // around it reaches eventFilter.
    Panel1->installEventFilter(this);
    Panel1->hide();

    // 储值卡充值
    TabSheet2 = ui::make<QWidget>(PageControl1, "TabSheet2");
    PageControl1->addTab(TabSheet2, QStringLiteral("储值卡充值"));
    auto* g2 = new QGridLayout(TabSheet2);
    g2->setHorizontalSpacing(8);
    CurrencyEdit2 = amountBox(TabSheet2, "CurrencyEdit2");
    CurrencyEdit3 = amountBox(TabSheet2, "CurrencyEdit3");
    CurrencyEdit4 = amountBox(TabSheet2, "CurrencyEdit4");
    CurrencyEdit5 = amountBox(TabSheet2, "CurrencyEdit5");
    // These two boxes show results written by recomputeRecharge, so typing in them is turned off.
    // saveRecharge does not read them.
    CurrencyEdit4->setReadOnly(true);
    CurrencyEdit5->setReadOnly(true);
    Edit3 = ui::make<QLineEdit>(TabSheet2, "Edit3");
    ui::addField(g2, 0, 0, QStringLiteral("充值金额："), CurrencyEdit2);
    ui::addField(g2, 0, 2, QStringLiteral("优惠金额："), CurrencyEdit3);
    ui::addField(g2, 1, 0, QStringLiteral("实际充值："), CurrencyEdit4);
    ui::addField(g2, 1, 2, QStringLiteral("卡内金额："), CurrencyEdit5);
    ui::addField(g2, 2, 0, QStringLiteral("备注信息："), Edit3, 3);
    g2->setRowStretch(3, 1);
    g2->setColumnStretch(1, 1);
    g2->setColumnStretch(3, 1);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(520, 400);

    ui::enterMovesFocus(this);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    // clicked is sent for the user's action and not for setChecked, so setting the box from code
    // would not run a new proposal.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    // textChanged is also sent when code sets the amount, which is why refill blocks the signals
    // of both boxes.
    connect(CurrencyEdit2, &QLineEdit::textChanged, this, [this] { CurrencyEdit2Change(); });
    connect(CurrencyEdit3, &QLineEdit::textChanged, this, [this] { CurrencyEdit3Change(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// Mode and member must be in place before refill, which reads both to decide on the picker button,
// the balance and the proposal.
void ThyjfForm::prepareFrontDesk(const members::PaymentMember& member) {
    m_mode = Caller::FrontDesk;
    m_member = member;
    refill();
}

// The row is tested before anything is assigned, so a refused call leaves the earlier mode and
// member as they were. eof also refuses a list that has rows but whose cursor stands past the last
// one.
bool ThyjfForm::prepareMemberList(const db::Dataset& list) {
    if (!list.isOpen() || list.isEmpty() || list.eof()) return false;
    m_mode = Caller::MemberList;
    m_member = members::memberFromRow(list);
    refill();
    return true;
}

// The return value is m_saved, not the dialog's result code. refill has cleared it, so true can
// only come from a save made during this showing.
bool ThyjfForm::openFromFrontDesk(const members::PaymentMember& member) {
    if (!member.loaded()) {
        ui::warning(QStringLiteral("请首先选择会员！"));
        return false;
    }
    prepareFrontDesk(member);
    ui::showModal(*this);
    return m_saved;
}

bool ThyjfForm::openFromMemberList(const db::Dataset& list) {
    if (!prepareMemberList(list)) return false;
    ui::showModal(*this);
    return m_saved;
}

// Starts with an empty member, so the card number is blank and BitBtn1Click refuses to save until
// the picker has supplied someone.
void ThyjfForm::preparePaymentStatistics() {
    m_mode = Caller::PaymentStatistics;
    m_member = {};
    refill();
}

// An unknown card number leaves the earlier member and the whole window unchanged. Otherwise
// m_member is replaced first, because each of the following steps reads it, and the type is
// selected before propose, which takes the type from ComboBox1. Recharge amounts and remarks
// already typed are kept, so the resulting balance has to be worked out again for the new member.
void ThyjfForm::loadPickedMember(const QString& cardNo) {
    ui::runHandler([&] {
        const std::optional<members::PaymentMember> m = members::readMember(m_dm, cardNo);
        if (!m) {
            ui::warning(QStringLiteral("会员卡号不存在！"));
            return;
        }
        m_member = *m;
        showMember();
        selectMemberType();
        propose(members::ProposalMoment::Opening);
        recomputeRecharge();
    });
}

// Every opening: the first tab, the explanation hidden, remarks and amounts cleared,
// the type list refilled and, for a loaded member, the proposal for the member's type.
void ThyjfForm::refill() {
    m_saved = false;
    PageControl1->setCurrentIndex(0);
    Panel1->hide();
    SpeedButton2->setVisible(m_mode == Caller::PaymentStatistics);
    Edit2->clear();
    Edit3->clear();
    CurrencyEdit1->setMoney(core::Money());
    // Without the block, clearing the first box would run recomputeRecharge while the second still
    // held the amount of the previous showing.
    CurrencyEdit2->blockSignals(true);
    CurrencyEdit3->blockSignals(true);
    CurrencyEdit2->setMoney(core::Money());
    CurrencyEdit3->setMoney(core::Money());
    CurrencyEdit2->blockSignals(false);
    CurrencyEdit3->blockSignals(false);
    CurrencyEdit4->setMoney(core::Money());
    // Nothing is being recharged yet, so the box starts at the member's present balance.
    CurrencyEdit5->setMoney(m_member.balance);
    Label22->clear();
    Label23->clear();

    // Clearing and filling the list changes the current index, and each change would otherwise run
    // ComboBox1Change on a half-built list.
    ComboBox1->blockSignals(true);
    ComboBox1->clear();
    // If the names cannot be read the box stays empty. selectMemberType then finds no match and
    // propose blanks its fields.
    ui::runHandler([&] { ComboBox1->addItems(settings::cardTypeNames(m_dm)); });
    // Qt selects the first entry when items are added to an empty combo box. This removes that
    // choice, so a type counts as chosen only when the member's own type matches or the user picks
    // one.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->blockSignals(false);

    showMember();
    if (m_member.loaded()) {
        selectMemberType();
        propose(members::ProposalMoment::Opening);
    }
    ComboBox1->setFocus();
}

// The balance and the visit count are blanked when no member is loaded, since a printed zero would
// look like a real value. With a member who has 12 visits left, Label20 reads 12次.
void ThyjfForm::showMember() {
    const bool loaded = m_member.loaded();
    Edit1->setText(m_member.cardNo);
    Label17->setText(m_member.name);
    Label18->setText(m_member.type);
    Label19->setText(loaded ? m_member.balance.labelText() : QString());
    Label20->setText(loaded ? QString::number(m_member.remaining) + QStringLiteral("次") : QString());
    Label21->setText(core::dateText(m_member.expiry));
}

// A type that is no longer in the list gives index -1, which means no selection, and BitBtn1Click
// then asks for a type. The signal is blocked so that the caller can run propose with Opening;
// ComboBox1Change would run it with Change.
void ThyjfForm::selectMemberType() {
    ComboBox1->blockSignals(true);
    ComboBox1->setCurrentIndex(ComboBox1->findText(m_member.type));
    ComboBox1->blockSignals(false);
}

// Works out expiry text, visits text and fee from the member, the chosen type, the check box and
// today's date. The result goes straight into the fields, so a fee typed by hand is replaced
// whenever the type or the check box changes. With no type selected, all three fields are emptied.
void ThyjfForm::propose(members::ProposalMoment moment) {
    const QString name = ComboBox1->currentText();
    if (ComboBox1->currentIndex() < 0 || name.isEmpty()) {
        Label22->clear();
        Label23->clear();
        CurrencyEdit1->setMoney(core::Money());
        return;
    }
    ui::runHandler([&] {
        const std::optional<settings::CardType> type = settings::findCardType(m_dm, name);
        if (!type) return;
        const members::CardProposal p =
            members::proposeCard(m_member, *type, CheckBox1->isChecked(), core::today(), moment);
        Label22->setText(p.expiryText);
        Label23->setText(p.visitsText);
        CurrencyEdit1->setMoney(p.fee);
    });
}

// CurrencyEdit4 repeats the amount without the bonus, while CurrencyEdit5 shows what balanceAfter
// returns for the member, amount and bonus together. With 100 and a bonus of 20, CurrencyEdit4
// shows 100. Neither result box is connected to a handler, so writing them starts no further
// round.
void ThyjfForm::recomputeRecharge() {
    members::Recharge r;
    r.member = m_member;
    r.amount = CurrencyEdit2->money();
    r.bonus = CurrencyEdit3->money();
    CurrencyEdit4->setMoney(r.amount);
    CurrencyEdit5->setMoney(members::balanceAfter(r));
}

// The user's own changes pass Change; Opening is used by refill and loadPickedMember, when a
// member has just been put in.
void ThyjfForm::ComboBox1Change() { propose(members::ProposalMoment::Change); }
void ThyjfForm::CheckBox1Click() { propose(members::ProposalMoment::Change); }
void ThyjfForm::CurrencyEdit2Change() { recomputeRecharge(); }
void ThyjfForm::CurrencyEdit3Change() { recomputeRecharge(); }

// The position is worked out before each showing, because the tab may have changed size while the
// panel was hidden.
void ThyjfForm::SpeedButton1Click() {
    if (!Panel1->isHidden()) {
        Panel1->hide();
        return;
    }
    placePanel();
    Panel1->show();
    Panel1->raise();
}

void ThyjfForm::Panel1Click() { Panel1->hide(); }

// Puts the panel at the bottom left of the tab with a margin of 4 pixels, at most 8 pixels
// narrower than the tab. On a tab of 496 by 250 with a wanted size of 400 by 90, the width stays
// 400 and the top is 250 - 90 - 4 = 156. On a very low tab the top stops at 4 and does not go
// negative.
void ThyjfForm::placePanel() {
    const QSize want = Panel1->sizeHint();
    const int w = std::min(want.width(), TabSheet1->width() - 8);
    Panel1->setGeometry(4, std::max(4, TabSheet1->height() - want.height() - 4), w, want.height());
}

// Returning true ends the handling of the press here. Other events, and presses on other objects,
// go on to QDialog.
bool ThyjfForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == Panel1 || watched == Label24 || watched == Label25 || watched == Label26 || watched == Label27)) {
        Panel1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ThyjfForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // No layout moves the panel, so it must be placed again by hand when it is on screen.
    if (Panel1->isVisible()) placePanel();
}

// Does nothing until setPicker has supplied a picker. Cancelling it, or accepting without a card
// number, keeps the present member.
void ThyjfForm::SpeedButton2Click() {
    if (!m_picker) return;
    m_picker->prepare(TxzjsrForm::Payment);
    if (ui::showModal(*m_picker) != QDialog::Accepted) return;
    const QString card = m_picker->chosen().card;
    if (!card.isEmpty()) loadPickedMember(card);
}

void ThyjfForm::showReceipt(const reports::Labels& labels) {
    reports::preview(reports::layouts::ThyczdjreportForm(), nullptr, labels);
}

// Gathers the payment from the fields as they stand, so a fee changed by hand is the one saved.
// Errors are not handled here but reach the runHandler call in BitBtn1Click. The receipt is
// assigned after the save returns, so a failed save leaves it empty.
void ThyjfForm::saveCard(reports::Labels* receipt) {
    members::CardPayment p;
    p.member = m_member;
    p.typeName = ComboBox1->currentText();
    p.changeLevel = CheckBox1->isChecked();
    p.fee = CurrencyEdit1->money();
    p.remark = Edit2->text().trimmed();
    const QString op = core::session().operatorName;
    const QDateTime now = core::now();
    *receipt = members::saveCardPayment(m_dm, p, op, now).receipt;
}

// Reads the same two amounts as recomputeRecharge and adds the remark. saveRecharge in members
// fills the receipt through the pointer.
void ThyjfForm::saveRecharge(reports::Labels* receipt) {
    members::Recharge r;
    r.member = m_member;
    r.amount = CurrencyEdit2->money();
    r.bonus = CurrencyEdit3->money();
    r.remark = Edit3->text().trimmed();
    const QString op = core::session().operatorName;
    const QDateTime now = core::now();
    members::saveRecharge(m_dm, r, op, now, receipt);
}

void ThyjfForm::BitBtn1Click() {
    if (Edit1->text().isEmpty()) {
        ui::warning(QStringLiteral("请选择会员！"));
        return;
    }
    // The page in front decides what is saved; input on the other tab is ignored. A card type is
    // therefore required only for a card payment.
    const bool cardTab = PageControl1->currentWidget() == TabSheet1;
    if (cardTab && ComboBox1->currentIndex() < 0) {
        ui::warning(QStringLiteral("请选择会员类型！"));
        ComboBox1->setFocus();
        return;
    }
    reports::Labels receipt;
    // A failed save wrote nothing: the window stays with what was typed.
    if (!ui::runHandler([&] {
            if (cardTab)
                saveCard(&receipt);
            else
                saveRecharge(&receipt);
        }))
        return;
    // Set before the preview, so the opener still learns of the payment when showing the receipt
    // fails.
    m_saved = true;
    // A receipt that cannot be printed never undoes the payment.
    ui::runHandler([&] { showReceipt(receipt); });
    accept();
}

void ThyjfForm::BitBtn2Click() { reject(); }
