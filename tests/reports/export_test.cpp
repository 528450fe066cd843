/*
 * Writes small tables to CSV and XLSX files and reads them back, to hold exportRows to what lands
 * on disk. A CSV is compared as whole text after its byte order mark; a workbook is unpacked with
 * the unzip command and its XML parts are searched for fragments. Further tests check how columns
 * get their titles and kinds, and which paths are refused. The workbook tests need unzip
 * installed, because a failed run comes back as an empty string: a positive search then fails, but
 * a check that something is absent would pass.
 */
#include "core/errors.h"
#include "reports/export.h"
#include "reports/layouts.h"
#include "tests/reports/pdftools.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reports;

namespace {

// Shared by the tests that export sample(). The list order is the column order in the file, and
// the kind decides the form: 100.0 is written 100.00 as Money, while 2.5 stays 2.5 as Number.
const std::vector<ExportColumn> kColumns = {
    {QStringLiteral("会员卡号"), QStringLiteral("会员卡号"), FieldKind::Text},
    {QStringLiteral("备注"), QStringLiteral("备注"), FieldKind::Text},
    {QStringLiteral("充值金额"), QStringLiteral("充值金额"), FieldKind::Money},
    {QStringLiteral("数量"), QStringLiteral("数量"), FieldKind::Number},
    {QStringLiteral("充值日期"), QStringLiteral("充值日期"), FieldKind::DateTime},
    {QStringLiteral("到期日期"), QStringLiteral("到期日期"), FieldKind::Date},
};

// Three rows that each exercise different rules: quoting, then rounding, formulas and nulls, then
// a line break, a negative amount and a midnight time. The expected CSV text and serial days below
// depend on these exact values.
TableRows sample() {
    TableRows rows({QStringLiteral("会员卡号"), QStringLiteral("备注"), QStringLiteral("充值金额"),
                    QStringLiteral("数量"), QStringLiteral("充值日期"), QStringLiteral("到期日期")});
    // The remark holds both quotes and a comma, so its CSV cell must be wrapped and its inner
    // quotes doubled. The second moment sits in the Date column and keeps only its day.
    rows.add({QStringLiteral("A001"), QStringLiteral("说\"好\"的,下次"), 100.0, 2.5,
              QStringLiteral("2024-05-10 18:30:05"), QStringLiteral("2025-05-10 00:00:00")});
    // 99.999 must round up to 100.00, and the two null dates must become empty cells.
    rows.add({QStringLiteral("A002"), QStringLiteral("=1+2"), 99.999, 1, QVariant(), QVariant()});
    // A midnight moment in the DateTime column loses its time part and prints as 2024-05-10 alone,
    // unlike the 18:30:05 of the first row.
    rows.add({QStringLiteral("A003"), QStringLiteral("两行\n备注"), -5.5, QVariant(),
              QStringLiteral("2024-05-10 00:00:00"), QStringLiteral("2025-01-01 00:00:00")});
    return rows;
}

} // namespace

// Compares the complete text, so a change in column order, rounding, quoting or line ends fails
// here.
TEST(Export, CsvIsUtf8WithBomQuotedAsNeeded) {
    QTemporaryDir dir;
    // The upper-case extension must still select the CSV writer.
    const QString path = dir.filePath(QStringLiteral("充值.CSV"));
    exportRows(sample(), kColumns, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // The three bytes of the mark are cut off so that the comparison starts at the first heading.
    const QString text = QString::fromUtf8(bytes.mid(3));
    // Records end in CRLF, while the line break inside the quoted remark stays a bare LF. The
    // remark =1+2 gains a leading apostrophe, which keeps a spreadsheet from evaluating it. The
    // two trailing commas of A002 are its null dates.
    EXPECT_EQ(text,
              QStringLiteral("会员卡号,备注,充值金额,数量,充值日期,到期日期\r\n"
                             "A001,\"说\"\"好\"\"的,下次\",100.00,2.5,2024-05-10 18:30:05,2025-05-10\r\n"
                             "A002,'=1+2,100.00,1,,\r\n"
                             "A003,\"两行\n备注\",-5.50,,2024-05-10,2025-01-01\r\n"));
}

TEST(Export, XlsxHoldsMoneyAsNumbersAndDatesAsDates) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("充值.xlsx"));
    exportRows(sample(), kColumns, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An XLSX file is a ZIP archive, and those begin with the letters PK.
    EXPECT_TRUE(f.read(2) == "PK");

    // With -p unzip writes the named part to standard output, which is what run returns.
    const QString sheet = reportstest::run(
        QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    const QString strings = reportstest::run(
        QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml")});
    const QString styles = reportstest::run(QStringLiteral("unzip"),
                                            {QStringLiteral("-p"), path, QStringLiteral("xl/styles.xml")});
    // Stops here if unzip gave nothing; otherwise the search for an absent formula further down
    // would pass on an empty string.
    ASSERT_FALSE(sheet.isEmpty());
    // Money is rounded to the cent and stored as a number; 2024-05-10 18:30:05 is the
    // serial day 45422 and a fraction.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>100</v>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>-5.5</v>")));
    // 18:30:05 is 66605 of the day's 86400 seconds, about 0.7709. The closing tag is left out of
    // the search because more digits follow.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>45422.77")));
    // The whole number comes from the third row, whose recharge moment is midnight and so has no
    // fraction.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>45422</v>")));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"0.00\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"yyyy-mm-dd\"")));
    // Text stays text: a formula-looking remark is a string, never a formula.
    EXPECT_TRUE(strings.contains(QStringLiteral("会员卡号")));
    EXPECT_TRUE(strings.contains(QStringLiteral("=1+2")));
    // A formula would be stored in an f element of the sheet.
    EXPECT_FALSE(sheet.contains(QStringLiteral("<f>")));
}

// Guards values made only of digits. Read as numbers, 00012 would lose its leading zeros.
TEST(Export, CodesAndPhoneNumbersStayTextInBothFormats) {
    const std::vector<ExportColumn> columns = {
        {QStringLiteral("会员卡号"), QStringLiteral("会员卡号"), FieldKind::Text},
        {QStringLiteral("移动电话"), QStringLiteral("移动电话"), FieldKind::Text},
        {QStringLiteral("充值金额"), QStringLiteral("充值金额"), FieldKind::Money},
        {QStringLiteral("数量"), QStringLiteral("数量"), FieldKind::Number},
    };
    TableRows rows({QStringLiteral("会员卡号"), QStringLiteral("移动电话"), QStringLiteral("充值金额"), QStringLiteral("数量")});
    rows.add({QStringLiteral("00012"), QStringLiteral("13800138000"), 2000.0, 130LL});
    // Neither code is purely digits, so both go into the CSV unwrapped. The count of zero must
    // print as 0 and not as an empty cell.
    rows.add({QStringLiteral("A-7"), QStringLiteral("0571-8888"), 0.5, 0LL});
    QTemporaryDir dir;

    const QString csv = dir.filePath(QStringLiteral("a.csv"));
    exportRows(rows, columns, csv);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An all-digit text is written as ="00012", a formula yielding a string, so a spreadsheet
    // keeps the zeros when it opens the CSV.
    EXPECT_EQ(QString::fromUtf8(f.readAll().mid(3)),
              QStringLiteral("会员卡号,移动电话,充值金额,数量\r\n"
                             "=\"00012\",=\"13800138000\",2000.00,130\r\n"
                             "A-7,0571-8888,0.50,0\r\n"));

    // In the workbook the digits are strings and the money and counts numbers.
    const QString xlsx = dir.filePath(QStringLiteral("a.xlsx"));
    exportRows(rows, columns, xlsx);
    const QString sheet = reportstest::run(
        QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    // Row 1 holds the headings, so row 2 is the first data row. The first group captures the cell
    // reference, the second its remaining attributes.
    static const QRegularExpression cell(QStringLiteral("<c r=\"([A-D]2)\"([^>]*)>"));
    QStringList stringCells;
    for (auto it = cell.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        // The attribute t="s" marks a cell whose value is an index into the shared strings.
        if (m.captured(2).contains(QStringLiteral("t=\"s\""))) stringCells << m.captured(1);
    }
    // The exact list proves both sides: A2 and B2 are strings, and C2 and D2 are not.
    EXPECT_EQ(stringCells, (QStringList{QStringLiteral("A2"), QStringLiteral("B2")})) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>2000</v>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>130</v>")));
}

TEST(Export, RefusesOtherFileTypesAndUnwritablePlaces) {
    QTemporaryDir dir;
    // The folder is writable here, so only the extension can be the reason for the error.
    EXPECT_THROW(exportRows(sample(), kColumns, dir.filePath(QStringLiteral("a.txt"))), core::Error);
    // The two formats are tried separately, since each must report a file it cannot create as
    // core::Error.
    EXPECT_THROW(exportRows(sample(), kColumns, QStringLiteral("/nonexistent/folder/a.csv")), core::Error);
    EXPECT_THROW(exportRows(sample(), kColumns, QStringLiteral("/nonexistent/folder/a.xlsx")), core::Error);
}

// The heading of an exported column comes from the report's caption, which can differ from the
// field: field 教练 is exported as 教练姓名.
TEST(Export, AReportsColumnsExportUnderTheirCaptions) {
    const std::vector<ExportColumn> c = exportColumnsOf(layouts::TsjxfreportForm());
    // Must hold before the entries are indexed.
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[4].field, QStringLiteral("教练"));
    EXPECT_EQ(c[4].title, QStringLiteral("教练姓名"));
    EXPECT_EQ(c[5].title, QStringLiteral("备注"));
    EXPECT_EQ(c[3].kind, FieldKind::Number);
}

// Looks kinds up by column name alone. A name that the lookup does not know, such as 人数合计, comes
// back as Text.
TEST(Export, ColumnsTakeTheKindTheTablesGiveTheirName) {
    const std::pair<const char*, FieldKind> cases[] = {
        {"充值金额", FieldKind::Money},  {"登记时间", FieldKind::DateTime}, {"刷卡次数", FieldKind::Number},
        {"兑换积分", FieldKind::Number}, {"会员卡号", FieldKind::Text},     {"提醒类型", FieldKind::Text},
        {"人数合计", FieldKind::Text},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(fieldKindOf(QString::fromUtf8(name)), kind) << name;

    // A count under a title the tables do not know still goes to the sheet as a number.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("count.xlsx"));
    TableRows rows({QStringLiteral("人数合计"), QStringLiteral("会员卡号")});
    rows.add({7LL, QStringLiteral("0012")});
    // The kinds are left out, so the columns carry the default one. The integer 7 must still be
    // stored as a number and the string 0012 as a string, which means the value's own type counts
    // too.
    exportRows(rows, {{QStringLiteral("人数合计"), QStringLiteral("人数合计")}, {QStringLiteral("会员卡号"), QStringLiteral("会员卡号")}}, path);
    const QString sheet = reportstest::run(
        QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>7</v>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("t=\"s\""))); // the card number stays a string
}

namespace {

// Gives one XML part of a workbook, by default its first sheet, or an empty string when unzip
// fails.
QString sheetXml(const QString& path, const char* part = "xl/worksheets/sheet1.xml") {
    return reportstest::run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromUtf8(part)});
}

// The widths the sheet gives its columns, first to last.
QList<double> columnWidths(const QString& sheet) {
    QList<double> out;
    // Relies on min, max and width standing first and in this order in the col element.
    static const QRegularExpression col(QStringLiteral("<col min=\"(\\d+)\" max=\"(\\d+)\" width=\"([\\d.]+)\""));
    for (auto it = col.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        // One col element can cover several columns: min 2, max 4 and width 10 add 10 three times.
        // After this the list index is the zero-based column number.
        for (int c = m.captured(1).toInt(); c <= m.captured(2).toInt(); ++c)
            out << m.captured(3).toDouble();
    }
    return out;
}

} // namespace

TEST(Export, XlsxColumnsFitTheirContentTheHeaderStaysAndTheSheetPrintsAcrossOnePage) {
    const std::vector<ExportColumn> columns = {
        {QStringLiteral("会员卡号"), QStringLiteral("会员卡号"), FieldKind::Text},
        {QStringLiteral("充值说明"), QStringLiteral("充值说明"), FieldKind::Text},
        {QStringLiteral("充值金额"), QStringLiteral("充值金额"), FieldKind::Money},
        {QStringLiteral("充值日期"), QStringLiteral("充值日期"), FieldKind::DateTime},
        {QStringLiteral("备注"), QStringLiteral("备注"), FieldKind::Text},
        {QStringLiteral("数量"), QStringLiteral("数量"), FieldKind::Number},
    };
    TableRows rows({QStringLiteral("会员卡号"), QStringLiteral("充值说明"), QStringLiteral("充值金额"),
                    QStringLiteral("充值日期"), QStringLiteral("备注"), QStringLiteral("数量")});
    // Sets the widest value of most columns: eight full-width characters count 16, 123456.50 has 9
    // characters and the full moment 19. The remark of 200 ideographs would need 400.
    rows.add({QStringLiteral("A1"), QStringLiteral("交费等级：半年卡"), 123456.5, QStringLiteral("2024-05-10 18:30:05"),
              QString(200, QChar(0x5907)), 1});
    // The twenty-digit card number sets the minimum of 20 for column 0.
    rows.add({QStringLiteral("62220212345678901234"), QStringLiteral("续会籍"), 5.0, QVariant(), QStringLiteral("短"), 2});
    QTemporaryDir dir;
    const QString wide = dir.filePath(QStringLiteral("wide.xlsx"));
    exportRows(rows, columns, wide);
    const QString sheet = sheetXml(wide);

    const QList<double> w = columnWidths(sheet);
    ASSERT_EQ(w.size(), 6) << sheet.toStdString();
    // Each column at least as wide as its longest value, CJK characters counting two.
    const struct {
        // Column 4 is missing because its width is capped and checked separately. Column 5 needs 4
        // for its two-character heading, since its values are single digits.
        int column;
        double atLeast;
    } fits[] = {{0, 20}, {1, 16}, {2, 9}, {3, 19}, {5, 4}};
    for (const auto& f : fits)
        EXPECT_GE(w[f.column], f.atLeast) << "column " << f.column;
    EXPECT_LE(w[4], 60); // a long remark is capped, not 400 wide
    EXPECT_GE(w[4], 30);
    EXPECT_LT(w[5], 12); // a narrow column stays narrow

    // The header row is frozen and printed on every page; the sheet prints one page wide,
    // turned to landscape when it is wider than an upright page.
    EXPECT_TRUE(sheet.contains(QStringLiteral("state=\"frozen\""))) << sheet.toStdString();
    // One row is split off above the scrolling part, which is the header.
    EXPECT_TRUE(sheet.contains(QStringLiteral("ySplit=\"1\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("fitToPage=\"1\"")));
    // A height of 0 leaves the number of pages downwards open, so only the width is forced onto
    // one page.
    EXPECT_TRUE(sheet.contains(QStringLiteral("fitToHeight=\"0\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("paperSize=\"9\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("orientation=\"landscape\"")));
    // Repeated header rows are a defined name of the workbook, so they are looked for in
    // workbook.xml and not in the sheet.
    EXPECT_TRUE(sheetXml(wide, "xl/workbook.xml").contains(QStringLiteral("_xlnm.Print_Titles")));

    // Two short columns fit an upright page.
    const QString narrow = dir.filePath(QStringLiteral("narrow.xlsx"));
    // The same rows are exported with only two of their six fields; the column list alone picks
    // what is written.
    exportRows(rows, {columns[0], columns[5]}, narrow);
    const QString upright = sheetXml(narrow);
    EXPECT_TRUE(upright.contains(QStringLiteral("fitToPage=\"1\"")));
    EXPECT_FALSE(upright.contains(QStringLiteral("orientation=\"landscape\""))) << upright.toStdString();
}
