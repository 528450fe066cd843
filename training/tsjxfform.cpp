/*
 * Records the use of lessons that a member has bought. As in the purchase window, a prepare method
 * sets mode and member and a shared reset fills the boxes; the member's purchases are then listed,
 * and the current row of that list is the purchase the lessons are taken from. The coach can't be
 * chosen separately: the label follows the current row. Saving checks the entry against the
 * database, then the date, then stores it, and the saved flag informs the caller.
 */
#include "training/tsjxfform.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "members/txzjsrform.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Stands in the coach label until a purchase supplies a name.
const QString kNoCoach = QStringLiteral("教练姓名：");
} // namespace

TsjxfForm::TsjxfForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TsjxfForm"));
    setWindowTitle(QStringLiteral("私教消费"));
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    SpeedButton1 = ui::make<QToolButton>(this, "SpeedButton1");
    QWidget* card = ui::cardPickerRow(this, Edit1, SpeedButton1);
    Label12 = ui::valueLabel(this, "Label12", 100);
    Label13 = ui::valueLabel(this, "Label13", 100);
    Label14 = ui::valueLabel(this, "Label14", 100);
    Label15 = ui::valueLabel(this, "Label15", 100);
    Label16 = ui::valueLabel(this, "Label16", 100);
    Label11 = ui::valueLabel(this, "Label11", 100);
    Edit2 = ui::make<QLineEdit>(this, "Edit2");
    // Accepts up to six digits and also an empty box, so the quantity still has to be checked on
    // saving.
    Edit2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), Edit2));
    DateEdit1 = ui::make<ui::DateEdit>(this, "DateEdit1");
    Edit3 = ui::make<QLineEdit>(this, "Edit3");
    ui::addField(g, 0, 0, QStringLiteral("会员卡号："), card);
    ui::addField(g, 0, 2, QStringLiteral("会员姓名："), Label12);
    ui::addField(g, 0, 4, QStringLiteral("会员类型："), Label13);
    ui::addField(g, 1, 0, QStringLiteral("到期日期："), Label14);
    ui::addField(g, 1, 2, QStringLiteral("私教次数："), Label15);
    ui::addField(g, 1, 4, QStringLiteral("会员状态："), Label16);
    ui::addField(g, 2, 0, QStringLiteral("教练："), Label11);
    ui::addField(g, 2, 2, QStringLiteral("数量："), Edit2);
    ui::addField(g, 2, 4, QStringLiteral("消费日期："), DateEdit1);
    ui::addField(g, 3, 0, QStringLiteral("备注："), Edit3, 5);
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
    outer->addLayout(g);
    auto* list = new QGroupBox(QStringLiteral("会员购买消费私教明细"), this);
    auto* ll = new QVBoxLayout(list);
    DBGrid1 = ui::make<ui::DBGrid>(list, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADOQ_gmmx);
    DBGrid1->setDateColumn(QStringLiteral("购买日期"));
    ll->addWidget(DBGrid1);
    outer->addWidget(list, 1);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(620, 440);

    ui::enterMovesFocus(this);
    // Clicks and changes of the current row end in the same handler. Running it twice for one move
    // does no harm, as it just copies the coach of the current row into the label.
    connect(DBGrid1, &ui::DBGrid::cellClicked, this, [this] { DBGrid1CellClick(); });
    // Moving with the arrow keys chooses a purchase too: the coach shown follows it.
    connect(&m_dm.ADOQ_gmmx, &db::Dataset::currentChanged, this, [this] { DBGrid1CellClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// Mode and member have to be in place before refill, which uses the mode for the picker button and
// the member for the labels and the list.
void TsjxfForm::prepareFrontDesk(const training::TrainingMember& m) {
    m_mode = Caller::FrontDesk;
    m_member = m;
    refill();
}

// Starts without a member, so the purchases of whoever was handled last are not offered again.
void TsjxfForm::prepareManagement() {
    m_mode = Caller::Management;
    m_member = {};
    refill();
}

// Clears m_saved for the new round, because the window is reused and its caller refreshes its
// lists when the flag is set.
void TsjxfForm::refill() {
    m_saved = false;
    SpeedButton1->setVisible(m_mode == Caller::Management);
    // One lesson is the starting quantity, so a single use can be saved without typing a number.
    Edit2->setText(QStringLiteral("1"));
    DateEdit1->setDate(core::today());
    Edit3->clear();
    showMember();
    Edit2->setFocus();
}

// Column 0 is hidden and the six widths therefore start at column 1. They go by position and
// depend on the column order of the query.
void TsjxfForm::layoutGrid() {
    DBGrid1->centreTitles();
    DBGrid1->hideColumn(0);
    DBGrid1->setWidthsFrom(1, {70, 70, 70, 65, 100, 70});
}

// Resets the coach label before the reads, so a member without purchases, or a failed read,
// doesn't show the coach of the member before.
void TsjxfForm::showMember() {
    Edit1->setText(m_member.card);
    Label12->setText(m_member.name);
    Label13->setText(m_member.type);
    Label14->setText(core::dateText(m_member.expiry));
    Label16->setText(m_member.status);
    Label11->setText(kNoCoach);
    ui::runHandler([&] {
        Label15->setText(m_member.loaded() ? training::lessonsText(training::lessonsLeft(m_dm, m_member.card))
                                           : QString());
        if (!m_member.loaded()) {
            // Closing also matters for saving: with the list closed, BitBtn1Click finds no row and
            // passes purchase number 0.
            m_dm.ADOQ_gmmx.close(); // no member: no purchases listed
            return;
        }
        // The label takes the coach of the current row, which is the purchase that saving would
        // use if the operator chose nothing else.
        db::Dataset& ds = m_dm.reopen(m_dm.ADOQ_gmmx, {{QStringLiteral("hykh"), m_member.card}});
        if (!ds.isEmpty()) Label11->setText(ds.text(QStringLiteral("教练姓名")));
    });
    layoutGrid();
}

// Replaces the member after the card has been found; otherwise the previous member and list stay.
// Quantity, date and remark are kept, since refill isn't called.
void TsjxfForm::loadPickedMember(const QString& card) {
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

// Also runs when the current row changes while the list is being closed or reopened, hence the
// guards. Without a usable row the label keeps its text.
void TsjxfForm::DBGrid1CellClick() {
    db::Dataset& ds = m_dm.ADOQ_gmmx;
    if (ds.isOpen() && !ds.isEmpty() && !ds.eof()) Label11->setText(ds.text(QStringLiteral("教练姓名")));
}

// Needs a picker window, an accepted dialog and a card that isn't empty; failing one of these, the
// member shown stays.
void TsjxfForm::SpeedButton1Click() {
    if (!m_picker) return;
    m_picker->prepare(TxzjsrForm::TrainingConsumption);
    if (ui::showModal(*m_picker) != QDialog::Accepted) return;
    if (!m_picker->chosen().card.isEmpty()) loadPickedMember(m_picker->chosen().card);
}

// Every refusal returns with the window open and the entries intact. The coach label isn't read:
// the purchase number alone tells which lessons are used.
void TsjxfForm::BitBtn1Click() {
    training::Consumption c;
    c.member = m_member;
    c.quantity = training::quantityOf(Edit2->text());
    c.date = DateEdit1->date();
    c.remark = Edit3->text();
    // A list that is closed, empty or past its end yields 0 as the purchase number, so no field is
    // read from a row that isn't there.
    db::Dataset& ds = m_dm.ADOQ_gmmx;
    // The chosen purchase is the list's current row, whatever moved it there.
    c.purchaseId = ds.isOpen() && !ds.isEmpty() && !ds.eof() ? ds.integer(QStringLiteral("编号")) : 0;
    // The check queries the database and can fail. Returning in that case is essential, since r
    // would still hold None and the switch would take it for approval.
    training::ConsumptionRefusal r = training::ConsumptionRefusal::None;
    if (!ui::runHandler([&] { r = training::checkConsumption(m_dm, c); })) return;
    switch (r) {
    case training::ConsumptionRefusal::NoMember:
    case training::ConsumptionRefusal::NoPurchase:
        ui::warning(training::refusalText(r));
        return;
    case training::ConsumptionRefusal::NoQuantity:
        ui::error(training::refusalText(r));
        Edit2->setFocus();
        return;
    // Shares the focus on the quantity with NoQuantity but is shown as a warning rather than an
    // error.
    case training::ConsumptionRefusal::TooMany:
        ui::warning(training::refusalText(r));
        Edit2->setFocus();
        return;
    case training::ConsumptionRefusal::None: break;
    }
    if (!c.date.isValid()) {
        ui::warning(QStringLiteral("请输入有效的日期！"));
        DateEdit1->setFocus();
        return;
    }
    // If storing fails the window stays open for another try, and m_saved stays false so that the
    // caller doesn't refresh for nothing.
    if (!ui::runHandler([&] { training::saveConsumption(m_dm, c, core::session().operatorName); })) return;
    m_saved = true;
    accept();
}

void TsjxfForm::BitBtn2Click() { reject(); }
