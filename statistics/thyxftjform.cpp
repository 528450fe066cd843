/*
 * Serves two list windows with one dialog: a flag fixed at construction picks the dataset,
 * captions, columns, report and export file name. prepare() and the query button both go through
 * query(), which refills the dataset, notes the range for the printout and lays out the grid.
 * Printing and export then work on the rows already there, and done() closes the dataset.
 */
#include "statistics/thyxftjform.h"

#include "core/clock.h"
#include "db/datamodule.h"
#include "reports/layouts.h"
#include "reports/tvornpreview.h"
#include "statistics/salesstats.h"
#include "statistics/statisticsview.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/formlayout.h"
#include "ui/handler.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The public constructor passes false. This one is protected, so the exchange variant can only be
// had through a derived class, and it takes its own object name.
ThyxftjForm::ThyxftjForm(db::DataModule& dm, bool exchanges) : m_dm(dm), m_exchanges(exchanges) {
    setObjectName(exchanges ? QStringLiteral("TdhsptjForm") : QStringLiteral("ThyxftjForm"));
    setWindowTitle(exchanges ? QStringLiteral("兑换商品统计") : QStringLiteral("会员消费统计"));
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
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("查询"));
    query->addWidget(new QLabel(exchanges ? QStringLiteral("统计日期：") : QStringLiteral("查询日期："), this));
    query->addWidget(DateEdit1);
    query->addWidget(new QLabel(QStringLiteral("至"), this));
    query->addWidget(DateEdit2);
    query->addSpacing(12);
    query->addWidget(new QLabel(QStringLiteral("会员卡号或姓名："), this));
    query->addWidget(Edit1);
    query->addWidget(BitBtn1);
    query->addStretch(1);
    outer->addLayout(query);
    DBGrid1 = ui::make<ui::DBGrid>(this, "DBGrid1");
    DBGrid1->setRowSelect(true);
    // list() reads m_dm and m_exchanges; both are set in the initialiser list, so it can be called
    // this early.
    DBGrid1->setDataset(&list());
    if (exchanges) {
        DBGrid1->setDateColumn(QStringLiteral("兑换日期"));
    } else {
        DBGrid1->setMoneyColumn(QStringLiteral("单价"));
        DBGrid1->setMoneyColumn(QStringLiteral("总金额"));
    }
    outer->addWidget(DBGrid1, 1);
    resize(exchanges ? 860 : 1000, 540); // the sales list scrolls sideways on a 1024 px screen

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

// The grid, printing, export and closing all get their dataset here, so they cannot disagree.
// query() has to open the same one for each value of the flag.
db::Dataset& ThyxftjForm::list() { return m_exchanges ? m_dm.ADOQ_dhsptj : m_dm.ADOQ_hyxftj; }

void ThyxftjForm::prepare() {
    const QDate today = core::today();
    DateEdit1->setDate(m_exchanges ? today : QDate(today.year(), today.month(), 1));
    DateEdit2->setDate(today);
    // Cleared before query(), which takes the name from this box; otherwise the last search would
    // narrow the opening list.
    Edit1->clear();
    query(DateEdit1->date(), today);
    Edit1->setFocus();
}

// The dates are passed in, but the name and the printout range are read from the boxes, so a
// caller must pass the dates the boxes show. Returns whether the handler went through.
bool ThyxftjForm::query(const QDate& from, const QDate& to) {
    const bool ok = ui::runHandler([&] {
        if (m_exchanges) statistics::openExchanges(m_dm, from, to, Edit1->text());
        else statistics::openConsumption(m_dm, from, to, Edit1->text());
        // Set after the list was opened: if that throws, the printout keeps the former range.
        m_from = DateEdit1->text();
        m_to = DateEdit2->text();
    });
    layoutGrid();
    return ok;
}

void ThyxftjForm::layoutGrid() {
    DBGrid1->centreTitles();
    if (m_exchanges) {
        DBGrid1->hideColumn(0);
        // Column 0 is hidden, so the nine widths start at column 1 and reach column 9.
        DBGrid1->setWidthsFrom(1, {70, 70, 70, 70, 100, 70, 70, 70, 130});
        // The days a membership exchange added are kept for taking them back, not shown:
        // the remark says them in words.
        DBGrid1->hideColumn(QStringLiteral("会籍天数"));
    } else {
        // Thirteen widths for columns 0 to 12, by position; they have to follow the column order
        // of the consumption query.
        DBGrid1->setWidths({120, 70, 70, 70, 100, 60, 60, 60, 60, 70, 70, 80, 120});
        DBGrid1->hideColumn(QStringLiteral("编号")); // the row's key
    }
}

void ThyxftjForm::BitBtn1Click() {
    QDate from, to;
    // An unreadable date stops here, with the list and its printout range unchanged.
    if (!ui::readDate(DateEdit1, &from) || !ui::readDate(DateEdit2, &to)) return;
    query(from, to);
}

void ThyxftjForm::SpeedButton1Click() {
    ui::runHandler([&] {
        const reports::ReportLayout layout =
            m_exchanges ? reports::layouts::TdhsptjreportForm() : reports::layouts::ThyxftjreportForm();
        // The labels are looked up by the name of the layout just chosen, so report and labels
        // cannot drift apart.
        reports::preview(layout, list(), reports::periodLabels(layout.name, m_from, m_to));
    });
}

void ThyxftjForm::SpeedButton2Click() {
    statistics::exportGrid(*DBGrid1, list(),
                           m_exchanges ? QStringLiteral("兑换商品统计.xlsx") : QStringLiteral("会员消费统计.xlsx"));
}

void ThyxftjForm::SpeedButton3Click() { reject(); }

// Runs for accept() and reject() alike. The dataset outlives the dialog, so its filter is removed
// and it is closed before the base class finishes.
void ThyxftjForm::done(int r) {
    list().clearFilter();
    list().close();
    QDialog::done(r);
}
