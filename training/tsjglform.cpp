/*
 * Runs the management window for private lessons, with a tab for purchases, itself split into a
 * summary page and a detail page, and a tab for consumptions. The grids show datasets owned by the
 * data module, which prepare opens and done closes again, so prepare has to run before the window
 * is shown. The summary is a stored table: it is rebuilt on opening and after a purchase, deletion
 * or consumption, and then reopened. The current summary row drives the heading and the grid
 * beside it. Buying and consuming happen in two other windows handed in through setWindows, and
 * their saved flag decides whether the lists are refreshed.
 */
#include "training/tsjglform.h"

#include "core/clock.h"
#include "db/datamodule.h"
#include "reports/layouts.h"
#include "reports/tvornpreview.h"
#include "training/summary.h"
#include "training/tgmsjform.h"
#include "training/trainingviews.h"
#include "training/tsjxfform.h"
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
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* heading(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(0,0,128);"));
    return l;
}

} // namespace

// Builds the widgets and binds the grids, but opens no dataset and reads no coach; that waits for
// prepare, so the window can be created long before it is used.
TsjglForm::TsjglForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TsjglForm"));
    setWindowTitle(QStringLiteral("私教管理"));
    auto* outer = new QVBoxLayout(this);
    PageControl1 = ui::make<QTabWidget>(this, "PageControl1");
    outer->addWidget(PageControl1);

    // 私教购买
    auto* buy = new QWidget(PageControl1);
    buy->setObjectName(QStringLiteral("TabSheet1"));
    auto* bl = new QVBoxLayout(buy);
    auto* bar = new QHBoxLayout;
    SpeedButton1 = ui::toolButton(buy, "SpeedButton1", QStringLiteral("购买私教"), QStyle::SP_FileDialogNewFolder);
    SpeedButton2 = ui::toolButton(buy, "SpeedButton2", QStringLiteral("删除记录"), QStyle::SP_TrashIcon);
    SpeedButton3 = ui::toolButton(buy, "SpeedButton3", QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView);
    SpeedButton4 = ui::toolButton(buy, "SpeedButton4", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) bar->addWidget(b);
    bar->addSpacing(20);
    // Radio buttons with the same parent exclude each other in Qt. Other methods rely on this when
    // they check one button and expect the other to clear.
    RadioButton1 = ui::make<QRadioButton>(buy, "RadioButton1");
    RadioButton1->setText(QStringLiteral("汇总记录"));
    RadioButton2 = ui::make<QRadioButton>(buy, "RadioButton2");
    RadioButton2->setText(QStringLiteral("明细记录"));
    bar->addWidget(RadioButton1);
    bar->addWidget(RadioButton2);
    bar->addStretch(1);
    bl->addLayout(bar);
    PageControl2 = ui::make<QStackedWidget>(buy, "PageControl2");
    bl->addWidget(PageControl2, 1);

    auto* summaryPage = new QWidget(PageControl2);
    auto* sl = new QVBoxLayout(summaryPage);
    auto* sq = new QHBoxLayout;
    ComboBox1 = ui::make<QComboBox>(summaryPage, "ComboBox1");
    Edit1 = ui::make<QLineEdit>(summaryPage, "Edit1");
    BitBtn1 = ui::button(summaryPage, "BitBtn1", QStringLiteral("查询"));
    sq->addWidget(new QLabel(QStringLiteral("教练姓名："), summaryPage));
    sq->addWidget(ComboBox1);
    sq->addWidget(new QLabel(QStringLiteral("会员卡号："), summaryPage));
    sq->addWidget(Edit1);
    sq->addWidget(BitBtn1);
    sq->addStretch(1);
    sl->addLayout(sq);
    auto* grids = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(heading(summaryPage, QStringLiteral("会员私教汇总")));
    DBGrid1 = ui::make<ui::DBGrid>(summaryPage, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADODS_hysjhz);
    left->addWidget(DBGrid1, 1);
    auto* right = new QVBoxLayout;
    Label1 = heading(summaryPage, QStringLiteral("购买消费私教明细"));
    Label1->setObjectName(QStringLiteral("Label1"));
    right->addWidget(Label1);
    DBGrid2 = ui::make<ui::DBGrid>(summaryPage, "DBGrid2");
    DBGrid2->setRowSelect(true);
    DBGrid2->setDataset(&m_dm.ADOQ_hysjmx);
    DBGrid2->setDateColumn(QStringLiteral("购买日期"));
    DBGrid2->setMoneyColumn(QStringLiteral("单价"));
    DBGrid2->setMoneyColumn(QStringLiteral("总金额"));
    right->addWidget(DBGrid2, 1);
    grids->addLayout(left, 2);
    grids->addLayout(right, 3);
    sl->addLayout(grids, 1);
    // The page added first gets index 0. The radio buttons, deletion and printing all tell the
    // pages apart by index, so the summary page must be added before the detail page.
    PageControl2->addWidget(summaryPage);

    auto* detailPage = new QWidget(PageControl2);
    auto* dl = new QVBoxLayout(detailPage);
    auto* dq = new QHBoxLayout;
    Edit2 = ui::make<QLineEdit>(detailPage, "Edit2");
    DateEdit1 = ui::make<ui::DateEdit>(detailPage, "DateEdit1");
    DateEdit2 = ui::make<ui::DateEdit>(detailPage, "DateEdit2");
    ComboBox2 = ui::make<QComboBox>(detailPage, "ComboBox2");
    BitBtn2 = ui::button(detailPage, "BitBtn2", QStringLiteral("查询"));
    dq->addWidget(new QLabel(QStringLiteral("会员卡号："), detailPage));
    dq->addWidget(Edit2);
    dq->addWidget(new QLabel(QStringLiteral("查询日期："), detailPage));
    dq->addWidget(DateEdit1);
    dq->addWidget(new QLabel(QStringLiteral("至"), detailPage));
    dq->addWidget(DateEdit2);
    dq->addWidget(new QLabel(QStringLiteral("教练姓名："), detailPage));
    dq->addWidget(ComboBox2);
    dq->addWidget(BitBtn2);
    dq->addStretch(1);
    dl->addLayout(dq);
    dl->addWidget(heading(detailPage, QStringLiteral("会员购买私教明细记录")));
    DBGrid3 = ui::make<ui::DBGrid>(detailPage, "DBGrid3");
    DBGrid3->setRowSelect(true);
    DBGrid3->setDataset(&m_dm.ADODS_gmsj);
    DBGrid3->setDateColumn(QStringLiteral("购买日期"));
    DBGrid3->setMoneyColumn(QStringLiteral("单价"));
    DBGrid3->setMoneyColumn(QStringLiteral("总金额"));
    dl->addWidget(DBGrid3, 1);
    PageControl2->addWidget(detailPage);
    PageControl1->addTab(buy, QStringLiteral("私教购买"));

    // 私教消费
    auto* use = new QWidget(PageControl1);
    use->setObjectName(QStringLiteral("TabSheet2"));
    auto* ul = new QVBoxLayout(use);
    auto* ubar = new QHBoxLayout;
    SpeedButton5 = ui::toolButton(use, "SpeedButton5", QStringLiteral("增加消费"), QStyle::SP_FileDialogNewFolder);
    SpeedButton6 = ui::toolButton(use, "SpeedButton6", QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView);
    SpeedButton7 = ui::toolButton(use, "SpeedButton7", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    for (QToolButton* b : {SpeedButton5, SpeedButton6, SpeedButton7}) ubar->addWidget(b);
    ubar->addStretch(1);
    ul->addLayout(ubar);
    auto* uq = new QHBoxLayout;
    DateEdit3 = ui::make<ui::DateEdit>(use, "DateEdit3");
    DateEdit4 = ui::make<ui::DateEdit>(use, "DateEdit4");
    Edit3 = ui::make<QLineEdit>(use, "Edit3");
    ComboBox3 = ui::make<QComboBox>(use, "ComboBox3");
    BitBtn3 = ui::button(use, "BitBtn3", QStringLiteral("查询"));
    uq->addWidget(new QLabel(QStringLiteral("消费日期："), use));
    uq->addWidget(DateEdit3);
    uq->addWidget(new QLabel(QStringLiteral("至"), use));
    uq->addWidget(DateEdit4);
    uq->addWidget(new QLabel(QStringLiteral("会员卡号："), use));
    uq->addWidget(Edit3);
    uq->addWidget(new QLabel(QStringLiteral("教练姓名："), use));
    uq->addWidget(ComboBox3);
    uq->addWidget(BitBtn3);
    uq->addStretch(1);
    ul->addLayout(uq);
    DBGrid4 = ui::make<ui::DBGrid>(use, "DBGrid4");
    DBGrid4->setRowSelect(true);
    DBGrid4->setDataset(&m_dm.ADODS_sjxf);
    DBGrid4->setDateColumn(QStringLiteral("消费日期"));
    ul->addWidget(DBGrid4, 1);
    PageControl1->addTab(use, QStringLiteral("私教消费"));
    for (ui::DateEdit* d : {DateEdit1, DateEdit2, DateEdit3, DateEdit4}) d->setFixedWidth(105);
    for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3}) c->setMinimumWidth(100);
    resize(900, 560);

    // clicked comes from the operator and isn't emitted by setChecked. Code that checks a radio
    // button itself must therefore switch the page as well, as prepare and SpeedButton2Click do.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    // The row isn't passed on: followSummary reads the current row of the summary dataset.
    connect(DBGrid1, &ui::DBGrid::cellClicked, this, [this] { followSummary(); });
}

// Called again after the lists are reopened. The first two grids take widths by position and so
// depend on the column order of their queries, while the purchase grid takes them by column name.
void TsjglForm::layoutGrids() {
    for (ui::DBGrid* g : {DBGrid1, DBGrid2, DBGrid3, DBGrid4}) g->centreTitles();
    DBGrid1->setWidths({65, 65, 65, 45});
    DBGrid1->hideColumn(QStringLiteral("编号")); // the row's key
    DBGrid2->setWidths({65, 60, 40, 40, 40, 40, 80, 60});
    // Hidden from view, yet the field stays in the dataset, where SpeedButton2Click reads it to
    // know which purchase to delete.
    DBGrid3->hideColumn(QStringLiteral("编号"));
    DBGrid3->setWidthsByName({{QStringLiteral("购买日期"), 70}, {QStringLiteral("会员卡号"), 70},
                              {QStringLiteral("会员姓名"), 70}, {QStringLiteral("教练姓名"), 70},
                              {QStringLiteral("单价"), 50},     {QStringLiteral("数量"), 50},
                              {QStringLiteral("总金额"), 60},   {QStringLiteral("状态"), 60},
                              {QStringLiteral("备注"), 130},    {QStringLiteral("操作员"), 70}});
    // Gives the visible columns an even width first; the wider remark column has to follow, or
    // this loop would set it back to 90.
    for (const ui::GridColumn& c : DBGrid4->visibleColumns()) DBGrid4->setColumnWidth(c.index, 90);
    DBGrid4->setColumnWidth(QStringLiteral("备注"), 170);
    DBGrid4->hideColumn(0);
}

// Resets boxes, dates and pages on each opening and refreshes the data between them. The coach
// lists come first because their result decides whether the database work goes ahead at all.
void TsjglForm::prepare() {
    const bool coachesRead = ui::runHandler([&] {
        // Read once, before a combo box is cleared, so a failing read leaves the three lists as
        // they were.
        const QStringList coaches = training::coachChoices(m_dm);
        for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3}) {
            c->clear();
            c->addItems(coaches);
            c->setCurrentIndex(0);
        }
    });
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->clear();
    const QDate today = core::today();
    // Together with today as the end date this covers 31 days, both ends included: on 31 March the
    // range starts on 1 March.
    for (ui::DateEdit* d : {DateEdit1, DateEdit3}) d->setDate(today.addDays(-30));
    for (ui::DateEdit* d : {DateEdit2, DateEdit4}) d->setDate(today);
    // After an error box the opening writes nothing: the summary stays as it was.
    if (coachesRead) ui::runHandler([&] {
        // Must come before openSummary, which shows the stored rows and would otherwise present
        // the state before the rebuild.
        training::rebuildSummary(m_dm);
        openSummary();
        m_dm.ADODS_gmsj.reopen();
        m_dm.ADODS_sjxf.reopen();
        // The result can be ignored here, since the dates were set to valid values a moment ago.
        filterPurchases();
        filterConsumptions();
    });
    layoutGrids();
    // Selects the summary page by hand in both places, button and page, because setChecked doesn't
    // trigger RadioButton1Click.
    RadioButton1->setChecked(true);
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(0);
}

// Reloads the rows, applies the card and coach boxes as they stand now and moves to the first row,
// so that followSummary has a definite member to show. Callers that changed lessons must run
// rebuildSummary beforehand.
void TsjglForm::openSummary() {
    db::Dataset& ds = m_dm.ADODS_hysjhz;
    ds.reopen();
    ds.setFilter(training::summaryFilter(Edit1->text(), ComboBox1->currentText()));
    ds.first();
    followSummary();
}

// With the summary closed, empty or past its end there is no member: the heading loses its name
// and the detail query gets a card nobody has, which empties the grid. Otherwise the query
// receives the card alone, so the detail doesn't depend on which coach the chosen row names.
void TsjglForm::followSummary() {
    db::Dataset& ds = m_dm.ADODS_hysjhz;
    const bool any = ds.isOpen() && !ds.isEmpty() && !ds.eof();
    Label1->setText(any ? QStringLiteral("（") + ds.text(QStringLiteral("会员姓名")) + QStringLiteral("）购买消费私教明细")
                        : QStringLiteral("购买消费私教明细"));
    // Has its own handler because it also runs straight from a grid click, with no other handler
    // around it.
    ui::runHandler([&] {
        m_dm.reopen(m_dm.ADOQ_hysjmx,
                    {{QStringLiteral("hykh"), any ? ds.text(QStringLiteral("会员卡号")) : QStringLiteral("XXXYYYZZZ")}});
    });
    // Repeated here because a click on the summary reopens this grid's dataset without going
    // through layoutGrids.
    DBGrid2->centreTitles();
    DBGrid2->setWidths({65, 60, 40, 40, 40, 40, 80, 60});
}

// Reads both dates before touching the filter. If one can't be read, the result is false and the
// list keeps the filter it had; the second date isn't tried once the first has failed.
bool TsjglForm::filterPurchases() {
    QDate from, to;
    if (!ui::readDate(DateEdit1, &from) || !ui::readDate(DateEdit2, &to)) return false;
    m_dm.ADODS_gmsj.setFilter(training::purchaseFilter(from, to, Edit2->text(), ComboBox2->currentText()));
    return true;
}

// Works like filterPurchases, but on the consumption tab's own boxes and dataset.
bool TsjglForm::filterConsumptions() {
    QDate from, to;
    if (!ui::readDate(DateEdit3, &from) || !ui::readDate(DateEdit4, &to)) return false;
    m_dm.ADODS_sjxf.setFilter(training::consumptionFilter(from, to, Edit3->text(), ComboBox3->currentText()));
    return true;
}

void TsjglForm::RadioButton1Click() { PageControl2->setCurrentIndex(0); }
void TsjglForm::RadioButton2Click() { PageControl2->setCurrentIndex(1); }

// Filters the rows already loaded, without a rebuild or a reopen. The move to the first row is
// needed because the new filter may have hidden the current one, and the detail grid follows
// whatever row is current.
void TsjglForm::BitBtn1Click() {
    m_dm.ADODS_hysjhz.setFilter(training::summaryFilter(Edit1->text(), ComboBox1->currentText()));
    m_dm.ADODS_hysjhz.first();
    followSummary();
}

// A date that can't be read needs no handling here, as filterPurchases then leaves the list
// unchanged.
void TsjglForm::BitBtn2Click() { filterPurchases(); }
void TsjglForm::BitBtn3Click() { filterConsumptions(); }

// Does nothing until setWindows has supplied the purchase window. What counts afterwards is
// saved() and not the dialog result, so leaving without a purchase costs no rebuild. openSummary
// and filterPurchases take their conditions from the boxes, which is how the operator's search
// survives the reload.
void TsjglForm::SpeedButton1Click() {
    if (!m_purchase) return;
    m_purchase->prepareManagement();
    ui::showModal(*m_purchase);
    if (!m_purchase->saved()) return;
    // The filters stay as the operator set them.
    ui::runHandler([&] {
        training::rebuildSummary(m_dm);
        openSummary();
        m_dm.ADODS_gmsj.reopen();
        filterPurchases();
    });
    layoutGrids();
}

// A summary row adds up the lessons of one card and coach and doesn't stand for a single purchase,
// so nothing can be deleted from that page. The click then switches to the detail page and stops;
// the operator picks a row there and presses the button again.
void TsjglForm::SpeedButton2Click() {
    if (PageControl2->currentIndex() == 0) {
        ui::warning(QStringLiteral("请在明细记录中选择要删除的记录！"));
        RadioButton2->setChecked(true);
        PageControl2->setCurrentIndex(1);
        return;
    }
    db::Dataset& ds = m_dm.ADODS_gmsj;
    // Without a current row there is no purchase to name, so the click ends before the
    // confirmation.
    if (!ds.isOpen() || ds.isEmpty() || ds.eof()) return;
    if (!ui::confirmDelete()) return;
    // Taken before the deletion, because reloading replaces the rows and the current one may then
    // be a different purchase.
    const long long id = ds.integer(QStringLiteral("编号"));
    // Shared by both arguments of runHandler below: it ends the deletion and is also handed over
    // as a callback of its own. It doesn't rebuild the summary, since deletePurchase does that
    // within its transaction.
    const auto reload = [&] {
        openSummary();
        ds.reopen();
        layoutGrids();
    };
    ui::runHandler(
        [&] {
            training::deletePurchase(m_dm, id);
            reload();
        },
        reload);
}

// Prints the page that is showing, straight from the dataset behind its grid. The detail report
// also gets the period, taken from the text of the date boxes, and the print time; the summary has
// no period and gets neither.
void TsjglForm::SpeedButton3Click() {
    ui::runHandler([&] {
        if (PageControl2->currentIndex() == 0)
            reports::preview(reports::layouts::TgmsjhzreportForm(), m_dm.ADODS_hysjhz);
        else
            reports::preview(reports::layouts::TgmsjmxreportForm(), m_dm.ADODS_gmsj,
                             training::purchaseReportLabels(DateEdit1->text(), DateEdit2->text(), core::now()));
    });
}

// QDialog::reject ends in done, so leaving by this button closes the datasets too. The exit button
// of the consumption tab uses the same handler.
void TsjglForm::SpeedButton4Click() { reject(); }

// The counterpart of SpeedButton1Click: a consumption changes the lessons left, so the summary is
// rebuilt, and of the two journals just the consumption list is reloaded.
void TsjglForm::SpeedButton5Click() {
    if (!m_consumption) return;
    m_consumption->prepareManagement();
    ui::showModal(*m_consumption);
    if (!m_consumption->saved()) return;
    ui::runHandler([&] {
        training::rebuildSummary(m_dm);
        openSummary();
        m_dm.ADODS_sjxf.reopen();
        filterConsumptions();
    });
    layoutGrids();
}

void TsjglForm::SpeedButton6Click() {
    ui::runHandler([&] {
        reports::preview(reports::layouts::TsjxfreportForm(), m_dm.ADODS_sjxf,
                         training::consumptionReportLabels(DateEdit3->text(), DateEdit4->text(), core::now()));
    });
}

// Accepting, rejecting and closing the window all pass through here in Qt. The datasets belong to
// the data module and outlive this window, so a filter left on them would remain in force there.
// The base call comes last, as it hides the dialog and reports the result.
void TsjglForm::done(int r) {
    for (db::Dataset* ds : {&m_dm.ADODS_hysjhz, &m_dm.ADOQ_hysjmx, &m_dm.ADODS_gmsj, &m_dm.ADODS_sjxf}) {
        ds->clearFilter();
        ds->close();
    }
    QDialog::done(r);
}
