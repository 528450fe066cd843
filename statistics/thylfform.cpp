/*
 * Builds the four-tab visit statistics dialog and runs its queries; each tab pairs its own inputs
 * with one dataset of the shared data module. A query button reads the inputs, has the statistics
 * functions refill the dataset, then lays the grids out again or redraws the chart. The criteria
 * of a query that went through are kept in members, so a printout names the range the list holds
 * even after the boxes were edited. prepare() sets the starting state before the dialog is used,
 * and done() closes the four datasets when it ends.
 */
#include "statistics/thylfform.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "db/datamodule.h"
#include "reports/layouts.h"
#include "reports/tvornpreview.h"
#include "statistics/statisticsview.h"
#include "ui/barchart.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/formlayout.h"
#include "ui/handler.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One width for the six date boxes keeps the input rows of the tabs alike.
ui::DateEdit* dateBox(QWidget* parent, const char* name) {
    auto* d = ui::make<ui::DateEdit>(parent, name);
    d->setFixedWidth(110);
    return d;
}

} // namespace

ThylfForm::ThylfForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("ThylfForm"));
    setWindowTitle(QStringLiteral("会员来访统计"));
    auto* outer = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    SpeedButton1 = statistics::toolButton(this, "SpeedButton1", QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView);
    SpeedButton2 = statistics::toolButton(this, "SpeedButton2", QStringLiteral("导出"), QStyle::SP_DialogSaveButton);
    SpeedButton3 = statistics::toolButton(this, "SpeedButton3", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3}) tools->addWidget(b);
    tools->addStretch(1);
    outer->addLayout(tools);

    PageControl1 = ui::make<QTabWidget>(this, "PageControl1");
    outer->addWidget(PageControl1, 1);
    // Adds a tab, hands its input row back through inputs and returns the column to which the
    // caller appends the grid or chart. Tabs are numbered in call order, and widget(0) to
    // widget(3) below as well as the tab tests in printing and export rely on it: 0 detail, 1
    // summary, 2 absent members, 3 flow.
    const auto page = [this](const QString& caption, QHBoxLayout** inputs) {
        auto* w = new QWidget(PageControl1);
        auto* v = new QVBoxLayout(w);
        *inputs = new QHBoxLayout;
        v->addLayout(*inputs);
        PageControl1->addTab(w, caption);
        return v;
    };
    // Only places widgets the caller has already made. They are created in the same order as they
    // stand in the row, which matters because Qt's default Tab key order follows creation.
    const auto rangeInputs = [this](QHBoxLayout* h, QWidget* parent, QLineEdit* name, ui::DateEdit* a,
                                    ui::DateEdit* b, QPushButton* go) {
        h->addWidget(new QLabel(QStringLiteral("会员卡号或姓名："), parent));
        h->addWidget(name);
        h->addSpacing(12);
        h->addWidget(new QLabel(QStringLiteral("查询日期："), parent));
        h->addWidget(a);
        h->addWidget(new QLabel(QStringLiteral("至"), parent));
        h->addWidget(b);
        h->addWidget(go);
        h->addStretch(1);
    };

    QHBoxLayout* in = nullptr;
    QVBoxLayout* v = page(QStringLiteral("会员来访明细"), &in);
    // The inputs are children of the page, not of the dialog, so they show and hide with their
    // tab.
    QWidget* p = PageControl1->widget(0);
    Edit1 = ui::make<QLineEdit>(p, "Edit1");
    DateEdit1 = dateBox(p, "DateEdit1");
    DateEdit2 = dateBox(p, "DateEdit2");
    BitBtn1 = ui::button(p, "BitBtn1", QStringLiteral("查询"));
    rangeInputs(in, p, Edit1, DateEdit1, DateEdit2, BitBtn1);
    DBGrid1 = ui::make<ui::DBGrid>(p, "DBGrid1");
    DBGrid1->setRowSelect(true);
    // The grid is bound to the data module's own dataset, the same object that printing and export
    // read later.
    DBGrid1->setDataset(&m_dm.ADOQ_hylfmx);
    v->addWidget(DBGrid1, 1);

    v = page(QStringLiteral("会员来访汇总"), &in);
    p = PageControl1->widget(1);
    Edit2 = ui::make<QLineEdit>(p, "Edit2");
    DateEdit3 = dateBox(p, "DateEdit3");
    DateEdit4 = dateBox(p, "DateEdit4");
    BitBtn2 = ui::button(p, "BitBtn2", QStringLiteral("查询"));
    rangeInputs(in, p, Edit2, DateEdit3, DateEdit4, BitBtn2);
    DBGrid2 = ui::make<ui::DBGrid>(p, "DBGrid2");
    DBGrid2->setRowSelect(true);
    DBGrid2->setDataset(&m_dm.ADODS_hylfhz);
    v->addWidget(DBGrid2, 1);

    v = page(QStringLiteral("会员最近来访"), &in);
    p = PageControl1->widget(2);
    Edit4 = ui::make<QLineEdit>(p, "Edit4");
    Edit3 = ui::make<QLineEdit>(p, "Edit3");
    Edit3->setFixedWidth(60);
    // At most five digits pass, so the largest count is 99999 and toInt() cannot overflow. An
    // empty box passes too; BitBtn3Click() turns it into 0.
    Edit3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), Edit3));
    BitBtn3 = ui::button(p, "BitBtn3", QStringLiteral("查询"));
    in->addWidget(new QLabel(QStringLiteral("会员卡号或姓名："), p));
    in->addWidget(Edit4);
    in->addSpacing(12);
    in->addWidget(new QLabel(QStringLiteral("最后一次来访超过"), p));
    in->addWidget(Edit3);
    in->addWidget(new QLabel(QStringLiteral("天的会员"), p));
    in->addWidget(BitBtn3);
    in->addStretch(1);
    DBGrid3 = ui::make<ui::DBGrid>(p, "DBGrid3");
    DBGrid3->setRowSelect(true);
    DBGrid3->setDataset(&m_dm.ADODS_hyzjlf);
    DBGrid3->setDateColumn(QStringLiteral("加入时间"));
    v->addWidget(DBGrid3, 1);

    v = page(QStringLiteral("客户流量分析"), &in);
    p = PageControl1->widget(3);
    ComboBox1 = ui::make<QComboBox>(p, "ComboBox1");
    // The captions have to stand in the order of the FlowContent values, because BitBtn4Click()
    // casts the chosen index straight to that enum.
    ComboBox1->addItems(statistics::flowContentCaptions());
    DateEdit5 = dateBox(p, "DateEdit5");
    DateEdit6 = dateBox(p, "DateEdit6");
    BitBtn4 = ui::button(p, "BitBtn4", QStringLiteral("查询"));
    in->addWidget(new QLabel(QStringLiteral("统计内容："), p));
    in->addWidget(ComboBox1);
    in->addSpacing(12);
    in->addWidget(new QLabel(QStringLiteral("查询日期："), p));
    in->addWidget(DateEdit5);
    in->addWidget(new QLabel(QStringLiteral("至"), p));
    in->addWidget(DateEdit6);
    in->addWidget(BitBtn4);
    in->addStretch(1);
    DBChart1 = ui::make<ui::BarChart>(p, "DBChart1");
    DBChart1->setTitle(QStringLiteral("客户流量分析"));
    v->addWidget(DBChart1, 1);
    resize(900, 580);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    // Return in a name box runs the same query as the button of its tab.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { BitBtn2Click(); });
    connect(Edit4, &QLineEdit::returnPressed, this, [this] { BitBtn3Click(); });
    // textEdited reports typing but not setText(), so the correction in Edit3KeyPress() does not
    // call itself again.
    connect(Edit3, &QLineEdit::textEdited, this, [this] { Edit3KeyPress(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

void ThylfForm::prepare() {
    // Today is read once, so the boxes and the first query agree even if midnight passes in
    // between.
    const QDate today = core::today();
    // Opened on 17 May the ranges run from 1 to 17 May; on the first of a month both ends are the
    // same day.
    const QDate first(today.year(), today.month(), 1);
    for (ui::DateEdit* d : {DateEdit1, DateEdit3, DateEdit5}) d->setDate(first);
    for (ui::DateEdit* d : {DateEdit2, DateEdit4, DateEdit6}) d->setDate(today);
    for (QLineEdit* e : {Edit1, Edit2, Edit4}) e->clear();
    Edit3->setText(QStringLiteral("0"));
    ComboBox1->setCurrentIndex(0);
    DBChart1->clear();
    // The first two tabs can be printed before their query button is pressed, so their ranges are
    // set here, as the text the date boxes show.
    m_detailFrom = m_summaryFrom = DateEdit1->text();
    m_detailTo = m_summaryTo = DateEdit2->text();
    m_absentDays = 0;
    ui::runHandler(
        [&] {
            // The empty last argument stands where BitBtn1Click() passes the name box: the opening
            // list is not narrowed to a member.
            statistics::openVisitDetail(m_dm, first, today, {});
            statistics::clearVisitSummaries(m_dm);
        },
        [&] {
            m_dm.ADODS_hylfhz.reopen();
            m_dm.ADODS_hyzjlf.reopen();
        });
    layoutGrids();
    PageControl1->setCurrentIndex(0);
}

// Widths go by column position, so a change to the columns of one of these datasets needs the
// matching change here. The callers run this after opening or refilling a list, whether or not
// that succeeded.
void ThylfForm::layoutGrids() {
    for (ui::DBGrid* g : {DBGrid1, DBGrid2, DBGrid3}) g->centreTitles();
    DBGrid1->setWidths({160, 160, 160, 210});
    DBGrid2->setWidths({160, 160, 160, 210});
    DBGrid3->setWidths({90, 90, 90, 150, 90, 90, 90});
}

void ThylfForm::BitBtn1Click() {
    QDate from, to;
    // A date that cannot be read ends the click before anything is queried, so the list and its
    // printout range stay as they were. The second box is not looked at when the first one fails.
    if (!ui::readDate(DateEdit1, &from) || !ui::readDate(DateEdit2, &to)) return;
    // The range is taken over only after success; a failed query must not put new dates on the
    // printout.
    if (ui::runHandler([&] { statistics::openVisitDetail(m_dm, from, to, Edit1->text()); })) {
        m_detailFrom = DateEdit1->text();
        m_detailTo = DateEdit2->text();
    }
    layoutGrids();
}

void ThylfForm::BitBtn2Click() {
    QDate from, to;
    if (!ui::readDate(DateEdit3, &from) || !ui::readDate(DateEdit4, &to)) return;
    // The range is stored inside the handler, after buildVisitSummary(): if that throws, both
    // assignments are skipped and the printout keeps the former range.
    const bool ok = ui::runHandler(
        [&] {
            // Being a local of the lambda, it is destroyed at the closing brace and also when the
            // build throws.
            const ui::WaitCursor wait;
            statistics::buildVisitSummary(m_dm, from, to, Edit2->text());
            m_summaryFrom = DateEdit3->text();
            m_summaryTo = DateEdit4->text();
        },
        [&] { m_dm.ADODS_hylfhz.reopen(); });
    Q_UNUSED(ok);
    layoutGrids();
}

void ThylfForm::BitBtn3Click() {
    // An emptied day count is written back as 0, so the box shows the number the query really
    // uses.
    if (Edit3->text().trimmed().isEmpty()) Edit3->setText(QStringLiteral("0"));
    const int days = Edit3->text().toInt();
    ui::runHandler(
        [&] {
            const ui::WaitCursor wait;
            // Today is read at the click, not kept from prepare(), so a dialog left open overnight
            // counts from the new day.
            statistics::buildAbsentMembers(m_dm, core::today(), days, Edit4->text());
            // Kept for the printout; the box may be edited again before printing.
            m_absentDays = days;
        },
        [&] { m_dm.ADODS_hyzjlf.reopen(); });
    layoutGrids();
}

void ThylfForm::BitBtn4Click() {
    QDate from, to;
    if (!ui::readDate(DateEdit5, &from) || !ui::readDate(DateEdit6, &to)) return;
    // currentIndex() is -1 when nothing is selected; max() turns that into 0, the first content,
    // so no negative value reaches the enum.
    const auto content = static_cast<statistics::FlowContent>(std::max(0, ComboBox1->currentIndex()));
    ui::runHandler(
        [&] {
            const ui::WaitCursor wait;
            statistics::buildFlow(m_dm, content, from, to);
            m_flowFrom = DateEdit5->text();
            m_flowTo = DateEdit6->text();
            showFlow();
        },
        [&] {
            // The bars are drawn after the reopen, so that they come from the rows the dataset
            // then holds.
            m_dm.ADODS_tjfx.reopen();
            showFlow();
        });
}

void ThylfForm::showFlow() {
    const db::Dataset& ds = m_dm.ADODS_tjfx;
    QStringList labels;
    std::vector<double> values;
    for (int i = 0; i < ds.recordCount(); ++i) {
        labels << ds.valueAt(i, QStringLiteral("统计时间")).toString();
        values.push_back(ds.valueAt(i, QStringLiteral("客流量")).toDouble());
    }
    DBChart1->setBars(labels, values);
}

void ThylfForm::Edit3KeyPress() {
    QString digits;
    for (QChar c : Edit3->text())
        if (c.isDigit()) digits += c;
    // Text such as 12a3 would come out as 123. It is written back only when something was dropped,
    // because setText() moves the cursor to the end and would disturb typing in the middle.
    if (digits != Edit3->text()) Edit3->setText(digits);
}

// Prints what the tab holds without querying again; the heading comes from the stored criteria,
// not from the boxes.
void ThylfForm::SpeedButton1Click() {
    const int tab = PageControl1->currentIndex();
    // The flow tab has no report layout: the chart prints itself, so it leaves before the dataset
    // reports.
    if (tab == 3) {
        DBChart1->printPreview(QStringLiteral("统计日期：") + m_flowFrom + QStringLiteral("至") + m_flowTo);
        return;
    }
    ui::runHandler([&] {
        if (tab == 0)
            reports::preview(reports::layouts::ThylfmxreportForm(), m_dm.ADOQ_hylfmx,
                             reports::periodLabels(QStringLiteral("ThylfmxreportForm"), m_detailFrom, m_detailTo));
        else if (tab == 1)
            reports::preview(reports::layouts::ThylfhzreportForm(), m_dm.ADODS_hylfhz,
                             reports::periodLabels(QStringLiteral("ThylfhzreportForm"), m_summaryFrom, m_summaryTo));
        else
            reports::preview(reports::layouts::ThyzjlfreportForm(), m_dm.ADODS_hyzjlf,
                             reports::criteriaLabels(reports::recentVisitCriteria(m_absentDays)));
    });
}

void ThylfForm::SpeedButton2Click() {
    switch (PageControl1->currentIndex()) {
    case 0: statistics::exportGrid(*DBGrid1, m_dm.ADOQ_hylfmx, QStringLiteral("会员来访明细.xlsx")); break;
    case 1: statistics::exportGrid(*DBGrid2, m_dm.ADODS_hylfhz, QStringLiteral("会员来访汇总.xlsx")); break;
    case 2: statistics::exportGrid(*DBGrid3, m_dm.ADODS_hyzjlf, QStringLiteral("会员最近来访.xlsx")); break;
    // The chart has no grid to export, so its two columns are collected from the dataset here. The
    // column names given to rows are repeated in the list for exportRows(); change them in both
    // places.
    default: {
        const db::Dataset& ds = m_dm.ADODS_tjfx;
        reports::TableRows rows({QStringLiteral("统计时间"), QStringLiteral("客流量")});
        for (int i = 0; i < ds.recordCount(); ++i)
            rows.add({ds.valueAt(i, QStringLiteral("统计时间")), ds.valueAt(i, QStringLiteral("客流量"))});
        statistics::exportRows(rows,
                               {{QStringLiteral("统计时间"), QStringLiteral("统计时间")},
                                {QStringLiteral("客流量"), QStringLiteral("客流量"), reports::FieldKind::Number}},
                               QStringLiteral("客户流量分析.xlsx"));
    }
    }
}

// reject() ends in done(), so leaving by this button closes the datasets too.
void ThylfForm::SpeedButton3Click() { reject(); }

// accept() and reject() both arrive here, Escape and the window's close button included. The
// datasets belong to the data module and outlive the dialog, so filters are dropped and the
// datasets closed before the base class hides the window.
void ThylfForm::done(int r) {
    for (db::Dataset* ds : {&m_dm.ADOQ_hylfmx, &m_dm.ADODS_hylfhz, &m_dm.ADODS_hyzjlf, &m_dm.ADODS_tjfx}) {
        ds->clearFilter();
        ds->close();
    }
    DBChart1->clear();
    QDialog::done(r);
}
