/*
 * Checks reports from their rows to the finished PDF. A layout, its rows and optional labels go
 * through layoutPages(), which returns pages of positioned texts and frames in millimetres; the
 * tests compare these first. Most of them then pass the same model to writePdf() and read the file
 * back, because fitting text to its box and the searchable text layer show only there. The rows
 * come mainly from in-memory TableRows; one test takes them from a filtered dataset and also opens
 * the preview.
 */
#include "reports/layouts.h"
#include "reports/reportengine.h"
#include "reports/tvornpreview.h"
#include "tests/reports/pdftools.h"
#include "tests/support/fixture.h"

#include "db/filter.h"

#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

using namespace reports;
using reportstest::pdfInfo;
using reportstest::pdfText;

namespace {

// Keeps the order in which the page holds its texts, so comparing the result with a list checks
// the order within a band as well as the content.
QStringList textsOf(const PageItems& p, BandKind band) {
    QStringList out;
    for (const TextItem& t : p.texts)
        if (t.band == band) out << t.text;
    return out;
}

// Taking the expected header from the layout itself keeps the header checks valid when a column is
// renamed or moved.
QStringList captions(const ReportLayout& l) {
    QStringList out;
    for (const Column& c : l.columns)
        out << c.caption;
    return out;
}

// Goods rows for the stock report: 商品编号 G001..., 库存量 0.1 each, 销售总数 2 each.
TableRows stockRows(int n) {
    TableRows rows({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                    QStringLiteral("库存量"), QStringLiteral("销售总数"), QStringLiteral("预售单价"),
                    QStringLiteral("备注")});
    // The number is padded to three digits, so row 7 is G007 and row 100 is G100. The 0.1 has no
    // exact binary form: adding it a hundred times in plain doubles gives slightly less than 10,
    // which is what the sum check relies on.
    for (int i = 1; i <= n; ++i)
        rows.add({QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("矿泉水%1").arg(i),
                  QStringLiteral("瓶"), 0.1, 2, 2.5, QString()});
    return rows;
}

} // namespace

TEST(ReportEngine, LongReportBreaksPagesRepeatsHeaderAndSumsOnTheLastPage) {
    const ReportLayout l = layouts::TkccxreportForm();
    const TableRows rows = stockRows(100);
    const PageModel m = layoutPages(l, &rows);

    ASSERT_EQ(m.pageCount(), 3);
    // The row that the coming page must start with. Each page has to begin where the one before it
    // stopped, so reaching exactly 100 at the end proves that no row was lost or printed twice.
    int next = 0;
    for (int p = 0; p < m.pageCount(); ++p) {
        const PageItems& page = m.pages[static_cast<size_t>(p)];
        EXPECT_EQ(textsOf(page, BandKind::Header), captions(l)) << "page " << p + 1;
        EXPECT_EQ(page.firstRow, next) << "page " << p + 1;
        next += page.rowCount;
        // Nothing runs past the bottom margin, and a page breaks only when the next
        // line would not fit.
        double lowest = 0;
        for (const QRectF& f : page.frames)
            lowest = std::max(lowest, f.bottom());
        // An A4 sheet is 297 mm high and the bottom margin is 10 mm, so frames may reach 287 mm;
        // the 1e-6 absorbs rounding in the conversion from pixels.
        EXPECT_LE(lowest, 297.0 - 10.0 + 1e-6) << "page " << p + 1;
        // The last page is left out because it ends when the rows run out, not when it is full. On
        // the others one more line of 25 px would have to pass 287 mm.
        if (p + 1 < m.pageCount()) {
            EXPECT_GT(lowest + pxToMm(25), 287.0) << "page " << p + 1;
        }
        // Later pages start with the column header at the top margin.
        if (p > 0) {
            EXPECT_NEAR(page.frames.front().top(), 10.0, 1e-6) << "page " << p + 1;
        }
        // The title only on the first page.
        EXPECT_EQ(textsOf(page, BandKind::Title).contains(QStringLiteral("库存查询报表")), p == 0);
    }
    EXPECT_EQ(next, 100);
    // A subtotal on either of the first two pages would show up here as a non-empty summary band.
    EXPECT_TRUE(textsOf(m.pages[0], BandKind::Summary).isEmpty());
    EXPECT_TRUE(textsOf(m.pages[1], BandKind::Summary).isEmpty());
    // 100 x 0.1 adds up to exactly 10; the sums run over all rows, not per page.
    EXPECT_EQ(textsOf(m.pages[2], BandKind::Summary),
              (QStringList{QStringLiteral("合计："), QStringLiteral("10"), QStringLiteral("200")}));

    // The table starts at the left margin of 15 mm.
    EXPECT_NEAR(m.pages[0].frames.front().left(), 15.0, 1e-6);

    // The folder is deleted when dir goes out of scope, so everything read from the PDF has to be
    // read within the test.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("kccx.pdf"));
    writePdf(m, pdf);
    const reportstest::PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 3);
    // A PDF measures its pages in points of about 0.35 mm, so the size read back can differ a
    // little from 210 x 297.
    EXPECT_NEAR(info.widthMm, 210, 0.5);
    EXPECT_NEAR(info.heightMm, 297, 0.5);
    const QString page2 = pdfText(pdf, 2);
    EXPECT_TRUE(page2.contains(QStringLiteral("商品编号"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("销售总数")));
    EXPECT_FALSE(page2.contains(QStringLiteral("库存查询报表")));
    const QString page3 = pdfText(pdf, 3);
    // G100 is the last row, so it must share the third page with the sums.
    EXPECT_TRUE(page3.contains(QStringLiteral("G100")));
    EXPECT_TRUE(page3.contains(QStringLiteral("合计：")));
    EXPECT_TRUE(page3.contains(QStringLiteral("200")));

    // On the printed sheets themselves: every word inside the margins, the table's left
    // edge at 15 mm on every page, and page 2 opening with the header at the top margin.
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(testing::Message() << "page " << p);
        const QList<reportstest::PdfWord> words = reportstest::pdfWords(pdf, p);
        ASSERT_FALSE(words.isEmpty());
        // Starts from the first word's box and grows to the rectangle around all words, so the
        // four comparisons below cover the whole sheet. The ASSERT above makes front() valid.
        QRectF ink = words.front().mm;
        for (const reportstest::PdfWord& w : words)
            ink = ink.united(w.mm);
        EXPECT_NEAR(ink.left(), 15.0 + pxToMm(2), 0.3); // the margin plus the cell's inset
        EXPECT_LE(ink.right(), 210.0 - 15.0);
        EXPECT_GE(ink.top(), 10.0);
        EXPECT_LE(ink.bottom(), 297.0 - 10.0);
        if (p == 2) {
            EXPECT_EQ(words.front().text, QStringLiteral("商品编号"));
            // The header frame starts at 10 mm and its text stands about 8 px lower inside it; the
            // tolerance of 1 mm leaves room for how the font's box is measured.
            EXPECT_NEAR(words.front().mm.top(), 10.0 + pxToMm(8), 1.0);
        }
    }
}

TEST(ReportEngine, EmptyReportPrintsTitleCriteriaHeadersAndZeroSums) {
    const ReportLayout l = layouts::ThyczreportForm();
    // The table names a field but has no rows, and it lacks 优惠金额, the layout's second summed
    // column. Both sums must still print as 0.00.
    const TableRows none({QStringLiteral("充值金额")});
    const Labels labels{{QStringLiteral("QRLabel2"), QStringLiteral("统计日期：2024-05-01至2024-05-10")},
                        {QStringLiteral("QRLabel3"), QStringLiteral("打印时间：2024-05-10 10:00:00")}};
    const PageModel m = layoutPages(l, &none, labels);

    // No rows still means one page, not zero, so the printout shows that the period was empty.
    ASSERT_EQ(m.pageCount(), 1);
    EXPECT_EQ(textsOf(m.pages[0], BandKind::Title),
              (QStringList{QStringLiteral("会员充值统计"), labels.value(QStringLiteral("QRLabel2")),
                           labels.value(QStringLiteral("QRLabel3"))}));
    EXPECT_EQ(textsOf(m.pages[0], BandKind::Header), captions(l));
    EXPECT_TRUE(textsOf(m.pages[0], BandKind::Detail).isEmpty());
    EXPECT_EQ(textsOf(m.pages[0], BandKind::Summary),
              (QStringList{QStringLiteral("金额合计："), QStringLiteral("0.00"), QStringLiteral("0.00")}));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
    writePdf(m, pdf);
    const QString text = pdfText(pdf, 1);
    for (const QString& s :
         {QStringLiteral("会员充值统计"), QStringLiteral("统计日期：2024-05-01至2024-05-10"),
          QStringLiteral("打印时间：2024-05-10 10:00:00"), QStringLiteral("充值说明"),
          QStringLiteral("金额合计："), QStringLiteral("0.00")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

TEST(ReportEngine, SalesReceiptOfFiveLinesIsOnePageNinetyEightMillimetresLong) {
    // The layout is told the number of lines up front because the length of the paper depends on
    // it: 5 x 6 mm + 68 mm = 98 mm.
    const ReportLayout l = layouts::TjzdreportForm(5);
    TableRows basket({QStringLiteral("商品名称"), QStringLiteral("数量"), QStringLiteral("总金额")});
    for (int i = 1; i <= 5; ++i)
        basket.add({QStringLiteral("运动饮料%1").arg(i), 2, 7.5});
    const Labels labels{{QStringLiteral("QRLabel1"), QStringLiteral("阳光健身俱乐部")},
                        {QStringLiteral("QRLabel4"), QStringLiteral("2024-05-10 10:00")},
                        {QStringLiteral("QRLabel5"), QStringLiteral("超级用户（收费单）")},
                        {QStringLiteral("QRLabel7"), QStringLiteral("张三/A001")},
                        {QStringLiteral("QRLabel12"), QStringLiteral("62.50元")},
                        {QStringLiteral("QRLabel13"), QStringLiteral("010-1234567")},
                        {QStringLiteral("QRLabel17"), QStringLiteral("中山路1号")}};
    const PageModel m = layoutPages(l, &basket, labels);
    ASSERT_EQ(m.pageCount(), 1);
    EXPECT_EQ(m.pages[0].rowCount, 5);
    EXPECT_TRUE(m.pages[0].frames.empty()); // no cell rectangles on a receipt
    // Five lines of 2 pieces and 7.5 each give 10 and 37.50. The quantity prints without decimals
    // and the amount with two. mid(0, 3) leaves out the other texts that the receipt prints in the
    // same band.
    EXPECT_EQ(textsOf(m.pages[0], BandKind::Summary).mid(0, 3),
              (QStringList{QStringLiteral("小计:"), QStringLiteral("10"), QStringLiteral("37.50")}));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    writePdf(m, pdf);
    const reportstest::PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.widthMm, 58, 0.3);
    EXPECT_NEAR(info.heightMm, 98, 0.3);
    const QString text = pdfText(pdf, 1);
    for (const QString& s :
         {QStringLiteral("阳光健身俱乐部"), QStringLiteral("收银时间:"), QStringLiteral("运动饮料5"),
          QStringLiteral("37.50"), QStringLiteral("谢谢光临，欢迎再次惠顾！"), QStringLiteral("中山路1号")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();

    // However long the basket, the receipt is one sheet of 6 mm per line + 68 mm; a line
    // takes less than 6 mm, so nothing spills onto a second sheet.
    const struct {
        int lines;
        // Worked out from the same rule: 68 + 0 x 6 = 68, 68 + 1 x 6 = 74 and 68 + 40 x 6 = 308.
        double lengthMm;
    } rolls[] = {{0, 68}, {1, 74}, {40, 308}};
    for (const auto& c : rolls) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines");
        // Only the name is supplied; a column whose field the rows do not have must not disturb
        // the layout or the page length.
        TableRows many({QStringLiteral("商品名称")});
        for (int i = 0; i < c.lines; ++i)
            many.add({QStringLiteral("毛巾")});
        // The count given to the layout and the number of rows added must agree, since the first
        // sets the paper length and the second fills it.
        const PageModel roll = layoutPages(layouts::TjzdreportForm(c.lines), &many);
        EXPECT_EQ(roll.pageCount(), 1);
        const QString file = dir.filePath(QStringLiteral("roll%1.pdf").arg(c.lines));
        writePdf(roll, file);
        const reportstest::PdfInfo sheet = pdfInfo(file);
        EXPECT_EQ(sheet.pages, 1);
        EXPECT_NEAR(sheet.widthMm, 58, 0.3);
        EXPECT_NEAR(sheet.heightMm, c.lengthMm, 0.3);
    }

    // The payment receipt is a fixed 58 x 80 mm sheet.
    const QString slip = dir.filePath(QStringLiteral("payment.pdf"));
    // This receipt has no table, so it is laid out with a null row source and no labels.
    writePdf(layoutPages(layouts::ThyczdjreportForm(), nullptr), slip);
    const reportstest::PdfInfo sheet = pdfInfo(slip);
    EXPECT_EQ(sheet.pages, 1);
    EXPECT_NEAR(sheet.widthMm, 58, 0.3);
    EXPECT_NEAR(sheet.heightMm, 80, 0.3);
}

// The report walks the dataset as the calling window shows it: filtered, in its order.
class ReportOverDataset : public testsupport::DataTest {};

TEST_F(ReportOverDataset, PrintsOnlyTheVisibleRowsInTheirOrder) {
    // Inserted out of order on purpose: B2 comes before B1, so a report in insertion order would
    // fail the comparison below.
    for (const char* code : {"B2", "A1", "C3", "B1"})
        dm().run(QStringLiteral(
                     "insert into [商品信息] ([商品编号],[商品名称],[单位],[预设进价],[预售单价],[数量]) "
                     "values(:c,:n,'个',1,2.5,3)"),
                 {{QStringLiteral("c"), QString::fromUtf8(code)},
                  {QStringLiteral("n"), QStringLiteral("商品") + QString::fromUtf8(code)}});
    db::Dataset& ds = dm().ADODS_spxx;
    ds.open();
    // Keeps the codes containing B, which drops A1 and C3. The filter stays set until the end of
    // the test, and the preview further down depends on that.
    ds.setFilter(db::Filter::contains(QStringLiteral("商品编号"), QStringLiteral("B")));

    const DatasetRows rows(ds);
    const PageModel m = layoutPages(layouts::TspxxreportForm(), &rows);
    QStringList codes;
    // A text in the detail band carries the field name of its column, which is how one column is
    // picked out of the page.
    for (const TextItem& t : m.pages[0].texts)
        if (t.band == BandKind::Detail && t.name == QStringLiteral("商品编号")) codes << t.text;
    EXPECT_EQ(codes, (QStringList{QStringLiteral("B1"), QStringLiteral("B2")}));
    EXPECT_EQ(m.pages[0].rowCount, 2);
    QStringList prices;
    for (const TextItem& t : m.pages[0].texts)
        if (t.band == BandKind::Detail && t.name == QStringLiteral("预售单价")) prices << t.text;
    EXPECT_EQ(prices, (QStringList{QStringLiteral("2.50"), QStringLiteral("2.50")}));

    // Previewed over the data module, the report takes the dataset it names as it stands.
    QStringList shown;
    // The cast is made on a reference, so a dialog of another type would throw std::bad_cast
    // instead of yielding null. The texts are copied out because the dialog is not used once the
    // handler has returned.
    modals.on(QStringLiteral("TVornPreview"), [&](QDialog& d) {
        shown = dynamic_cast<TVornPreview&>(d).pages().texts(1);
        return static_cast<int>(QDialog::Rejected);
    });
    // No rows are passed here, just the layout and the data module, so B1 can appear only if the
    // preview finds the dataset itself, and A1 stays away only if the filter is respected.
    preview(layouts::TspxxreportForm(), dm());
    EXPECT_TRUE(shown.contains(QStringLiteral("B1")));
    EXPECT_FALSE(shown.contains(QStringLiteral("A1")));
}

TEST(ReportEngine, ValuesPrintInTheFormOfTheirColumn) {
    // The edge cases are the point of the table: a null prints as nothing rather than 0.00, an
    // amount that rounds to zero loses its minus sign, a whole number drops its decimals, midnight
    // is left off a date and time, and text that is no date is printed unchanged.
    struct Case {
        QVariant value;
        FieldKind kind;
        const char* text;
    } cases[] = {
        {QVariant(), FieldKind::Money, ""},
        {12.5, FieldKind::Money, "12.50"},
        {-0.005, FieldKind::Money, "0.00"},
        {3.0, FieldKind::Number, "3"},
        {0.85, FieldKind::Number, "0.85"},
        {QStringLiteral("2024-05-10 18:30:05"), FieldKind::Date, "2024-05-10"},
        {QStringLiteral("2024-05-10 18:30:05"), FieldKind::DateTime, "2024-05-10 18:30:05"},
        {QStringLiteral("2024-05-10 00:00:00"), FieldKind::DateTime, "2024-05-10"},
        {QStringLiteral("08:00:00"), FieldKind::Text, "08:00:00"},
        {QStringLiteral("不是日期"), FieldKind::Date, "不是日期"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(displayText(c.value, c.kind), QString::fromUtf8(c.text))
            << c.value.toString().toStdString();
}

TEST(ReportEngine, SumsWhoseCaptionsWouldCollideTakeAFurtherLine) {
    // 充值金额 and 优惠金额 stand side by side: the second caption cannot fit left of its
    // column, so it goes on a second line of the summary band, still under its column.
    const ReportLayout l = layouts::ThyczjlreportForm();
    TableRows rows({QStringLiteral("充值金额"), QStringLiteral("优惠金额")});
    // The sums are 1000 + 234.5 = 1234.50 and 100 + 0 = 100.00, which differ from the single
    // values except for the 100, so a missed row shows in the first.
    rows.add({1000.0, 100.0}).add({234.5, 0.0});
    const PageModel m = layoutPages(l, &rows);
    const PageItems& p = m.pages[0];
    // Holds pointers into the texts of m, which stay valid because m is const and outlives them.
    std::vector<const TextItem*> sums;
    for (const TextItem& t : p.texts)
        if (t.band == BandKind::Summary) sums.push_back(&t);
    // The four texts are caption, amount, caption, amount, so 0 and 1 belong to 充值金额 and 2 and 3
    // to 优惠金额. The ASSERT guards the indexing below.
    ASSERT_EQ(sums.size(), 4u);
    EXPECT_EQ(sums[1]->text, QStringLiteral("1234.50"));
    EXPECT_EQ(sums[3]->text, QStringLiteral("100.00"));
    // Asking for more than 1 mm rules out a mere rounding difference between two texts on one
    // line.
    EXPECT_GT(sums[2]->boxMm.top(), sums[0]->boxMm.top() + 1);
    // The column begins 130 + 80 px to the right of the 10 mm margin, and the last 2 px are the
    // inset of a cell's text.
    EXPECT_NEAR(sums[3]->boxMm.left(), 10 + pxToMm(130 + 80 + 2), 1e-6);
    // The summary frame grows to hold both lines.
    EXPECT_GT(p.frames.back().bottom(), sums[3]->boxMm.bottom());
}

TEST(ReportEngine, TooWideNumbersAndLabelsPrintWholeInASmallerSizeFreeTextEndsInAnEllipsis) {
    // 单价 is 65 px wide: a seven-digit price does not fit at 9 pt, nor does a long club
    // name or address on the 45 mm of a payment receipt.
    const ReportLayout sales = layouts::TspxsmxreportForm();
    TableRows rows({QStringLiteral("单价"), QStringLiteral("商品名称")});
    // One row tests both rules: the price must come out whole whatever size it takes, while the
    // product name may be cut.
    rows.add({1234567.89, QStringLiteral("运动功能饮料大瓶装加量版")});
    const Labels receipt{{QStringLiteral("QRLabel1"), QStringLiteral("北京阳光体育健身俱乐部有限公司")},
                         {QStringLiteral("QRLabel10"), QStringLiteral("地址：北京市朝阳区建国路88号现代城A座1201室")}};

    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pdf")), b = dir.filePath(QStringLiteral("b.pdf"));
    writePdf(layoutPages(sales, &rows), a);
    writePdf(layoutPages(layouts::ThyczdjreportForm(), nullptr, receipt), b);
    const QString table = pdfText(a, 1);
    EXPECT_TRUE(table.contains(QStringLiteral("1234567.89"))) << table.toStdString();
    // Looking for the ellipsis and for the absence of 加量版, the last three characters of the name,
    // shows that the end was cut and replaced. A shortened number would be a wrong amount, so the
    // price has no such leeway.
    EXPECT_TRUE(table.contains(QStringLiteral("…"))) << table.toStdString();
    EXPECT_FALSE(table.contains(QStringLiteral("加量版"))) << table.toStdString();
    // Spaces are removed because text read back from a PDF can have them between pieces of one
    // label. The comparison then depends on the characters alone.
    const QString slip = pdfText(b, 1).remove(QLatin1Char(' '));
    EXPECT_TRUE(slip.contains(receipt.value(QStringLiteral("QRLabel1")))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(receipt.value(QStringLiteral("QRLabel10")))) << slip.toStdString();
}

TEST(ReportEngine, ASavedPdfIsSearchedAndCopiedInTheWordsPrinted) {
    // The CJK fonts draw 日 and the radical ⽇ with one glyph; the text layer must name
    // the glyph by the ideograph, or a search for "金额" finds nothing.
    const Labels labels{{QStringLiteral("QRLabel2"), QStringLiteral("统计日期：2024-05-01至2024-05-10")},
                        {QStringLiteral("QRLabel3"), QStringLiteral("打印时间：2024-05-10 10:00:00")}};
    TableRows rows({QStringLiteral("充值日期"), QStringLiteral("会员姓名"), QStringLiteral("充值金额"),
                    QStringLiteral("优惠金额"), QStringLiteral("操作员"), QStringLiteral("备注")});
    // The values bring in characters that have a radical twin, such as 生 and 入, so the test does
    // not rest on the captions alone.
    rows.add({QStringLiteral("2024-05-10 09:30:00"), QStringLiteral("王一"), 598660.0, 12950.0,
              QStringLiteral("超级用户"), QStringLiteral("生日入会，户外")});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("充值.pdf"));
    writePdf(layoutPages(layouts::ThyczreportForm(), &rows, labels), pdf);

    const QString text = pdfText(pdf, 1);
    // These cover a summary caption, a column header, a label and cell values, since a wrong
    // mapping could affect any of them.
    for (const char* word : {"金额合计：", "充值日期", "统计日期：2024-05-01至2024-05-10", "超级用户", "王一",
                             "生日入会，户外"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << "\n" << text.toStdString();
    // The range takes in two Unicode blocks, CJK Radicals Supplement and Kangxi Radicals. The
    // radical ⽇, for example, is U+2F47, while the ideograph 日 is U+65E5 and passes.
    for (QChar c : text)
        EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF)
            << "radical U+" << QString::number(c.unicode(), 16).toStdString() << " in\n" << text.toStdString();
    // The document still opens as a whole PDF of one page.
    EXPECT_EQ(pdfInfo(pdf).pages, 1);
}

TEST(ReportEngine, TwoSumsSideBySideKeepAVisibleGap) {
    // Sums stand under their columns; in narrow neighbouring columns a wide amount used to
    // run up to the next one, "598660.00 12950.00" printing as one run.
    struct Case {
        // One row is built per layout: fields names two neighbouring summed columns from left to
        // right, and values holds one amount for each in the same order.
        ReportLayout layout;
        QStringList fields;
        QVariantList values;
    } cases[] = {
        {layouts::ThyczreportForm(), {QStringLiteral("充值金额"), QStringLiteral("优惠金额")}, {598660.0, 12950.0}},
        {layouts::TygczreportForm(), {QStringLiteral("租金"), QStringLiteral("押金")}, {1234567.89, 45678.0}},
        {layouts::TspcgmxreportForm(), {QStringLiteral("数量"), QStringLiteral("总金额")}, {12345.5, 1234567.89}},
        {layouts::TjzdreportForm(1), {QStringLiteral("数量"), QStringLiteral("总金额")}, {99.5, 9999.99}},
        {layouts::ThjgwyjphreportForm(), {QStringLiteral("人数合计"), QStringLiteral("金额合计")}, {123456789.0, 1.0}},
    };
    QTemporaryDir dir;
    for (Case& c : cases) {
        SCOPED_TRACE(c.layout.name.toStdString());
        TableRows rows(c.fields);
        rows.add(c.values);
        const PageModel m = layoutPages(c.layout, &rows);
        // The smallest gap allowed is half an em of the layout's own font, so it scales with the
        // type size, from the narrow receipt to the full page.
        const double gapMm = pxToMm(emPx(c.layout.font) / 2);
        std::vector<const TextItem*> sums;
        // The sums stand on the last page. Captions belong to the same band, so the test for a
        // leading digit is what separates the amounts from them.
        for (const TextItem& t : m.pages.back().texts)
            if (t.band == BandKind::Summary && c.fields.contains(t.name) && t.text.front().isDigit())
                sums.push_back(&t);
        // With exactly two amounts, index 0 is the left column and index 1 the right one; a
        // negative gap below would mean that they overlap.
        ASSERT_EQ(sums.size(), 2u);
        EXPECT_NEAR(sums[0]->boxMm.top(), sums[1]->boxMm.top(), 1e-6); // one line
        EXPECT_GE(sums[1]->boxMm.left() - sums[0]->boxMm.right(), gapMm - 1e-6);

        // Printed, they are two words apart on the summary's line.
        const QString pdf = dir.filePath(c.layout.name + QStringLiteral(".pdf"));
        writePdf(m, pdf);
        // Left empty until the matching word turns up, so an amount that was split, or fused with
        // its neighbour into one word, is caught by the ASSERT before either box is used.
        std::optional<QRectF> a, b;
        for (const reportstest::PdfWord& w : reportstest::pdfWords(pdf, m.pageCount())) {
            // With a single row the sum equals the value in the detail line, so the same text can
            // stand on the page twice. Words whose centre is more than 1.5 mm above or below the
            // summary line are skipped to avoid measuring the wrong one.
            if (std::abs(w.mm.center().y() - sums[0]->boxMm.center().y()) > 1.5) continue;
            if (w.text == sums[0]->text) a = w.mm;
            if (w.text == sums[1]->text) b = w.mm;
        }
        ASSERT_TRUE(a && b) << sums[0]->text.toStdString() << " / " << sums[1]->text.toStdString();
        // Measured between the printed word boxes, so 0.1 mm is allowed for the difference between
        // a glyph's box and the box in the model.
        EXPECT_GE(b->left() - a->right(), gapMm - 0.1);
    }
}
