// Every report layout: its page model against a golden file (so that a changed layout
// shows in review), and the geometry that keeps printed text readable.
#include "core/clock.h"
#include "core/errors.h"
#include "reports/layouts.h"
#include "reports/reportengine.h"
#include "tests/support/fixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace reports;

namespace {

// The macro is a string literal joined to the path at compile time, so the golden files are read
// and rewritten in the source tree itself.
QString goldenPath(const QString& name) {
    return QStringLiteral(TOLVA_SOURCE_DIR "/tests/reports/golden/") + name + QStringLiteral(".txt");
}

// One row whose values are as wide as the report will meet: large amounts, full moments
// (a till receipt meets smaller amounts than a month's statistics).
TableRows wideRow(const ReportLayout& l) {
    // Paper other than A4 is taken as a receipt roll, which gets amounts like 9999.99 in place of
    // 123456.78.
    const bool receipt = !l.paper.a4;
    QStringList fields;
    QVariantList values;
    for (const Column& c : l.columns) {
        fields << c.field;
        switch (c.kind) {
        case FieldKind::Money:
            values << (receipt ? 9999.99 : 123456.78);
            break;
        case FieldKind::Number:
            values << (receipt ? 99.5 : 12345.5);
            break;
        case FieldKind::Date:
        case FieldKind::DateTime:
            values << QStringLiteral("2024-12-31 23:59:59");
            break;
        case FieldKind::Text:
            // Free text repeats the column's caption, so the cell is filled without depending on
            // real data.
            values << c.caption;
            break;
        }
    }
    TableRows rows(fields);
    rows.add(values);
    return rows;
}

// Boxes that merely touch do not overlap. If a ends at 50 mm and b starts at 50 mm, the test 50 <
// 49.99 is false; the tolerance of 0.01 mm also absorbs rounding in the layout arithmetic.
bool overlaps(const QRectF& a, const QRectF& b) {
    const double e = 0.01;
    return a.left() < b.right() - e && b.left() < a.right() - e && a.top() < b.bottom() - e &&
           b.top() < a.bottom() - e;
}

} // namespace

// With TOLVA_UPDATE_GOLDEN set, the files are rewritten and not compared, so a deliberate layout
// change is recorded by one run with the variable and checked by the next one without it.
TEST(ReportLayouts, PageModelsMatchTheirGoldenFiles) {
    const bool update = qEnvironmentVariableIsSet("TOLVA_UPDATE_GOLDEN");
    const QStringList names = reportNames();
    // Adding or removing a report means changing this number as well.
    ASSERT_EQ(names.size(), 29); // the 28 of the desk and the action log
    for (const QString& name : names) {
        const ReportLayout l = reportLayout(name);
        EXPECT_EQ(l.name, name);
        // A table without fields or rows keeps data out of the golden text, leaving only what the
        // layout itself prints.
        const TableRows none{QStringList()};
        const QString actual = describe(l) + describe(layoutPages(l, &none));
        QFile f(goldenPath(name));
        if (update) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(actual.toUtf8());
            continue;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly))
            << "missing golden file for " << name.toStdString() << " (run with TOLVA_UPDATE_GOLDEN=1)";
        const QStringList want = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        const QStringList got = actual.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i) {
            const QString w = want.value(i), g = got.value(i);
            if (w != g) {
                ADD_FAILURE() << name.toStdString() << " line " << i + 1 << "\n  golden: " << w.toStdString()
                              << "\n  now:    " << g.toStdString();
                // Only the first difference per report is shown, because one inserted line would
                // make those after it differ too.
                break;
            }
        }
    }
    EXPECT_THROW(reportLayout(QStringLiteral("TnosuchreportForm")), core::Error);
}

// Lays out one wide row for each report and checks the resulting boxes: inside the margins, wide
// enough for their text, and clear of one another.
TEST(ReportLayouts, TextStaysInsideItsBoxesAndNothingOverlaps) {
    for (const QString& name : reportNames()) {
        const ReportLayout l = reportLayout(name);
        SCOPED_TRACE(name.toStdString());
        // The table fits between the margins.
        EXPECT_LE(pxToMm(l.tableOffsetPx + l.tableWidthPx()), l.bandWidthMm() + 1e-6);

        const TableRows rows = wideRow(l);
        const PageModel m = layoutPages(l, &rows);
        // One row must fit on a single page, which also lets the checks below look at the first
        // page only.
        ASSERT_EQ(m.pageCount(), 1);
        const PageItems& p = m.pages[0];
        for (size_t i = 0; i < p.texts.size(); ++i) {
            const TextItem& t = p.texts[i];
            // Inside the paper's margins.
            EXPECT_GE(t.boxMm.left(), l.margins.left - 1e-6) << t.text.toStdString();
            EXPECT_LE(t.boxMm.right(), m.paper.widthMm - l.margins.right + 1e-6) << t.text.toStdString();
            EXPECT_LE(t.boxMm.bottom(), m.paper.heightMm - l.margins.bottom + 1e-6) << t.text.toStdString();
            // Captions, sums, numbers and dates are never cut; free text in a cell may be.
            const bool mayClip = t.band == BandKind::Detail && !t.text.isEmpty() && !t.text.front().isDigit();
            // Only detail text that does not start with a digit may be clipped. A cell with
            // 9999.99 or 2024-12-31 is therefore still measured, as are headings and sums outside
            // the detail band.
            if (!mayClip) {
                EXPECT_LE(pxToMm(estimatedWidthPx(t.text, t.font)), t.boxMm.width() + 1e-6)
                    << "\"" << t.text.toStdString() << "\" does not fit its box";
            }
            // Starting at i + 1 compares each pair once and never a box with itself.
            for (size_t j = i + 1; j < p.texts.size(); ++j)
                EXPECT_FALSE(overlaps(t.boxMm, p.texts[j].boxMm))
                    << "\"" << t.text.toStdString() << "\" overlaps \"" << p.texts[j].text.toStdString()
                    << "\"";
        }
    }
}

// A column whose field its dataset does not have prints blank on every row: each layout's
// fields are checked against the columns its dataset really returns.
class LayoutFields : public testsupport::DataTest {};

// Needs the database fixture, since the column names are taken from the opened dataset and not
// from a list kept by hand.
TEST_F(LayoutFields, EveryColumnAndSumNamesAFieldOfItsDataset) {
    for (const QString& name : reportNames()) {
        const ReportLayout l = reportLayout(name);
        // A layout that names no dataset has nothing to compare with.
        if (l.dataset.isEmpty()) continue;
        SCOPED_TRACE(name.toStdString());
        db::Dataset* ds = dm().dataset(l.dataset);
        ASSERT_NE(ds, nullptr) << l.dataset.toStdString();
        ds->reopen();
        const QStringList have = ds->columns();
        for (const Column& c : l.columns)
            EXPECT_TRUE(have.contains(c.field)) << l.dataset.toStdString() << " has no " << c.field.toStdString();
        for (const SummaryItem& s : l.summary)
            EXPECT_TRUE(have.contains(s.field)) << l.dataset.toStdString() << " has no " << s.field.toStdString();
    }
}

// The wording differs between reports: one case has spaces around 至 and says 打印日期 where the others
// say 打印时间, so each is compared in full.
TEST(ReportLayouts, DateRangeCriteriaLinesTakeTheFormOfTheirReport) {
    // The print time is part of the expected label, so the clock has to stand still.
    core::setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(10, 0, 0)));
    struct Case {
        const char* report;
        const char* criteria;
        const char* time;
    } cases[] = {
        {"ThylfmxreportForm", "统计日期：2024-05-01至2024-05-10", "打印时间：2024-05-10 10:00:00"},
        {"ThjgwyjphreportForm", "统计日期：2024-05-01至2024-05-10", "打印时间：2024-05-10 10:00:00"},
        {"TspxsmxreportForm", "查询日期：2024-05-01至2024-05-10", "打印时间：2024-05-10 10:00:00"},
        {"TspcghzreportForm", "查询日期：2024-05-01 至 2024-05-10", "打印日期：2024-05-10 10:00:00"},
    };
    for (const Case& c : cases) {
        const Labels l = periodLabels(QString::fromUtf8(c.report), QStringLiteral("2024-05-01"),
                                      QStringLiteral("2024-05-10"));
        EXPECT_EQ(l.value(QStringLiteral("QRLabel2")), QString::fromUtf8(c.criteria)) << c.report;
        EXPECT_EQ(l.value(QStringLiteral("QRLabel3")), QString::fromUtf8(c.time)) << c.report;
    }
    EXPECT_EQ(criteriaLabels(recentVisitCriteria(30)).value(QStringLiteral("QRLabel2")),
              QStringLiteral("最后一次来访超过30天的会员"));
    // A report name without a period form must throw, not return empty labels.
    EXPECT_THROW(periodLabels(QStringLiteral("TspxxreportForm"), {}, {}), core::Error);
    // A null time replaces the fixed one so that later tests do not see 10:00 on 2024-05-10. The
    // checks above are non-fatal, so a failed one still reaches this line.
    core::setFixedNow(QDateTime());
}
