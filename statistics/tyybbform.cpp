/*
 * Reports the business of a day, a month or a chosen range as three lists and a summary sheet over
 * the same period. BitBtn1Click() turns the radio choice into a period, reopens the three datasets
 * with it, computes the figures and fills the sheet, keeping the period text and the figures for
 * printing and export. The sheet's value labels sit in m_sheet under their names, and these names
 * tie the row table, the shown texts and the exported figures together. prepare() sets the
 * starting state, and done() closes the datasets.
 */
#include "statistics/tyybbform.h"

#include "core/clock.h"
#include "db/datamodule.h"
#include "reports/layouts.h"
#include "reports/tvornpreview.h"
#include "statistics/statisticsview.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/formlayout.h"
#include "ui/handler.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The summary sheet's rows: a heading and its caption-value pairs.
struct SheetPair {
    const char* caption;
    // The value label's object name, which is also the key of its text in showSheet() and of its
    // figure in the export.
    const char* label;
};
struct SheetRow {
    const char* heading;
    std::vector<SheetPair> pairs;
};
// Built on the first call and then shared by the constructor and the export, so screen and
// workbook keep the same rows in the same order. A pair added here also needs its label name in
// the texts and figures the statistics functions return, or its value stays empty.
const std::vector<SheetRow>& sheetRows() {
    static const std::vector<SheetRow> rows = {
        {"会员交费情况",
         {{"开户收费：", "Label20"}, {"续会籍收费：", "Label21"}, {"储值卡交费：", "Label36"}, {"储值优惠：", "Label37"}}},
        {"会员消费情况",
         {{"储值卡消费：", "Label22"}, {"现金消费：", "Label23"}, {"信用卡消费：", "Label24"}, {"消费合计：", "Label25"}}},
        {"购买私教情况", {{"购买数量：", "Label26"}, {"赠送数量：", "Label27"}, {"金额合计：", "Label28"}}},
        {"衣柜出租情况", {{"租金合计：", "Label38"}, {"押金合计：", "Label39"}, {"金额合计：", "Label40"}}},
        {"综合财务情况", {{"现金收入：", "Label29"}}},
    };
    return rows;
}

QFrame* rule(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

TyybbForm::TyybbForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TyybbForm"));
    setWindowTitle(QStringLiteral("营业报表"));
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    DateEdit1 = ui::make<ui::DateEdit>(this, "DateEdit1");
    DateEdit2 = ui::make<ui::DateEdit>(this, "DateEdit2");
    DateEdit1->setFixedWidth(110);
    DateEdit2->setFixedWidth(110);
    RadioButton1 = ui::make<QRadioButton>(this, "RadioButton1");
    RadioButton1->setText(QStringLiteral("当天营业"));
    RadioButton2 = ui::make<QRadioButton>(this, "RadioButton2");
    RadioButton2->setText(QStringLiteral("当月营业"));
    RadioButton3 = ui::make<QRadioButton>(this, "RadioButton3");
    RadioButton3->setText(QStringLiteral("自定义查询"));
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("统计"));
    top->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    top->addWidget(DateEdit1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(DateEdit2);
    top->addSpacing(16);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) top->addWidget(r);
    top->addSpacing(16);
    top->addWidget(BitBtn1);
    top->addStretch(1);
    outer->addLayout(top);

    auto* tools = new QHBoxLayout;
    SpeedButton1 = statistics::toolButton(this, "SpeedButton1", QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView);
    SpeedButton2 = statistics::toolButton(this, "SpeedButton2", QStringLiteral("导出"), QStyle::SP_DialogSaveButton);
    SpeedButton3 = statistics::toolButton(this, "SpeedButton3", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3}) tools->addWidget(b);
    tools->addStretch(1);
    outer->addLayout(tools);

    PageControl1 = ui::make<QTabWidget>(this, "PageControl1");
    // The grids are tab pages themselves, so printing and export can tell the tab by comparing
    // currentWidget() with them, independent of the tab order.
    DBGrid1 = ui::make<ui::DBGrid>(PageControl1, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADOQ_hycz);
    DBGrid1->setMoneyColumn(QStringLiteral("充值金额"));
    DBGrid1->setMoneyColumn(QStringLiteral("优惠金额"));
    DBGrid2 = ui::make<ui::DBGrid>(PageControl1, "DBGrid2");
    DBGrid2->setRowSelect(true);
    DBGrid2->setDataset(&m_dm.ADOQ_hyxfqk);
    DBGrid2->setMoneyColumn(QStringLiteral("消费总额"));
    DBGrid3 = ui::make<ui::DBGrid>(PageControl1, "DBGrid3");
    DBGrid3->setRowSelect(true);
    DBGrid3->setDataset(&m_dm.ADOQ_gmsjqk);
    DBGrid3->setMoneyColumn(QStringLiteral("单价"));
    DBGrid3->setMoneyColumn(QStringLiteral("总金额"));
    DBGrid3->setDateColumn(QStringLiteral("购买日期"));

    TabSheet4 = ui::make<QWidget>(PageControl1, "TabSheet4");
    auto* sheet = new QGridLayout(TabSheet4);
    sheet->setHorizontalSpacing(10);
    sheet->setVerticalSpacing(12);
    // Makes a value label and files it in m_sheet, through which showSheet() fills it and
    // sheetTexts() reads it back. Names must be unique: a second insert under the same name would
    // replace the first label, which would then no longer be updated.
    const auto value = [this](const char* name) {
        auto* l = ui::make<QLabel>(TabSheet4, name);
        l->setMinimumWidth(110);
        l->setStyleSheet(QStringLiteral("color: #0000a0;"));
        m_sheet.insert(QString::fromLatin1(name), l);
        return l;
    };
    int row = 0;
    sheet->addWidget(new QLabel(QStringLiteral("查询日期："), TabSheet4), row, 1, Qt::AlignRight);
    sheet->addWidget(value("Label19"), row, 2, 1, 6);
    // The line spans nine columns: one for the heading and two for each of at most four pairs, 1 +
    // 4 * 2 = 9.
    sheet->addWidget(rule(TabSheet4), ++row, 0, 1, 9);
    for (const SheetRow& r : sheetRows()) {
        ++row;
        auto* heading = new QLabel(QString::fromUtf8(r.heading), TabSheet4);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        sheet->addWidget(heading, row, 0);
        // Column 0 holds the heading, so captions fall in odd columns with their values to the
        // right: the third pair of a row stands in columns 5 and 6.
        int column = 1;
        for (const SheetPair& p : r.pairs) {
            sheet->addWidget(new QLabel(QString::fromUtf8(p.caption), TabSheet4), row, column, Qt::AlignRight);
            sheet->addWidget(value(p.label), row, column + 1);
            column += 2;
        }
        sheet->addWidget(rule(TabSheet4), ++row, 0, 1, 9);
    }
    auto* note = new QLabel(QStringLiteral("现金收入是指该时间段内收入现金的合计，包括开户收费+续会籍收费+储值卡充值+现金消费+"
                                           "购买私教+衣柜租金+衣柜押金"),
                            TabSheet4);
    note->setWordWrap(true);
    sheet->addWidget(note, ++row, 0, 1, 9);
    // The stretch goes to an empty row below the note and to the unused column 9, so spare room
    // gathers at the bottom and right instead of pulling the figures apart.
    sheet->setRowStretch(row + 1, 1);
    sheet->setColumnStretch(9, 1);

    PageControl1->addTab(DBGrid1, QStringLiteral("会员充值情况"));
    PageControl1->addTab(DBGrid2, QStringLiteral("会员消费情况"));
    PageControl1->addTab(DBGrid3, QStringLiteral("购买私教情况"));
    PageControl1->addTab(TabSheet4, QStringLiteral("综合情况"));
    outer->addWidget(PageControl1, 1);
    resize(900, 560);

    // clicked comes from the user and not from setChecked(), which is why prepare() calls
    // RadioButtonClick() itself after choosing a button.
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        connect(r, &QRadioButton::clicked, this, [this] { RadioButtonClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

// Today is also the answer when no button is checked, so a query has a period in that case too.
statistics::BusinessPeriod TyybbForm::choice() const {
    if (RadioButton2->isChecked()) return statistics::BusinessPeriod::ThisMonth;
    if (RadioButton3->isChecked()) return statistics::BusinessPeriod::Custom;
    return statistics::BusinessPeriod::Today;
}

void TyybbForm::prepare() {
    const QDate today = core::today();
    RadioButton1->setChecked(true);
    DateEdit1->setDate(today);
    DateEdit2->setDate(today);
    RadioButtonClick();
    // Nothing has been queried yet, so printouts and export must not name the period of an earlier
    // opening.
    m_queriedPeriod.clear();
    showSheet(statistics::sheetPlaceholders());
    ui::runHandler([&] {
        // A range that ends before it begins: the lists open empty.
        const QVariantMap none{{QStringLiteral("rq1"), QStringLiteral("2010-01-02 00:00:00")},
                               {QStringLiteral("rq2"), QStringLiteral("2010-01-01 00:00:00")}};
        for (db::Dataset* ds : {&m_dm.ADOQ_hycz, &m_dm.ADOQ_hyxfqk, &m_dm.ADOQ_gmsjqk}) {
            // A filter left on the dataset would narrow the lists of this opening too.
            ds->clearFilter();
            m_dm.reopen(*ds, none);
        }
    });
    layoutGrids();
    PageControl1->setCurrentWidget(TabSheet4);
}

// The boxes are open for a custom range only. For the other two choices they keep their dates, but
// BitBtn1Click() does not read them.
void TyybbForm::RadioButtonClick() {
    const bool custom = RadioButton3->isChecked();
    DateEdit1->setEnabled(custom);
    DateEdit2->setEnabled(custom);
}

void TyybbForm::layoutGrids() {
    for (ui::DBGrid* g : {DBGrid1, DBGrid2, DBGrid3}) g->centreTitles();
    DBGrid1->setWidths({120, 70, 70, 70, 70, 120, 70, 120});
    DBGrid1->hideColumn(QStringLiteral("编号")); // the row's key
    DBGrid2->setWidths({120, 80, 80, 80, 80, 100, 170});
    DBGrid3->hideColumn(0);
    // Column 0 is hidden, so the ten widths cover columns 1 to 10.
    DBGrid3->setWidthsFrom(1, {70, 70, 70, 70, 60, 60, 60, 60, 120, 70});
}

void TyybbForm::showSheet(const QHash<QString, QString>& texts) {
    // Walks the labels, not the texts: a label without an entry is set to an empty string, so no
    // figure of an earlier period stays beside new ones.
    for (auto it = m_sheet.cbegin(); it != m_sheet.cend(); ++it) it.value()->setText(texts.value(it.key()));
}

// Reads the labels back, so the printed sheet has exactly the texts on screen, the placeholders
// from prepare() included.
QHash<QString, QString> TyybbForm::sheetTexts() const {
    QHash<QString, QString> t;
    for (auto it = m_sheet.cbegin(); it != m_sheet.cend(); ++it) t.insert(it.key(), it.value()->text());
    return t;
}

void TyybbForm::BitBtn1Click() {
    // Both ends start as today and are replaced by the boxes for a custom range alone; an
    // unreadable date there ends the click before any query.
    QDate from = core::today(), to = from;
    if (choice() == statistics::BusinessPeriod::Custom &&
        (!ui::readDate(DateEdit1, &from) || !ui::readDate(DateEdit2, &to)))
        return;
    const statistics::QueriedPeriod period = statistics::businessPeriod(choice(), core::today(), from, to);
    ui::runHandler([&] {
        // The names rq1 and rq2 are the parameters of all three list queries, the same ones
        // prepare() fills.
        const QVariantMap p{{QStringLiteral("rq1"), period.range.from}, {QStringLiteral("rq2"), period.range.to}};
        for (db::Dataset* ds : {&m_dm.ADOQ_hycz, &m_dm.ADOQ_hyxfqk, &m_dm.ADOQ_gmsjqk}) m_dm.reopen(*ds, p);
        // The figures are computed before anything is stored. If a query or this call throws, the
        // period text, m_figures and the sheet all stay as they were and still belong together.
        const statistics::BusinessFigures f = statistics::businessFigures(m_dm, period.range);
        m_queriedPeriod = period.text;
        m_figures = f;
        showSheet(statistics::sheetTexts(period.text, f));
    });
    layoutGrids();
}

void TyybbForm::SpeedButton1Click() {
    ui::runHandler([&] {
        QWidget* tab = PageControl1->currentWidget();
        if (tab == TabSheet4) {
            // The sheet has no rows, so no dataset is passed; its content travels entirely in the
            // labels.
            reports::preview(reports::layouts::TzhqkreportForm(), nullptr,
                             statistics::sheetReportLabels(sheetTexts(), core::now()));
            return;
        }
        // The lists print the period they were filled for.
        const reports::Labels labels = reports::criteriaLabels(QStringLiteral("统计日期：") + m_queriedPeriod);
        if (tab == DBGrid1) reports::preview(reports::layouts::ThyczreportForm(), m_dm.ADOQ_hycz, labels);
        else if (tab == DBGrid2) reports::preview(reports::layouts::ThyxfqkreportForm(), m_dm.ADOQ_hyxfqk, labels);
        else reports::preview(reports::layouts::TgmsjqkreportForm(), m_dm.ADOQ_gmsjqk, labels);
    });
}

void TyybbForm::SpeedButton2Click() {
    QWidget* tab = PageControl1->currentWidget();
    if (tab == DBGrid1) statistics::exportGrid(*DBGrid1, m_dm.ADOQ_hycz, QStringLiteral("会员充值情况.xlsx"));
    else if (tab == DBGrid2) statistics::exportGrid(*DBGrid2, m_dm.ADOQ_hyxfqk, QStringLiteral("会员消费情况.xlsx"));
    else if (tab == DBGrid3) statistics::exportGrid(*DBGrid3, m_dm.ADOQ_gmsjqk, QStringLiteral("购买私教情况.xlsx"));
    else {
        // The sheet row by row: the caption, then the value as a number, money and counts
        // in columns of their own so that each keeps its format.
        reports::TableRows rows({QStringLiteral("项目"), QStringLiteral("金额"), QStringLiteral("次数")});
        // The period takes the first row, written into the caption column with both value columns
        // left empty.
        rows.add({QStringLiteral("查询日期：") + m_queriedPeriod, QVariant(), QVariant()});
        // When m_figures holds nothing the hash is empty, and the rows go out with their captions
        // but without values.
        const QHash<QString, QVariant> figures =
            m_figures ? statistics::sheetFigures(*m_figures) : QHash<QString, QVariant>();
        for (const SheetRow& r : sheetRows())
            for (const SheetPair& p : r.pairs) {
                const QVariant v = figures.value(QString::fromLatin1(p.label));
                // The stored type decides the column: a long long is a count and goes to 次数,
                // anything else goes to 金额. A count held as a plain int would land among the
                // money. A missing figure is an invalid QVariant and leaves both cells empty.
                const bool count = v.userType() == QMetaType::LongLong;
                // The heading is needed to tell rows apart, since 金额合计 occurs under two headings.
                // chopped(1) drops the full-width colon, a single QChar, so the first pair reads
                // 会员交费情况 开户收费.
                rows.add({QString::fromUtf8(r.heading) + QStringLiteral(" ") + QString::fromUtf8(p.caption).chopped(1),
                          count ? QVariant() : v, count ? v : QVariant()});
            }
        statistics::exportRows(rows, {{QStringLiteral("项目"), QStringLiteral("项目")},
                                      {QStringLiteral("金额"), QStringLiteral("金额"), reports::FieldKind::Money},
                                      {QStringLiteral("次数"), QStringLiteral("次数"), reports::FieldKind::Number}},
                               QStringLiteral("营业综合情况.xlsx"));
    }
}

void TyybbForm::SpeedButton3Click() { reject(); }

// Reached from accept() and reject(), so also from Escape and the close button. The datasets live
// on in the data module; they are left unfiltered and closed before the base class ends the
// dialog.
void TyybbForm::done(int r) {
    for (db::Dataset* ds : {&m_dm.ADOQ_hycz, &m_dm.ADOQ_hyxfqk, &m_dm.ADOQ_gmsjqk}) {
        ds->clearFilter();
        ds->close();
    }
    QDialog::done(r);
}
