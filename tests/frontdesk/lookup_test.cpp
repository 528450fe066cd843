/*
 * Checks how a member is read from the database and turned into the panel's texts, without opening
 * a window. The tests write rows with the club helpers, call lookupMember for a given day and
 * compare what hintText and panelTexts make of the result. The day is an argument, so the date
 * limits can be tested at their edges: a day on which a text appears next to one on which it does
 * not. The warning periods come from the settings row that the fixture's constructor fills.
 */
#include "core/clock.h"
#include "frontdesk/cardlookup.h"
#include "tests/frontdesk/club.h"
#include "tests/support/rulesfixture.h"

using members::lookupMember;

namespace {
// The value of panel label n (25 … 43) for the member.
QString label(const members::Member& m, int n) { return frontdesk::panelTexts(m, QDate(2024, 5, 10))[static_cast<size_t>(n - 25)]; }
} // namespace

namespace {
// Passed in `cols` to overwrite addMember's default opening date with null.
QVariant none() { return QVariant(); }
// label() above writes the same date out in full, so the two have to change together.
const QDate kToday(2024, 5, 10); // the fixture's Friday
} // namespace

class LookupTest : public testsupport::RulesTest {
protected:
    // GoogleTest builds the fixture anew for each test, so all of them start from 7 days' warning
    // for the card, 3 for the locker and 3 for the birthday.
    LookupTest() { club::setReminderDays(conn(), 7, 3, 3); }
};

TEST_F(LookupTest, HintSlotAndLockerTexts) {
    club::addType(conn(), {QStringLiteral("普通卡")});
    club::addType(conn(), {QStringLiteral("早卡"), 0, 0, 0, 1, QStringLiteral("08:00"), QStringLiteral("12:00"), {}});
    club::addType(conn(), {QStringLiteral("一三五"), 0, 0, 0, 2, {}, {}, QStringLiteral("1010100")});
    // Kind 5 comes with both times filled in, so the empty slot text expected below shows that the
    // kind decides and not the presence of times.
    club::addType(conn(), {QStringLiteral("怪卡"), 0, 0, 0, 5, QStringLiteral("08:00"), QStringLiteral("09:00"), {}});

    // With 7 days' warning an expiry on 05-17 is announced and one on 05-18 is not; on 05-10
    // itself the card already counts as expired. An unopened card that is also near its expiry
    // gets both sentences, the opening one first.
    struct Case {
        const char* what;
        QString type;
        QVariantMap cols;
        QString hint;
        QString slot;
    } cases[] = {
        {"never opened", QStringLiteral("普通卡"), {{QStringLiteral("开卡日期"), none()}},
         QStringLiteral("该会员还未开卡，首次登记时间为开卡时间。"), {}},
        {"never opened, expiry near",
         QStringLiteral("普通卡"),
         {{QStringLiteral("开卡日期"), none()}, {QStringLiteral("到期日期"), kToday.addDays(3)}},
         QStringLiteral("该会员还未开卡，首次登记时间为开卡时间。该会员快要到期，请即时续费。"),
         {}},
        {"expired on the day", QStringLiteral("普通卡"), {{QStringLiteral("到期日期"), kToday}},
         QStringLiteral("该会员已经到期，请续费。"), {}},
        {"seven days before", QStringLiteral("普通卡"), {{QStringLiteral("到期日期"), kToday.addDays(7)}},
         QStringLiteral("该会员快要到期，请即时续费。"), {}},
        {"eight days before", QStringLiteral("普通卡"), {{QStringLiteral("到期日期"), kToday.addDays(8)}}, {}, {}},
        {"daily window", QStringLiteral("早卡"), {}, {}, QStringLiteral("08:00至12:00")},
        {"weekdays", QStringLiteral("一三五"), {}, {}, QStringLiteral("一三五")},
        {"unknown kind", QStringLiteral("怪卡"), {}, {}, {}},
        {"type gone", QStringLiteral("没有的卡"), {}, {}, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The rows of earlier cases stay in the database, so every case gets a card number of its
        // own: C1, C2 and so on.
        const QString card = QStringLiteral("C%1").arg(++n);
        club::addMember(conn(), card, QStringLiteral("会员"), c.type, c.cols);
        const auto r = members::lookupMember(dm(), card, kToday);
        // Stops before *r is read from an empty result. It also holds for the last case: a member
        // whose card type has no row is still found.
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(frontdesk::hintText(*r, kToday), c.hint) << c.what;
        EXPECT_EQ(label(*r, 35), c.slot) << c.what;
    }
}

// A leave runs from its start day up to its end day: the member is back on the end day.
TEST_F(LookupTest, LeaveTodayIsTheFirstRowRunningTodayEndDayExcluded) {
    // The default type is 月卡, the one both members below are given.
    club::addType(conn(), {});
    club::addMember(conn(), QStringLiteral("L1"), QStringLiteral("请假者"), QStringLiteral("月卡"));
    club::addLeave(conn(), QStringLiteral("L1"), QDate(2024, 4, 1), QDate(2024, 4, 9));   // over
    club::addLeave(conn(), QStringLiteral("L1"), QDate(2024, 5, 8), QDate(2024, 5, 10));  // ends today: over
    club::addLeave(conn(), QStringLiteral("L1"), QDate(2024, 5, 10), QDate(2024, 5, 10)); // 0 days: never runs
    // This leave and the next both cover 05-10. The hint must name this one, which comes first by
    // insertion and by start day.
    club::addLeave(conn(), QStringLiteral("L1"), QDate(2024, 5, 1), QDate(2024, 5, 20));
    club::addLeave(conn(), QStringLiteral("L1"), QDate(2024, 5, 9), QDate(2024, 5, 11));
    const auto r = members::lookupMember(dm(), QStringLiteral("L1"), kToday);
    ASSERT_TRUE(r);
    EXPECT_EQ(frontdesk::hintText(*r, kToday), QStringLiteral("该会员今天请假，请假日期为2024-05-01至2024-05-20。"));

    // A second member, so that the leave ending today is judged alone and not hidden behind one
    // that is still running.
    club::addMember(conn(), QStringLiteral("L2"), QStringLiteral("归来者"), QStringLiteral("月卡"));
    club::addLeave(conn(), QStringLiteral("L2"), QDate(2024, 5, 1), QDate(2024, 5, 10));
    const auto back = members::lookupMember(dm(), QStringLiteral("L2"), kToday);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->leaveToday);
    EXPECT_EQ(frontdesk::hintText(*back, kToday), QString());
    // Same row, asked for 05-09: the last day on which this leave still counts.
    const auto dayBefore = members::lookupMember(dm(), QStringLiteral("L2"), kToday.addDays(-1));
    ASSERT_TRUE(dayBefore && dayBefore->leaveToday);
}

TEST_F(LookupTest, LockerExpiryAndItsHint) {
    club::addType(conn(), {});
    struct Case {
        // With 3 days' warning the hint is there for 05-13 and gone for 05-14, while the date
        // itself is shown in both cases.
        QDate end;
        QString state;
        QString label;
        QString hint;
    } cases[] = {
        {kToday, QStringLiteral("租用"), QStringLiteral("2024-05-10"), QStringLiteral("该衣柜已经到期，请续租。")},
        {kToday.addDays(3), QStringLiteral("租用"), QStringLiteral("2024-05-13"),
         QStringLiteral("该衣柜快要到期，请即时续租。")},
        {kToday.addDays(4), QStringLiteral("租用"), QStringLiteral("2024-05-14"), {}},
        {kToday, QStringLiteral("退柜"), {}, {}}, // a returned locker is not the member's any more
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString card = QStringLiteral("K%1").arg(++n);
        // The member's locker number must equal the one in the rental row below. The card is open
        // and has no expiry date or leave, so a hint can come from the locker alone.
        club::addMember(conn(), card, QStringLiteral("柜"), QStringLiteral("月卡"),
                        {{QStringLiteral("衣柜编号"), QStringLiteral("G%1").arg(n)}});
        club::addRental(conn(), card, QStringLiteral("G%1").arg(n), c.end, c.state);
        const auto r = members::lookupMember(dm(), card, kToday);
        ASSERT_TRUE(r);
        EXPECT_EQ(label(*r, 40), c.label) << n;
        EXPECT_EQ(frontdesk::hintText(*r, kToday), c.hint) << n;
    }
}

TEST_F(LookupTest, ValueTextsAndLastVisit) {
    club::addType(conn(), {});
    club::addMember(conn(), QStringLiteral("V1"), QStringLiteral("王五"), QStringLiteral("月卡"),
                    {{QStringLiteral("刷卡次数"), 12},
                     {QStringLiteral("卡内余额"), 35.5},
                     {QStringLiteral("会员积分"), 120.0},
                     {QStringLiteral("有效次数"), 3},
                     {QStringLiteral("到期日期"), QDate(2024, 12, 31)},
                     {QStringLiteral("健身教练"), QStringLiteral("李教练")},
                     {QStringLiteral("移动电话"), QStringLiteral("13900000000")}});
    // The latest visit is inserted second of three, so taking either the first or the last row
    // would give the wrong time.
    club::addVisit(conn(), QStringLiteral("V1"), QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    club::addVisit(conn(), QStringLiteral("V1"), QDateTime(QDate(2024, 5, 9), QTime(18, 30, 5)));
    club::addVisit(conn(), QStringLiteral("V1"), QDateTime(QDate(2024, 5, 3), QTime(7, 0)));
    const auto r = members::lookupMember(dm(), QStringLiteral("V1"), kToday);
    ASSERT_TRUE(r);
    // The count is the stored 刷卡次数, not the number of visit rows, of which there are three.
    EXPECT_EQ(r->visits, 12);
    EXPECT_EQ(r->remaining, 3);
    EXPECT_EQ(r->balance, core::Money::fromCents(3550));
    EXPECT_EQ(r->expires, QDate(2024, 12, 31));
    EXPECT_EQ(r->lastVisit, QDateTime(QDate(2024, 5, 9), QTime(18, 30, 5)));
    const std::vector<QString> texts = frontdesk::panelTexts(*r, kToday);
    // Nineteen texts in the order of labels 25 to 43, so the text of label n is at index n - 25.
    // The empty ones have to stay in the list, or the later texts would move to the wrong label.
    // The last, the hint, is empty because the expiry is months away.
    const std::vector<QString> expected{QStringLiteral("V1"),       QStringLiteral("王五"), QStringLiteral("月卡"),
                                        QStringLiteral("可用"),     QStringLiteral("12次"), QStringLiteral("35.50元"),
                                        QStringLiteral("120分"),    QStringLiteral("3次"),  QStringLiteral("2024-01-02"),
                                        QStringLiteral("2024-12-31"), QString(),           QStringLiteral("2024-05-09 18:30:05"),
                                        QStringLiteral("李教练"),   QString(),              QString(),
                                        QString(),                  QStringLiteral("13900000000"), QString(),
                                        QString()};
    EXPECT_EQ(texts, expected);

    // Card numbers are compared exactly.
    EXPECT_FALSE(members::lookupMember(dm(), QStringLiteral("v1"), kToday));
}
