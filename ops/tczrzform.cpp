/*
 * Shows the action log for a range of days with three text filters, and prints or exports the
 * list. The grid, the printout and the export all read the shared dataset ADOQ_czrz, which
 * loadList fills and done closes. prepare must run at each opening, because closing the window
 * leaves that dataset closed. The dates of the last successful load are kept apart from the date
 * boxes for the printout.
 */
#include "ops/tczrzform.h"

#include "core/clock.h"
#include "db/datamodule.h"
#include "ops/actionlogview.h"
#include "reports/gridexport.h"
#include "reports/layouts.h"
#include "reports/tvornpreview.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/toolbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TczrzForm::TczrzForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TczrzForm"));
    setWindowTitle(QStringLiteral("操作日志"));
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
    Edit2 = ui::make<QLineEdit>(this, "Edit2");
    Edit3 = ui::make<QLineEdit>(this, "Edit3");
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->setFixedWidth(110);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("查询"));
    query->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    query->addWidget(DateEdit1);
    query->addWidget(new QLabel(QStringLiteral("至"), this));
    query->addWidget(DateEdit2);
    query->addSpacing(12);
    query->addWidget(new QLabel(QStringLiteral("操作员："), this));
    query->addWidget(Edit1);
    query->addWidget(new QLabel(QStringLiteral("功能："), this));
    query->addWidget(Edit2);
    query->addWidget(new QLabel(QStringLiteral("会员卡号："), this));
    query->addWidget(Edit3);
    query->addWidget(BitBtn1);
    query->addStretch(1);
    outer->addLayout(query);

    DBGrid1 = ui::make<ui::DBGrid>(this, "DBGrid1");
    DBGrid1->setRowSelect(true);
    // The grid is only tied to the dataset here; rows arrive with the first loadList.
    DBGrid1->setDataset(&m_dm.ADOQ_czrz);
    DBGrid1->setMoneyColumn(QStringLiteral("金额"));
    // The stretch of 1 gives the grid the spare height when the window grows.
    outer->addWidget(DBGrid1, 1);
    resize(1000, 560);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

void TczrzForm::prepare() {
    const QDate today = core::today();
    DateEdit1->setDate(today);
    DateEdit2->setDate(today);
    // The filters are emptied before loadList reads them, or the first list would still be
    // narrowed by the previous visit's text.
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->clear();
    loadList();
    DateEdit1->setFocus();
}

bool TczrzForm::loadList() {
    QDate from, to;
    // The second box is read only when the first holds a date, so one bad entry is dealt with at a
    // time.
    if (!ui::readDate(DateEdit1, &from) || !ui::readDate(DateEdit2, &to)) return false;
    ops::LogQuery q{from, to, Edit1->text(), Edit2->text(), Edit3->text()};
    if (!ui::runHandler([&] { ops::loadLog(m_dm, q); })) return false;
    // Reached only after a successful load. If the query fails, the earlier dates stay.
    m_from = q.from;
    m_to = q.to;
    layoutGrid();
    return true;
}

// Run after each successful load. Columns are addressed by their names, so a renamed column in the
// log query must be renamed here as well.
void TczrzForm::layoutGrid() {
    DBGrid1->centreTitles();
    DBGrid1->hideColumn(QStringLiteral("编号"));
    DBGrid1->setWidthsByName({{QStringLiteral("时间"), 135},
                              {QStringLiteral("操作员"), 80},
                              {QStringLiteral("功能"), 90},
                              {QStringLiteral("会员卡号"), 90},
                              {QStringLiteral("摘要"), 460},
                              {QStringLiteral("金额"), 70}});
}

void TczrzForm::BitBtn1Click() { loadList(); }

void TczrzForm::SpeedButton1Click() {
    // The printout names the days of the list it prints, not the boxes as they stand.
    ui::runHandler([&] {
        // Only the two dates are handed to the labels; the operator, function and card filters are
        // passed empty even when they narrowed the list.
        reports::preview(reports::layouts::TczrzreportForm(), m_dm.ADOQ_czrz,
                         ops::logReportLabels({m_from, m_to, {}, {}, {}}, core::now()));
    });
}

void TczrzForm::SpeedButton2Click() {
    // The layout is a local whose address is passed on, so it is valid only while exportGrid runs.
    const reports::ReportLayout layout = reports::layouts::TczrzreportForm();
    reports::exportGrid(*DBGrid1, m_dm.ADOQ_czrz, QStringLiteral("操作日志.xlsx"), &layout);
}

// QDialog::reject ends in done, so this button and the title bar's close both reach the cleanup
// below.
void TczrzForm::SpeedButton3Click() { reject(); }

void TczrzForm::done(int r) {
    // The dataset belongs to the data module and outlives this window, so the filter is removed
    // and must not carry over to the next use.
    m_dm.ADOQ_czrz.clearFilter();
    m_dm.ADOQ_czrz.close();
    QDialog::done(r);
}
