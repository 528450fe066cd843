/*
 * Shows what the membership advisors brought in over a range of days, on three tabs: the details,
 * the ranking and a bar chart of the ranking. prepare() resets the window to empty lists, 查询 fills
 * both datasets and redraws the chart, and done() releases them. Printing and export act on the
 * tab in front. m_from and m_to hold the period of the last query, apart from the date fields,
 * which the user may have changed since.
 */
#include "statistics/thjgwyjform.h"

#include "core/clock.h"
#include "db/datamodule.h"
#include "reports/layouts.h"
#include "reports/tvornpreview.h"
#include "statistics/salesstats.h"
#include "statistics/statisticsview.h"
#include "ui/barchart.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/formlayout.h"
#include "ui/handler.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

ThjgwyjForm::ThjgwyjForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("ThjgwyjForm"));
    setWindowTitle(QStringLiteral("会籍顾问业绩"));
    auto* outer = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    SpeedButton1 = statistics::toolButton(this, "SpeedButton1", QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView);
    SpeedButton2 = statistics::toolButton(this, "SpeedButton2", QStringLiteral("导出"), QStyle::SP_DialogSaveButton);
    SpeedButton3 = statistics::toolButton(this, "SpeedButton3", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3}) tools->addWidget(b);
    tools->addStretch(1);
    outer->addLayout(tools);
    auto* query = new QHBoxLayout;
    DateEdit1 = ui::make<ui::DateEdit>(this, "DateEdit1");
    DateEdit2 = ui::make<ui::DateEdit>(this, "DateEdit2");
    DateEdit1->setFixedWidth(110);
    DateEdit2->setFixedWidth(110);
    ComboBox1 = ui::make<QComboBox>(this, "ComboBox1");
    ComboBox1->setMinimumWidth(120);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("查询"));
    query->addWidget(new QLabel(QStringLiteral("统计日期："), this));
    query->addWidget(DateEdit1);
    query->addWidget(new QLabel(QStringLiteral("至"), this));
    query->addWidget(DateEdit2);
    query->addSpacing(12);
    query->addWidget(new QLabel(QStringLiteral("会籍顾问："), this));
    query->addWidget(ComboBox1);
    query->addWidget(BitBtn1);
    query->addStretch(1);
    outer->addLayout(query);
    PageControl1 = ui::make<QTabWidget>(this, "PageControl1");
    DBGrid1 = ui::make<ui::DBGrid>(PageControl1, "DBGrid1");
    DBGrid1->setRowSelect(true);
    // The grids are bound to datasets of the data module once, here; later queries reopen those
    // same datasets, so no rebinding is needed.
    DBGrid1->setDataset(&m_dm.ADOQ_yjmx);
    DBGrid1->setDateColumn(QStringLiteral("加入时间"));
    DBGrid1->setMoneyColumn(QStringLiteral("交费金额"));
    DBGrid2 = ui::make<ui::DBGrid>(PageControl1, "DBGrid2");
    DBGrid2->setRowSelect(true);
    DBGrid2->setDataset(&m_dm.ADOQ_yjph);
    DBGrid2->setMoneyColumn(QStringLiteral("金额合计"));
    DBChart1 = ui::make<ui::BarChart>(PageControl1, "DBChart1");
    DBChart1->setTitle(QStringLiteral("会籍顾问销售分析"));
    // The order of the tabs matters: the print and export handlers test their indexes, 0 for
    // details, 1 for ranking and 2 for the chart.
    PageControl1->addTab(DBGrid1, QStringLiteral("会籍顾问业绩明细"));
    PageControl1->addTab(DBGrid2, QStringLiteral("会籍顾问业绩排行"));
    PageControl1->addTab(DBChart1, QStringLiteral("图表表示"));
    outer->addWidget(PageControl1, 1);
    resize(820, 540);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

void ThjgwyjForm::prepare() {
    const QDate today = core::today();
    // prepare() may run again on the same window, and without this the advisors would be listed
    // twice.
    ComboBox1->clear();
    ui::runHandler([&] {
        ComboBox1->addItems(statistics::advisorChoices(m_dm));
        // Opens both lists without rows, so the grids have their columns before the first query.
        statistics::openEmptyAdvisorLists(m_dm);
    });
    // Index 0 is the entry for all advisors.
    ComboBox1->setCurrentIndex(0);
    DateEdit1->setDate(today);
    DateEdit2->setDate(today);
    // Taken from the fields after setDate(), so the texts have the form the user sees, and
    // printing before any query still has a period to name.
    m_from = DateEdit1->text();
    m_to = DateEdit2->text();
    DBChart1->clear();
    layoutGrids();
    PageControl1->setCurrentIndex(0);
}

// Run again after each opening of the lists, so that titles and widths apply to the columns as
// they then are.
void ThjgwyjForm::layoutGrids() {
    DBGrid1->centreTitles();
    DBGrid2->centreTitles();
    DBGrid1->setWidths({110, 110, 110, 110, 110, 110});
    DBGrid2->setWidths({220, 220, 220});
}

void ThjgwyjForm::BitBtn1Click() {
    QDate from, to;
    // Stops at the first date that cannot be read, leaving the lists, the chart and the printed
    // period as they were.
    if (!ui::readDate(DateEdit1, &from) || !ui::readDate(DateEdit2, &to)) return;
    ui::runHandler([&] {
        statistics::openAdvisorLists(m_dm, from, to, ComboBox1->currentText());
        // Set only after the lists have opened: if the query throws, these lines are skipped and
        // the earlier period is kept.
        m_from = DateEdit1->text();
        m_to = DateEdit2->text();
    });
    layoutGrids();
    showChart();
}

// Draws one bar for each row of the ranking, in its order. It reads the dataset behind the second
// grid, so the advisor filter applies here too, and an empty ranking gives a chart without bars.
void ThjgwyjForm::showChart() {
    const db::Dataset& ds = m_dm.ADOQ_yjph;
    QStringList labels;
    std::vector<double> values;
    for (int i = 0; i < ds.recordCount(); ++i) {
        labels << ds.valueAt(i, QStringLiteral("会籍顾问")).toString();
        values.push_back(ds.valueAt(i, QStringLiteral("金额合计")).toDouble());
    }
    DBChart1->setBars(labels, values);
}

void ThjgwyjForm::SpeedButton1Click() {
    const int tab = PageControl1->currentIndex();
    // The chart prints itself and needs no report layout, so it is dealt with before the two
    // lists.
    if (tab == 2) {
        DBChart1->printPreview(QStringLiteral("统计日期：") + m_from + QStringLiteral("至") + m_to);
        return;
    }
    ui::runHandler([&] {
        // Each list has its own layout, and periodLabels() is given that layout's name with the
        // queried days.
        if (tab == 0)
            reports::preview(reports::layouts::ThjgwyjmxreportForm(), m_dm.ADOQ_yjmx,
                             reports::periodLabels(QStringLiteral("ThjgwyjmxreportForm"), m_from, m_to));
        else
            reports::preview(reports::layouts::ThjgwyjphreportForm(), m_dm.ADOQ_yjph,
                             reports::periodLabels(QStringLiteral("ThjgwyjphreportForm"), m_from, m_to));
    });
}

// On the chart tab the ranking is exported, since those are the rows the bars are drawn from.
void ThjgwyjForm::SpeedButton2Click() {
    if (PageControl1->currentIndex() == 0)
        statistics::exportGrid(*DBGrid1, m_dm.ADOQ_yjmx, QStringLiteral("会籍顾问业绩明细.xlsx"));
    else
        statistics::exportGrid(*DBGrid2, m_dm.ADOQ_yjph, QStringLiteral("会籍顾问业绩排行.xlsx"));
}

void ThjgwyjForm::SpeedButton3Click() { reject(); }

void ThjgwyjForm::done(int r) {
    // The datasets outlast this window, so the advisor filter is removed before closing; otherwise
    // it would stay set on them for their next use.
    for (db::Dataset* ds : {&m_dm.ADOQ_yjmx, &m_dm.ADOQ_yjph}) {
        ds->clearFilter();
        ds->close();
    }
    // Empties the chart along with the lists, so no old bars remain if the window is opened again.
    DBChart1->clear();
    QDialog::done(r);
}
