/*
 * Lists the purchases or the sales of a range of days on one tab and their per-item summary on the
 * other, and prints or exports the tab in front. The journal given to the constructor decides
 * every caption, dataset, report and file name, so one class serves both windows. Both lists live
 * in the shared data module: prepare opens them for today, each query rebuilds them, and done
 * closes them again. The window therefore has to go through prepare before it is shown.
 */
#include "goods/tjhcxform.h"

#include "core/clock.h"
#include "db/datamodule.h"
#include "goods/tspxxform.h"
#include "reports/layouts.h"
#include "reports/tvornpreview.h"
#include "ui/waitcursor.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/toolbutton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The object name follows the journal too, so the two windows stay distinguishable by name
// although they share a class. Both grids are bound to their datasets here, but no rows are read
// until prepare opens them.
TjhcxForm::TjhcxForm(db::DataModule& dm, goods::Journal j) : m_dm(dm), m_journal(j) {
    const bool purchases = j == goods::Journal::Purchases;
    setObjectName(purchases ? QStringLiteral("TjhcxForm") : QStringLiteral("TxfcxForm"));
    setWindowTitle(purchases ? QStringLiteral("商品采购查询") : QStringLiteral("商品销售查询"));
    auto* outer = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    SpeedButton1 = ui::toolButton(this, "SpeedButton1", QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView);
    SpeedButton2 = ui::toolButton(this, "SpeedButton2", QStringLiteral("导出"), QStyle::SP_DialogSaveButton);
    SpeedButton3 = ui::toolButton(this, "SpeedButton3", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3}) tools->addWidget(b);
    tools->addStretch(1);
    outer->addLayout(tools);
    auto* query = new QHBoxLayout;
    DateEdit1 = ui::make<ui::DateEdit>(this, "DateEdit1");
    DateEdit2 = ui::make<ui::DateEdit>(this, "DateEdit2");
    DateEdit1->setFixedWidth(110);
    DateEdit2->setFixedWidth(110);
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("查询"));
    query->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    query->addWidget(DateEdit1);
    query->addWidget(new QLabel(QStringLiteral("至"), this));
    query->addWidget(DateEdit2);
    query->addSpacing(12);
    query->addWidget(new QLabel(QStringLiteral("商品编号或名称："), this));
    query->addWidget(Edit1);
    query->addWidget(BitBtn1);
    query->addStretch(1);
    outer->addLayout(query);
    PageControl1 = ui::make<QTabWidget>(this, "PageControl1");
    DBGrid1 = ui::make<ui::DBGrid>(PageControl1, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&goods::detailOf(m_dm, j));
    DBGrid1->setMoneyColumn(QStringLiteral("单价"));
    DBGrid1->setMoneyColumn(QStringLiteral("总金额"));
    if (purchases) DBGrid1->setDateColumn(QStringLiteral("日期"));
    DBGrid2 = ui::make<ui::DBGrid>(PageControl1, "DBGrid2");
    DBGrid2->setRowSelect(true);
    DBGrid2->setDataset(&goods::summaryOf(m_dm, j));
    PageControl1->addTab(DBGrid1, purchases ? QStringLiteral("商品采购明细") : QStringLiteral("商品销售明细"));
    PageControl1->addTab(DBGrid2, purchases ? QStringLiteral("商品采购汇总") : QStringLiteral("商品销售汇总"));
    outer->addWidget(PageControl1, 1);
    resize(860, 540);

    // The button and the Enter key in the text box run the same query.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

void TjhcxForm::prepare() {
    const QDate today = core::today();
    DateEdit1->setDate(today);
    DateEdit2->setDate(today);
    Edit1->clear();
    goods::openDetail(m_dm, m_journal, today, today);
    // The period is copied from the first date box, which holds today just like the second, so a
    // printout made before any query names today.
    m_from = m_to = DateEdit1->text();
    // Clearing the summary also closes its list, so the list is opened again right after and shows
    // as empty. In the other order the tab would be left with a closed dataset.
    goods::clearSummary(m_dm, m_journal);
    goods::summaryOf(m_dm, m_journal).open();
    layoutGrids();
    PageControl1->setCurrentIndex(0);
    Edit1->setFocus();
}

void TjhcxForm::layoutGrids() {
    DBGrid1->centreTitles();
    DBGrid2->centreTitles();
    if (m_journal == goods::Journal::Purchases) {
        DBGrid1->setWidths({80, 80, 120, 60, 60, 60, 60, 80, 80});
        DBGrid2->setWidths({150, 230, 150, 150});
    } else {
        DBGrid1->setWidths({120, 80, 100, 60, 60, 60, 60, 80, 80});
        DBGrid2->setWidths({150, 250, 150, 150});
    }
}

void TjhcxForm::BitBtn1Click() {
    // Both boxes must hold a date before anything is queried. The first one that does not gets the
    // focus, and the lists stay as they were.
    for (ui::DateEdit* box : {DateEdit1, DateEdit2}) {
        QDate date;
        if (!ui::readDate(box, &date)) {
            box->setFocus();
            return;
        }
    }
    const bool ok = ui::runHandler([&] {
        const ui::WaitCursor wait;
        goods::runQuery(m_dm, m_journal, DateEdit1->date(), DateEdit2->date(), Edit1->text());
        // The period is taken over after runQuery has returned. If the query fails, these lines
        // are skipped and the printouts keep naming the period of the last query that worked.
        m_from = DateEdit1->text();
        m_to = DateEdit2->text();
    });
    if (!ok) {
        // The summary was rolled back: both lists show what the database holds.
        ui::runHandler([&] {
            goods::summaryOf(m_dm, m_journal).reopen();
            goods::detailOf(m_dm, m_journal).reopen();
        });
    }
    // Reached after success and failure alike, since the lists are reopened on both paths and the
    // titles and widths are set anew each time.
    layoutGrids();
}

void TjhcxForm::SpeedButton1Click() {
    const bool purchases = m_journal == goods::Journal::Purchases;
    // Index 1 is the summary because the constructor adds that tab second; the export relies on
    // the same order.
    const bool summary = PageControl1->currentIndex() == 1;
    const reports::ReportLayout layout =
        purchases ? (summary ? reports::layouts::TspcghzreportForm() : reports::layouts::TspcgmxreportForm())
                  : (summary ? reports::layouts::TspxshzreportForm() : reports::layouts::TspxsmxreportForm());
    db::Dataset& rows = summary ? goods::summaryOf(m_dm, m_journal) : goods::detailOf(m_dm, m_journal);
    ui::runHandler([&] {
        // The labels use the stored period and not the date boxes. If the rows were queried for
        // the 1st to the 5th and a box is then changed to the 9th without a new query, the
        // printout still says 1st to 5th, which matches its rows.
        reports::preview(layout, rows, reports::periodLabels(layout.name, m_from, m_to));
    });
}

void TjhcxForm::SpeedButton2Click() {
    const bool purchases = m_journal == goods::Journal::Purchases;
    if (PageControl1->currentIndex() == 1)
        goods::exportGrid(*DBGrid2, goods::summaryOf(m_dm, m_journal),
                          purchases ? QStringLiteral("商品采购汇总.xlsx") : QStringLiteral("商品销售汇总.xlsx"));
    else
        goods::exportGrid(*DBGrid1, goods::detailOf(m_dm, m_journal),
                          purchases ? QStringLiteral("商品采购明细.xlsx") : QStringLiteral("商品销售明细.xlsx"));
}

void TjhcxForm::SpeedButton3Click() { reject(); }

// reject() and the window's close button both end up here, so the shared datasets are released
// however the window is left. The text filter is removed as well, otherwise it would remain on the
// detail list for its next user.
void TjhcxForm::done(int r) {
    goods::detailOf(m_dm, m_journal).clearFilter();
    goods::detailOf(m_dm, m_journal).close();
    goods::summaryOf(m_dm, m_journal).close();
    QDialog::done(r);
}
