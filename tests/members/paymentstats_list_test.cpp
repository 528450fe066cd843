/*
 * Checks the payment list and the printouts made from it against a small fixed ledger: first the
 * query, then the window's totals, date check and CSV export, and last the history printed for one
 * member at the front desk. Query results are read back from the shared dataset ADOQ_hycz.
 * Printouts are caught by a handler on the preview dialog that copies the page model into the
 * fixture, so it must be registered before the click that prints. Expected sums follow from the
 * seeded amounts.
 */
#include "db/datamodule.h"
#include "members/paymentstats.h"
#include "members/thyczform.h"
#include "reports/tvornpreview.h"
#include "tests/members/payment_fixture.h"
#include "tests/support/fixture.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"

#include <QFile>
#include <QLineEdit>

namespace {

class PaymentStats : public paymenttest::ClubOn<testsupport::DataTest> {
protected:
    // The last two numbers are amount and bonus. For the range 9 to 10 May, the rows at 23:59:59
    // on the 8th and 00:00:00 on the 11th lie just outside, those at 00:00:00 on the 9th and
    // 23:59:30 on the 10th just inside. The quote and the star are there to upset a filter that
    // reads them as syntax.
    PaymentStats() {
        addPayment(QStringLiteral("2024-05-08 23:59:59"), QStringLiteral("A1"), QStringLiteral("张三"), 1, 0);
        addPayment(QStringLiteral("2024-05-09 00:00:00"), QStringLiteral("A1"), QStringLiteral("张三"), 100, 20);
        addPayment(QStringLiteral("2024-05-09 12:00:00"), QStringLiteral("B2"), QStringLiteral("O'Brien"), 50, 5);
        addPayment(QStringLiteral("2024-05-10 08:00:00"), QStringLiteral("C3*"), QStringLiteral("李张"), 30.5, 0);
        addPayment(QStringLiteral("2024-05-10 23:59:30"), QStringLiteral("D4"), QStringLiteral("王五"), 270, 0,
                   QStringLiteral("交费等级：季卡"));
        addPayment(QStringLiteral("2024-05-11 00:00:00"), QStringLiteral("A1"), QStringLiteral("张三"), 2, 0);
    }

    // Keeps the dataset's order, so comparing the result checks the sorting as well as the
    // selection.
    QStringList listed() {
        QStringList cards;
        db::Dataset& ds = dm().ADOQ_hycz;
        for (int i = 0; i < ds.recordCount(); ++i) cards << ds.valueAt(i, QStringLiteral("会员卡号")).toString();
        return cards;
    }

    // The next preview's page model.
    void expectPreview() {
        // The model is copied out while the dialog exists; the tests look at it after the print
        // call has returned.
        modals.on(QStringLiteral("TVornPreview"), [this](QDialog& d) {
            pages = static_cast<reports::TVornPreview&>(d).pages();
            return 0;
        });
    }
    QString summed(const QString& field) const {
        for (const reports::TextItem& t : pages.pages.back().texts)
            if (t.band == reports::BandKind::Summary && t.name == field) return t.text;
        return QStringLiteral("<none>");
    }

    reports::PageModel pages;
};

} // namespace

TEST_F(PaymentStats, WholeDaysNewestFirstAndTheTextTakenLiterally) {
    // Blanks around the text do not count: "  " lists all of the period, and " o'brien" finds
    // O'Brien whatever the letter case. The expected cards run from the latest payment to the
    // earliest, D4 at 23:59:30 on the 10th coming first.
    struct Case {
        QDate from, to;
        QString text;
        QStringList cards;
    } cases[] = {
        {{2024, 5, 9}, {2024, 5, 10}, "", {"D4", "C3*", "B2", "A1"}},
        {{2024, 5, 10}, {2024, 5, 10}, "  ", {"D4", "C3*"}},
        {{2024, 5, 11}, {2024, 5, 11}, "", {"A1"}},
        {{2024, 5, 9}, {2024, 5, 10}, "张", {"C3*", "A1"}},        // in the name, anywhere
        {{2024, 5, 9}, {2024, 5, 10}, " o'brien", {"B2"}},        // a quote is a character
        {{2024, 5, 9}, {2024, 5, 10}, "*", {"C3*"}},              // so is the star
        {{2024, 5, 9}, {2024, 5, 10}, "' or '1'='1", {}},
        {{2024, 5, 12}, {2024, 5, 31}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.from.toString() + QLatin1Char(' ') + c.text).toStdString());
        members::loadPayments(dm(), c.from, c.to, c.text);
        EXPECT_EQ(listed(), c.cards);
    }
}

TEST_F(PaymentStats, TheReportTotalsTheFilteredRowsOnly) {
    ThyczForm w(dm());
    w.prepare();
    // Opening the window sets the period to the fixture's today, 10 May, so just the two payments
    // of that day are listed.
    EXPECT_EQ(w.DateEdit1->date(), QDate(2024, 5, 10));
    EXPECT_EQ(listed(), (QStringList{"D4", "C3*"}));

    // Only the start moves; the end stays on 10 May. That brings in A1's payment of the 8th and
    // still leaves out the one of the 11th.
    w.DateEdit1->setDate({2024, 5, 1});
    w.Edit1->setText(QStringLiteral("张"));
    w.BitBtn1Click();
    ASSERT_EQ(listed(), (QStringList{"C3*", "A1", "A1"}));
    expectPreview();
    w.SpeedButton1Click();
    ASSERT_EQ(pages.pageCount(), 1);
    const QStringList texts = pages.texts(1);
    EXPECT_TRUE(texts.contains(QStringLiteral("会员充值统计")));
    EXPECT_TRUE(texts.contains(QStringLiteral("统计日期：2024-05-01至2024-05-10")));
    EXPECT_TRUE(texts.contains(QStringLiteral("打印时间：2024-05-10 10:00:00")));
    EXPECT_TRUE(texts.contains(QStringLiteral("金额合计：")));
    EXPECT_EQ(summed(QStringLiteral("充值金额")), QStringLiteral("131.50")); // 30.5 + 100 + 1, not the others
    EXPECT_EQ(summed(QStringLiteral("优惠金额")), QStringLiteral("20.00"));
    EXPECT_FALSE(texts.contains(QStringLiteral("王五")));

    // An empty period still prints, with zero totals.
    w.DateEdit1->setDate({2024, 6, 1});
    w.DateEdit2->setDate({2024, 6, 2});
    w.BitBtn1Click();
    expectPreview();
    w.SpeedButton1Click();
    EXPECT_EQ(summed(QStringLiteral("充值金额")), QStringLiteral("0.00"));

    // Leaving drops the text filter and closes the list.
    w.SpeedButton3Click();
    EXPECT_FALSE(dm().ADOQ_hycz.isOpen());
    EXPECT_FALSE(dm().ADOQ_hycz.filtered());
}

TEST_F(PaymentStats, ABadDateStopsTheQueryWithItsMessage) {
    ThyczForm w(dm());
    w.prepare();
    // setText can put something in the box that is no date, here month 13 and day 45. The message
    // has to quote it as typed.
    w.DateEdit2->setText(QStringLiteral("2024-13-45"));
    EXPECT_FALSE(w.loadList());
    EXPECT_EQ(prompts.lastText(), QStringLiteral("“2024-13-45”不是有效的日期！"));
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Error);
}

TEST_F(PaymentStats, ExportWritesTheGridsColumnsAndFilteredRows) {
    ThyczForm w(dm());
    w.prepare();
    w.DateEdit1->setDate({2024, 5, 9});
    w.Edit1->setText(QStringLiteral("'"));
    w.BitBtn1Click();
    const QString file = folder.path() + QStringLiteral("/交费.csv");
    // The answer is queued first because the click asks for the file name.
    choosers.answer(file);
    w.SpeedButton4Click();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The byte order mark would otherwise stick to the first heading, and the line end after the
    // last row would count as an empty line. What remains is the heading and O'Brien's row.
    const QStringList lines = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("充值日期,会员卡号,会员姓名,充值金额,优惠金额,充值说明,操作员,备注"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2024-05-09 12:00:00,B2,O'Brien,50.00,5.00,会员交费")))
        << lines[1].toStdString();
}

TEST_F(PaymentStats, TheFrontDeskHistoryPrintsTheTabsRowsWithTheMember) {
    struct Case {
        QString card, name;
        QString header, amount, bonus;
        int rows;
    } cases[] = {
        {"A1", "张三", "会员姓名：A1  张三", "103.00", "20.00", 3},
        {"", "", "会员姓名：  ", "0.00", "0.00", 0}, // no member loaded: the tab is on a card nobody has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        // The history is printed from the tab's rows, so its dataset is opened on the card first.
        // No date range applies: A1 gets 1 + 100 + 2 = 103.00.
        dm().reopen(dm().ADOQ_hyczjl,
                    {{QStringLiteral("hykh"), c.card.isEmpty() ? QStringLiteral("XXXYYYZZZ") : c.card}});
        expectPreview();
        members::printPaymentHistory(dm(), c.card, c.name);
        const QStringList texts = pages.texts(1);
        EXPECT_EQ(pages.name, QStringLiteral("ThyczjlreportForm"));
        EXPECT_TRUE(texts.contains(QStringLiteral("会员充值记录")));
        EXPECT_TRUE(texts.contains(c.header));
        EXPECT_TRUE(texts.contains(QStringLiteral("打印时间：2024-05-10 10:00:00")));
        EXPECT_EQ(summed(QStringLiteral("充值金额")), c.amount);
        EXPECT_EQ(summed(QStringLiteral("优惠金额")), c.bonus);
        EXPECT_EQ(pages.pages.back().rowCount, c.rows);
    }
}
