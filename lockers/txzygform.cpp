/*
 * Lets the user pick a locker from a filtered list and enter its period, rent and remark in the
 * same window. Both open functions run prepare(), show the window modally and read the result; the
 * mode they pass decides whether saving calls chooseForNewMember() or rentLocker(). The list is
 * the data module's dataset ADODS_ygsz, which prepare() opens and done() closes. In between, its
 * current row reaches the labels and the fields m_lockerId, m_locker and m_deposit through
 * followList(), and the total and the save use those fields.
 */
#include "lockers/txzygform.h"

#include "core/clock.h"
#include "db/datamodule.h"
#include "db/filter.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TxzygForm::TxzygForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TxzygForm"));
    setWindowTitle(QStringLiteral("选择衣柜"));
    auto* outer = new QVBoxLayout(this);

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("衣柜信息"));
    auto* top = new QVBoxLayout(GroupBox1);
    auto* search = new QHBoxLayout;
    Edit1 = ui::make<QLineEdit>(GroupBox1, "Edit1");
    Edit1->setFixedWidth(120);
    CheckBox1 = ui::make<QCheckBox>(GroupBox1, "CheckBox1");
    CheckBox1->setText(QStringLiteral("显示所有衣柜"));
    search->addWidget(new QLabel(QStringLiteral("衣柜编号："), GroupBox1));
    search->addWidget(Edit1);
    search->addSpacing(16);
    search->addWidget(CheckBox1);
    search->addStretch(1);
    top->addLayout(search);
    DBGrid1 = ui::make<ui::DBGrid>(GroupBox1, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADODS_ygsz);
    DBGrid1->setMoneyColumn(QStringLiteral("押金"));
    top->addWidget(DBGrid1, 1);
    outer->addWidget(GroupBox1, 1);

    GroupBox2 = ui::make<QGroupBox>(this, "GroupBox2");
    GroupBox2->setTitle(QStringLiteral("租用衣柜登记"));
    auto* g = new QGridLayout(GroupBox2);
    g->setHorizontalSpacing(8);
    Label7 = ui::valueLabel(GroupBox2, "Label7", 110);
    Label8 = ui::valueLabel(GroupBox2, "Label8", 110);
    Label9 = ui::valueLabel(GroupBox2, "Label9", 110);
    DateEdit1 = ui::make<ui::DateEdit>(GroupBox2, "DateEdit1");
    DateEdit2 = ui::make<ui::DateEdit>(GroupBox2, "DateEdit2");
    CurrencyEdit1 = ui::make<ui::CurrencyEdit>(GroupBox2, "CurrencyEdit1");
    Label10 = ui::valueLabel(GroupBox2, "Label10", 110);
    Label10->setStyleSheet(QStringLiteral("color: rgb(255,0,0); font-weight: bold;"));
    Edit2 = ui::make<QLineEdit>(GroupBox2, "Edit2");
    ui::addField(g, 0, 0, QStringLiteral("衣柜编号："), Label7);
    ui::addField(g, 0, 2, QStringLiteral("衣柜名称："), Label8);
    ui::addField(g, 0, 4, QStringLiteral("押    金："), Label9);
    ui::addField(g, 1, 0, QStringLiteral("起始日期："), DateEdit1);
    ui::addField(g, 1, 2, QStringLiteral("结束日期："), DateEdit2);
    ui::addField(g, 1, 4, QStringLiteral("租    金："), CurrencyEdit1);
    ui::addField(g, 2, 0, QStringLiteral("金额合计："), Label10);
    ui::addField(g, 2, 2, QStringLiteral("备    注："), Edit2, 3);
    outer->addWidget(GroupBox2);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    resize(640, 480);

    ui::enterMovesFocus(this);
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(DBGrid1, &ui::DBGrid::cellClicked, this, [this] { DBGrid1CellClick(); });
    connect(CurrencyEdit1, &QLineEdit::textChanged, this, [this] { CurrencyEdit1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TxzygForm::prepare(Mode mode, const lockers::Renter& who) {
    m_mode = mode;
    // rentLocker() receives this renter in FrontDesk mode; in MemberEntry mode the save passes the
    // entry alone.
    m_who = who;
    m_saved = false;
    m_chosen.clear();
    // Without the block, clearing the text would run Edit1Change() and set a filter from a check
    // box that is not reset yet. The filter is set once, further down.
    Edit1->blockSignals(true);
    Edit1->clear();
    Edit1->blockSignals(false);
    Edit2->clear();
    // setChecked() does not emit clicked, so CheckBox1Click() does not run here.
    CheckBox1->setChecked(false);
    const QDate today = core::today();
    DateEdit1->setDate(today);
    DateEdit2->setDate(today.addDays(lockers::kRentalDays));
    CurrencyEdit1->setMoney(core::Money());
    db::Dataset& ds = m_dm.ADODS_ygsz;
    // Set before the reopen, so the list opens with the filter that matches the cleared search and
    // the unticked box.
    ds.setFilter(lockers::pickerFilter(false, QString()));
    ds.reopen();
    DBGrid1->centreTitles();
    DBGrid1->hideColumn(0);
    DBGrid1->setWidthsFrom(1, {80, 110, 80, 80, 200});
    ds.first();
    // While the window is open its labels follow the list's current row, however it moves:
    // a click, the arrow keys, a search that leaves other rows, a reopen after a refusal.
    for (const QMetaObject::Connection& c : m_follow) disconnect(c);
    // The old connections are dropped first; otherwise a second prepare() without a close in
    // between would run followList() twice per signal.
    m_follow = {connect(&ds, &db::Dataset::currentChanged, this, [this] { followList(); }),
                connect(&ds, &db::Dataset::reset, this, [this] { followList(); })};
    // first() moved the list before the connections existed, so the labels have to be filled once
    // by hand.
    followList();
    Edit1->setFocus();
}

// The result can be read after the window has closed, because done() closes the list but leaves
// m_saved and m_chosen alone.
QString TxzygForm::openForNewMember(const lockers::Renter& who) {
    prepare(MemberEntry, who);
    ui::showModal(*this);
    return m_saved ? m_chosen : QString();
}

bool TxzygForm::openFromFrontDesk(const lockers::Renter& who) {
    prepare(FrontDesk, who);
    ui::showModal(*this);
    return m_saved;
}

// Sets the stored locker and the labels together, so that what is shown and what is saved agree.
// The deposit has to be stored before showTotal(), which adds it to the rent.
void TxzygForm::showLocker(long long id, const QString& code, const QString& name, core::Money deposit) {
    m_lockerId = id;
    m_locker = code;
    m_deposit = deposit;
    Label7->setText(code);
    Label8->setText(name);
    Label9->setText(deposit.labelText());
    showTotal();
}

// With a deposit of 100 and a rent of 30 this shows 130. With no current row the deposit is a
// default Money.
void TxzygForm::showTotal() { Label10->setText((m_deposit + CurrencyEdit1->money()).labelText()); }

// Box and search text go into one filter, so a change to one keeps the other in force.
// Edit1Change() relies on that by calling this method.
void TxzygForm::CheckBox1Click() { m_dm.ADODS_ygsz.setFilter(lockers::pickerFilter(CheckBox1->isChecked(), Edit1->text())); }

void TxzygForm::Edit1Change() { CheckBox1Click(); }

// Covers a click that leaves the current row where it was.
void TxzygForm::DBGrid1CellClick() { followList(); }

void TxzygForm::followList() {
    const db::Dataset& ds = m_dm.ADODS_ygsz;
    // Without a current row the id becomes 0 and the code empty, so a search with no hits does not
    // leave the previous locker in the rental.
    if (!ds.isOpen() || ds.isEmpty() || ds.eof()) {
        showLocker(0, QString(), QString(), core::Money());
        return;
    }
    showLocker(ds.integer(QStringLiteral("编号")), ds.text(QStringLiteral("衣柜编号")), ds.text(QStringLiteral("衣柜名称")), ds.money(QStringLiteral("押金")));
}

void TxzygForm::CurrencyEdit1Change() { showTotal(); }

void TxzygForm::BitBtn1Click() {
    QDate from, to;
    if (!ui::readDate(DateEdit1, &from) || !ui::readDate(DateEdit2, &to)) return;
    followList(); // the rental is the highlighted row's
    const lockers::RentalEntry e{m_locker, from, to, CurrencyEdit1->money(), Edit2->text(), m_lockerId};
    ui::runHandler(
        [&] {
            // Read at saving time, so a window left open past midnight is judged by the new date,
            // while the dates in the edits stay as they were.
            const QDate today = core::today();
            const lockers::RentProblem p = m_mode == MemberEntry ? lockers::chooseForNewMember(m_dm, e, today)
                                                                 : lockers::rentLocker(m_dm, m_who, e, today);
            if (p != lockers::RentProblem::None) {
                ui::error(lockers::problemText(p));
                if (p == lockers::RentProblem::BadPeriod) DateEdit2->setFocus();
                // The list shows the lockers as they are now.
                m_dm.ADODS_ygsz.reopen();
                return;
            }
            // The result is stored before accept(), which runs done() and closes the list.
            m_saved = true;
            m_chosen = m_locker;
            accept();
        },
        [&] { m_dm.ADODS_ygsz.reopen(); });
}

void TxzygForm::BitBtn2Click() { reject(); }

// accept(), reject() and the window's close button all end here, which makes it the one place to
// release the list.
void TxzygForm::done(int r) {
    // Disconnected first, so that signals from dropping the filter and closing the list do not run
    // followList() again.
    for (const QMetaObject::Connection& c : m_follow) disconnect(c);
    m_follow.clear();
    m_dm.ADODS_ygsz.clearFilter();
    m_dm.ADODS_ygsz.close();
    QDialog::done(r);
}
