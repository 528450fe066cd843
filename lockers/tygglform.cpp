/*
 * Manages lockers on two tabs, the locker list in ADODS_ygzt and the rental ledger in ADODS_ygcz,
 * each with its own query fields and filter. Renting, renewing and returning start from the
 * current row of the locker list, look the locker or its rental up again by id, and hand the
 * result to one of three dialogs supplied through setWindows(). When the dialog reports a save,
 * reload() refreshes both lists. Printing and exporting work on the tab in front. prepare() opens
 * the two datasets for a showing and done() closes them.
 */
#include "lockers/tygglform.h"

#include "core/clock.h"
#include "db/datamodule.h"
#include "lockers/lockerview.h"
#include "lockers/rental.h"
#include "lockers/tczygform.h"
#include "lockers/thytgform.h"
#include "lockers/tygxfform.h"
#include "reports/gridexport.h"
#include "reports/layouts.h"
#include "reports/reportlayout.h"
#include "reports/tvornpreview.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"
#include "ui/toolbutton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TygglForm::TygglForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TygglForm"));
    setWindowTitle(QStringLiteral("衣柜管理"));
    auto* outer = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    SpeedButton1 = ui::toolButton(this, "SpeedButton1", QStringLiteral("衣柜出租"), QStyle::SP_FileDialogNewFolder);
    SpeedButton2 = ui::toolButton(this, "SpeedButton2", QStringLiteral("衣柜续费"), QStyle::SP_BrowserReload);
    SpeedButton3 = ui::toolButton(this, "SpeedButton3", QStringLiteral("会员退柜"), QStyle::SP_ArrowBack);
    SpeedButton4 = ui::toolButton(this, "SpeedButton4", QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView);
    SpeedButton5 = ui::toolButton(this, "SpeedButton5", QStringLiteral("导出"), QStyle::SP_DialogSaveButton);
    SpeedButton6 = ui::toolButton(this, "SpeedButton6", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6})
        tools->addWidget(b);
    tools->addStretch(1);
    outer->addLayout(tools);

    PageControl1 = ui::make<QTabWidget>(this, "PageControl1");
    auto* page1 = new QWidget(PageControl1);
    page1->setObjectName(QStringLiteral("TabSheet1"));
    auto* l1 = new QVBoxLayout(page1);
    auto* q1 = new QHBoxLayout;
    Edit1 = ui::make<QLineEdit>(page1, "Edit1");
    Edit1->setFixedWidth(110);
    ComboBox1 = ui::make<QComboBox>(page1, "ComboBox1");
    // The text of the chosen entry is what BitBtn1Click() passes to lockerFilter(), so these
    // entries are filter values as well as captions. ComboBox2 works the same way with
    // ledgerFilter().
    ComboBox1->addItems(lockers::stateChoices());
    BitBtn1 = ui::button(page1, "BitBtn1", QStringLiteral("查询"));
    q1->addWidget(new QLabel(QStringLiteral("衣柜编号："), page1));
    q1->addWidget(Edit1);
    q1->addSpacing(12);
    q1->addWidget(new QLabel(QStringLiteral("衣柜状态："), page1));
    q1->addWidget(ComboBox1);
    q1->addWidget(BitBtn1);
    q1->addStretch(1);
    l1->addLayout(q1);
    DBGrid1 = ui::make<ui::DBGrid>(page1, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADODS_ygzt);
    DBGrid1->setMoneyColumn(QStringLiteral("押金"));
    DBGrid1->setDateColumn(QStringLiteral("到期日期"));
    l1->addWidget(DBGrid1, 1);
    PageControl1->addTab(page1, QStringLiteral("衣柜状态"));

    auto* page2 = new QWidget(PageControl1);
    page2->setObjectName(QStringLiteral("TabSheet2"));
    auto* l2 = new QVBoxLayout(page2);
    auto* q2 = new QHBoxLayout;
    DateEdit1 = ui::make<ui::DateEdit>(page2, "DateEdit1");
    DateEdit2 = ui::make<ui::DateEdit>(page2, "DateEdit2");
    DateEdit1->setFixedWidth(110);
    DateEdit2->setFixedWidth(110);
    Edit2 = ui::make<QLineEdit>(page2, "Edit2");
    Edit2->setFixedWidth(110);
    ComboBox2 = ui::make<QComboBox>(page2, "ComboBox2");
    ComboBox2->addItems(lockers::ledgerChoices());
    BitBtn2 = ui::button(page2, "BitBtn2", QStringLiteral("查询"));
    q2->addWidget(new QLabel(QStringLiteral("登记日期："), page2));
    q2->addWidget(DateEdit1);
    q2->addWidget(new QLabel(QStringLiteral("至"), page2));
    q2->addWidget(DateEdit2);
    q2->addSpacing(12);
    q2->addWidget(new QLabel(QStringLiteral("衣柜编号："), page2));
    q2->addWidget(Edit2);
    q2->addSpacing(12);
    q2->addWidget(new QLabel(QStringLiteral("出租状态："), page2));
    q2->addWidget(ComboBox2);
    q2->addWidget(BitBtn2);
    q2->addStretch(1);
    l2->addLayout(q2);
    DBGrid2 = ui::make<ui::DBGrid>(page2, "DBGrid2");
    DBGrid2->setRowSelect(true);
    DBGrid2->setDataset(&m_dm.ADODS_ygcz);
    for (const char* c : {"租金", "押金"}) DBGrid2->setMoneyColumn(QString::fromUtf8(c));
    for (const char* c : {"登记日期", "起始日期", "截止日期"}) DBGrid2->setDateColumn(QString::fromUtf8(c));
    l2->addWidget(DBGrid2, 1);
    PageControl1->addTab(page2, QStringLiteral("衣柜出租记录"));
    outer->addWidget(PageControl1, 1);
    resize(920, 560);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // The buttons follow clicks and not other moves of the current row, so the rent, renew and
    // return handlers check the state themselves.
    connect(DBGrid1, &ui::DBGrid::cellClicked, this, [this] { DBGrid1CellClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
}

// A null dialog makes its button do nothing, because the handlers test their pointer before
// anything else.
void TygglForm::setWindows(TczygForm* rent, TygxfForm* renew, ThytgForm* giveBack) {
    m_rent = rent;
    m_renew = renew;
    m_giveBack = giveBack;
}

void TygglForm::prepare() {
    Edit1->clear();
    Edit2->clear();
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    const QDate today = core::today();
    DateEdit1->setDate(today);
    DateEdit2->setDate(today);
    m_dm.ADODS_ygzt.clearFilter();
    m_dm.ADODS_ygzt.reopen();
    layoutLockers();
    // Matches the fields reset above: today at both ends, so the ledger opens with the entries of
    // a single day.
    m_dm.ADODS_ygcz.setFilter(lockers::ledgerFilter(today, today, lockers::kAll, QString()));
    m_dm.ADODS_ygcz.reopen();
    layoutLedger();
    // No row has been clicked yet, so all three start enabled and their handlers decide from the
    // row's state. This also undoes what clicks in an earlier showing had disabled.
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3}) b->setEnabled(true);
    PageControl1->setCurrentIndex(0);
}

// Run after the locker list is reopened, in prepare() and in reload(). Column 0 is hidden, so the
// eight widths belong to columns 1 to 8.
void TygglForm::layoutLockers() {
    DBGrid1->centreTitles();
    DBGrid1->hideColumn(0);
    DBGrid1->setWidthsFrom(1, {80, 80, 80, 80, 80, 80, 80, 150});
}

void TygglForm::layoutLedger() {
    DBGrid2->centreTitles();
    DBGrid2->hideColumn(0);
    // Eleven widths for columns 1 to 11, again leaving out the hidden column 0.
    DBGrid2->setWidthsFrom(1, {70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 120});
}

// Reopens both lists and puts the locker list back on the locker it was on. If that locker no
// longer passes the filter, no row matches and the position stays as the reopen left it. The
// ledger's position is not restored.
void TygglForm::reload() {
    db::Dataset& ds = m_dm.ADODS_ygzt;
    // Read before the reopen, after which the old position no longer identifies the locker. 0
    // stands for no current row.
    const long long id = ds.isOpen() && !ds.isEmpty() && !ds.eof() ? ds.integer(QStringLiteral("编号")) : 0;
    ds.reopen();
    // Searches by id because a changed state can move rows or drop them from the filtered list. If
    // locker 17 was at index 4 and now sits at index 2, the loop matches at i = 2 and selects that
    // row.
    for (int i = 0; i < ds.recordCount(); ++i)
        if (ds.valueAt(i, QStringLiteral("编号")).toLongLong() == id) ds.setRecNo(i);
    layoutLockers();
    m_dm.ADODS_ygcz.reopen();
    layoutLedger();
}

void TygglForm::BitBtn1Click() {
    ui::runHandler([&] {
        m_dm.ADODS_ygzt.setFilter(lockers::lockerFilter(ComboBox1->currentText(), Edit1->text()));
    });
}

void TygglForm::BitBtn2Click() {
    QDate from, to;
    // Both dates have to be readable before the filter is touched; otherwise the ledger keeps the
    // rows it has.
    if (!ui::readDate(DateEdit1, &from) || !ui::readDate(DateEdit2, &to)) return;
    ui::runHandler([&] {
        m_dm.ADODS_ygcz.setFilter(lockers::ledgerFilter(from, to, ComboBox2->currentText(), Edit2->text()));
    });
}

// Fills the outputs when there is a current row; on false they keep the values the caller gave
// them. The state is the one loaded with the list and may be older than the database, so the
// callers that open a dialog look the locker up again.
bool TygglForm::selectedLocker(long long* id, QString* state) const {
    const db::Dataset& ds = m_dm.ADODS_ygzt;
    if (!ds.isOpen() || ds.isEmpty() || ds.eof()) return false;
    *id = ds.integer(QStringLiteral("编号"));
    *state = ds.text(QStringLiteral("状态"));
    return true;
}

// A free locker can be rented, and a rented one renewed or returned. Without a current row, or in
// a state other than these two, the buttons keep their setting.
void TygglForm::DBGrid1CellClick() {
    long long id = 0;
    QString state;
    if (!selectedLocker(&id, &state)) return;
    if (state == lockers::kFree) {
        SpeedButton1->setEnabled(true);
        SpeedButton2->setEnabled(false);
        SpeedButton3->setEnabled(false);
    } else if (state == lockers::kRented) {
        SpeedButton1->setEnabled(false);
        SpeedButton2->setEnabled(true);
        SpeedButton3->setEnabled(true);
    }
}

void TygglForm::SpeedButton1Click() {
    long long id = 0;
    QString state;
    if (!m_rent || !selectedLocker(&id, &state)) return;
    // Refuses on the state in the list first, which saves the lookup for rows that plainly cannot
    // be rented.
    if (state != lockers::kFree) {
        ui::warning(lockers::problemText(lockers::RentProblem::NotFree, true));
        return;
    }
    ui::runHandler(
        [&] {
            // The list may be out of date: a locker rented at another desk since it was loaded
            // still looks free here. A missing locker is refused in the same way, and the reload
            // then brings the list up to date. The lookup also supplies the full Locker that
            // prepare() needs.
            const std::optional<lockers::Locker> l = lockers::lockerById(m_dm, id);
            if (!l || l->state != lockers::kFree) {
                ui::warning(lockers::problemText(lockers::RentProblem::NotFree, true));
                reload();
                return;
            }
            m_rent->prepare(*l);
            ui::showModal(*m_rent);
            // A cancelled dialog leaves the list as it is.
            if (m_rent->saved()) reload();
            // The row may have gone from free to rented, so the buttons are set again from the
            // list. reload() has to come first, or the old state would be read.
            DBGrid1CellClick();
        },
        [&] { reload(); });
}

void TygglForm::SpeedButton2Click() {
    long long id = 0;
    QString state;
    if (!m_renew || !selectedLocker(&id, &state)) return;
    // Shared by the two checks below, since a row that is not rented and a lookup without a rental
    // mean the same to the user.
    const QString refusal = QStringLiteral("该衣柜处于非租用状态，不能续费！");
    if (state != lockers::kRented) {
        ui::warning(refusal);
        return;
    }
    ui::runHandler(
        [&] {
            // Here the running rental decides rather than the state text. A row still listed as
            // rented whose rental has ended gives no result, and is refused and reloaded.
            const std::optional<lockers::RunningRental> r = lockers::rentalOfLocker(m_dm, id);
            if (!r) {
                ui::warning(refusal);
                reload();
                return;
            }
            m_renew->prepare(TygxfForm::LockerView, *r);
            ui::showModal(*m_renew);
            if (m_renew->saved()) reload();
        },
        [&] { reload(); });
}

void TygglForm::SpeedButton3Click() {
    long long id = 0;
    QString state;
    if (!m_giveBack || !selectedLocker(&id, &state)) return;
    const QString refusal = QStringLiteral("该衣柜处于非租用状态，不能退柜！");
    if (state != lockers::kRented) {
        ui::warning(refusal);
        return;
    }
    ui::runHandler(
        [&] {
            // The dialog needs the rental itself, with its member, deposit and remark, which
            // selectedLocker() does not deliver. An empty result means the rental has ended since
            // the list was loaded.
            const std::optional<lockers::RunningRental> r = lockers::rentalOfLocker(m_dm, id);
            if (!r) {
                ui::warning(refusal);
                reload();
                return;
            }
            m_giveBack->prepare(ThytgForm::LockerView, *r);
            ui::showModal(*m_giveBack);
            if (m_giveBack->saved()) reload();
            // After a return the row may be free, so renting is enabled and the other two are
            // disabled. This reads the list, hence the reload before it.
            DBGrid1CellClick();
        },
        [&] { reload(); });
}

void TygglForm::SpeedButton4Click() {
    ui::runHandler([&] {
        const QDateTime now = core::now();
        // Tab 0 is the locker list and the other tab the ledger. The choice sets dataset, layout
        // and labels together, and the preview gets the same dataset as the grid on that tab.
        if (PageControl1->currentIndex() == 0)
            reports::preview(reports::reportLayout(QStringLiteral("TygztreportForm")), m_dm.ADODS_ygzt,
                             lockers::stateReportLabels(ComboBox1->currentText(), now));
        else
            reports::preview(reports::reportLayout(QStringLiteral("TygczreportForm")), m_dm.ADODS_ygcz,
                             lockers::ledgerReportLabels(DateEdit1->text(), DateEdit2->text(), now));
    });
}

void TygglForm::SpeedButton5Click() {
    if (PageControl1->currentIndex() == 0) {
        // Uses the same layout name as the printout of this tab. The layout is handed over by
        // address, so it is held in a local that lives through the call.
        const reports::ReportLayout layout = reports::reportLayout(QStringLiteral("TygztreportForm"));
        reports::exportGrid(*DBGrid1, m_dm.ADODS_ygzt, QStringLiteral("衣柜状态统计.xlsx"), &layout);
    } else {
        const reports::ReportLayout layout = reports::reportLayout(QStringLiteral("TygczreportForm"));
        reports::exportGrid(*DBGrid2, m_dm.ADODS_ygcz, QStringLiteral("衣柜出租记录.xlsx"), &layout);
    }
}

void TygglForm::SpeedButton6Click() { reject(); }

// Both datasets belong to the data module and outlive this showing, so a filter left on them would
// still be there at their next use. Leaving by the button or by the window's close button comes
// through here.
void TygglForm::done(int r) {
    for (db::Dataset* ds : {&m_dm.ADODS_ygzt, &m_dm.ADODS_ygcz}) {
        ds->clearFilter();
        ds->close();
    }
    QDialog::done(r);
}
