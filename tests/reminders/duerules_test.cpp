// The one due rule of the front desk and the daily list built over the whole club with it.
#include "core/clock.h"
#include "frontdesk/cardlookup.h"
#include "frontdesk/duereminders.h"
#include "lockers/catalogue.h"
#include "lockers/rental.h"
#include "reminders/dailyreminders.h"
#include "reminders/eventreminders.h"
#include "tests/frontdesk/club.h"
#include "tests/support/rulesfixture.h"

#include <algorithm>

namespace {

// when is the stored text, whose form depends on type: a full date and time for 0, a time alone
// for 1, day and time for 2, month-day and time for 3.
struct EventCase {
    const char* what;
    int type;
    const char* when;
    QDate today;
    bool due;
};

// birthday is the stored month-day text, and lead is how many days ahead of today it may be
// announced.
struct BirthdayCase {
    const char* what;
    const char* birthday;
    QDate today;
    int lead;
    bool due;
};

} // namespace

TEST(DueRule, EventReminders) {
    // A day the month does not have is skipped, not moved: day 31 is not due on 30 April, nor a
    // yearly 02-29 on 28 February 2025. A one-off goes by its date alone, so both 00:00:00 and
    // 23:59:59 of today are due. Unreadable texts and unknown types are simply not due.
    const EventCase cases[] = {
        {"monthly day 05 on the 5th", 2, "05 08:00:00", {2024, 6, 5}, true},
        {"monthly day 05 on the 6th", 2, "05 08:00:00", {2024, 6, 6}, false},
        {"monthly day 31 in a 30-day month", 2, "31 08:00:00", {2024, 4, 30}, false},
        {"monthly day 31 on the 31st", 2, "31 08:00:00", {2024, 5, 31}, true},
        {"yearly 12-25 on 25 December", 3, "12-25 09:00:00", {2025, 12, 25}, true},
        {"yearly 12-25 on 24 December", 3, "12-25 09:00:00", {2025, 12, 24}, false},
        {"yearly 02-29 in a leap year", 3, "02-29 09:00:00", {2024, 2, 29}, true},
        {"yearly 02-29 outside leap years", 3, "02-29 09:00:00", {2025, 2, 28}, false},
        {"yearly text of no date", 3, "13-45 09:00:00", {2024, 5, 10}, false},
        {"yearly garbage", 3, "x", {2024, 5, 10}, false},
        {"one-off at 23:59:59 today", 0, "2024-05-10 23:59:59", {2024, 5, 10}, true},
        {"one-off at 00:00:00 tomorrow", 0, "2024-05-11 00:00:00", {2024, 5, 10}, false},
        {"one-off at 00:00:00 today", 0, "2024-05-10 00:00:00", {2024, 5, 10}, true},
        {"daily", 1, "07:00:00", {2024, 5, 10}, true},
        {"unknown kind", 7, "07:00:00", {2024, 5, 10}, false},
    };
    for (const EventCase& c : cases)
        EXPECT_EQ(frontdesk::eventDueToday(c.type, QString::fromUtf8(c.when), c.today), c.due) << c.what;
}

TEST(DueRule, Birthdays) {
    // Both ends of the window count: from 05-10 with lead 3 it runs to 05-13, so 05-14 is out. It
    // does not run over the year's end: 01-02 is three days after 30 December, yet not due with
    // lead 10. Unlike a yearly event, a birthday on 02-29 falls on 28 February outside leap years.
    // 00-00 is never due, even with a lead of 400.
    const BirthdayCase cases[] = {
        {"today, lead 0", "05-10", {2024, 5, 10}, 0, true},
        {"yesterday, lead 0", "05-09", {2024, 5, 10}, 0, false},
        {"in three days, lead 3", "05-13", {2024, 5, 10}, 3, true},
        {"in four days, lead 3", "05-14", {2024, 5, 10}, 3, false},
        {"early January, late December", "01-02", {2024, 12, 30}, 10, false},
        {"none entered", "00-00", {2024, 5, 10}, 400, false},
        {"29 February on the 28th outside leap years", "02-29", {2025, 2, 28}, 0, true},
        {"29 February not on 1 March outside leap years", "02-29", {2025, 3, 1}, 0, false},
        {"29 February in a leap year on the 28th", "02-29", {2024, 2, 28}, 0, false},
        {"29 February in a leap year on the day", "02-29", {2024, 2, 29}, 0, true},
        {"a text of no date", "02-30", {2024, 2, 28}, 5, false},
        {"a text of another form", "5-12", {2024, 5, 10}, 5, false},
    };
    for (const BirthdayCase& c : cases)
        EXPECT_EQ(frontdesk::birthdayDue(QString::fromUtf8(c.birthday), c.today, c.lead), c.due) << c.what;
}

namespace {

// A small club with rows on both sides of each limit. The tests below count on its exact contents,
// so a member, rental or event added here changes the expected lists and the total of 12.
class DailyList : public testsupport::RulesTest {
protected:
    DailyList() {
        club::addType(conn(), {QStringLiteral("月卡"), 0, 30});
        // In order: 7 days ahead for card expiry, 3 for lockers, 2 for birthdays. The dates below
        // sit on these limits and one day past them.
        club::setReminderDays(conn(), 7, 3, 2);
        // expires is a QVariant so that a member can have a date, nothing at all or a text that is
        // no date.
        auto member = [&](const char* card, const char* birthday, QVariant expires, const char* status = "可用") {
            club::addMember(conn(), QString::fromUtf8(card), QStringLiteral("会员") + QString::fromUtf8(card),
                            QStringLiteral("月卡"),
                            {{QStringLiteral("会员生日"), QString::fromUtf8(birthday)},
                             {QStringLiteral("到期日期"), expires},
                             {QStringLiteral("会员状态"), QString::fromUtf8(status)}});
        };
        // Today is Friday 2024-05-10.
        member("A01", "05-10", QDate(2024, 12, 31));               // birthday today
        member("A02", "05-12", QDate(2024, 5, 17));                // birthday in 2 days, expiry in 7
        member("A03", "05-13", QDate(2024, 5, 18));                // neither (3 days, 8 days)
        // The expiry window has no lower end: a card that ran out a week ago is still listed.
        member("A04", "05-09", QDate(2024, 5, 3));                 // birthday yesterday; expired last week
        // Has the same expiry date as A04, so only the status can keep it off the list.
        member("A05", "00-00", QDate(2024, 5, 3), "禁用");         // cancelled: never its expiry
        member("A06", "13-45", QVariant());                        // a birthday of no date, no expiry
        member("A07", "05-1", QStringLiteral("不是日期"));          // texts the rule cannot read
        member("A08", "05-11", QDate(2024, 5, 10));                // birthday tomorrow, expires today
        club::addRental(conn(), QStringLiteral("A01"), QStringLiteral("G1"), QDate(2024, 5, 13)); // in 3 days
        club::addRental(conn(), QStringLiteral("A02"), QStringLiteral("G2"), QDate(2024, 5, 14)); // in 4
        // Past its end but not handed back, so it is still reminded. G4 has the same end date and
        // is left out because its state is 退柜.
        club::addRental(conn(), QStringLiteral("A03"), QStringLiteral("G3"), QDate(2024, 4, 1));  // ended
        club::addRental(conn(), QStringLiteral("A04"), QStringLiteral("G4"), QDate(2024, 4, 1), QStringLiteral("退柜"));
        // For the one-off, monthly and yearly kinds one event is due today and another is not; the
        // last two rows hold texts that cannot be read as a date or a day.
        club::addEvent(conn(), QStringLiteral("A01"), 0, QStringLiteral("2024-05-10 23:59:59"), QStringLiteral("今晚"));
        club::addEvent(conn(), QStringLiteral("A01"), 0, QStringLiteral("2024-05-11 00:00:00"), QStringLiteral("明天"));
        club::addEvent(conn(), QStringLiteral("A02"), 2, QStringLiteral("10 08:00:00"), QStringLiteral("每月十号"));
        club::addEvent(conn(), QStringLiteral("A02"), 2, QStringLiteral("11 08:00:00"), QStringLiteral("每月十一号"));
        club::addEvent(conn(), QStringLiteral("A03"), 3, QStringLiteral("05-10 08:00:00"), QStringLiteral("周年"));
        club::addEvent(conn(), QStringLiteral("A03"), 3, QStringLiteral("02-30 08:00:00"), QStringLiteral("坏日期"));
        club::addEvent(conn(), QStringLiteral("A04"), 1, QStringLiteral("07:30:00"), QStringLiteral("每天"));
        club::addEvent(conn(), QStringLiteral("A06"), 2, QStringLiteral("xx"), QStringLiteral("坏文字"));
    }
    // One line per reminder, as card, kind, when and content. The day comes from the test clock
    // and the settings are read again on each call, so a test that moves the clock or changes a
    // setting sees the effect here.
    QStringList daily() {
        QStringList out;
        for (const reminders::ClubReminder& r : reminders::dailyReminders(dm(), core::today(), reminders::readDailySettings(dm())))
            out << r.card + QLatin1Char('|') + r.kind + QLatin1Char('|') + r.when + QLatin1Char('|') + r.content;
        return out;
    }
};

} // namespace

TEST_F(DailyList, RowsInTheOrderOfTheFourSteps) {
    // Birthdays come first, then card expiries, lockers and events: 3 + 3 + 2 + 4 rows. The first
    // three steps go by card and not by date, so A02 with 05-12 stands before A08 with 05-11. The
    // events go by kind, from one-off to yearly.
    EXPECT_EQ(daily(), (QStringList{
                           QStringLiteral("A01|生日提醒|05-10|会员生日提醒"),
                           QStringLiteral("A02|生日提醒|05-12|会员生日提醒"),
                           QStringLiteral("A08|生日提醒|05-11|会员生日提醒"),
                           QStringLiteral("A02|会员到期提醒|2024-05-17|会员到期提醒"),
                           QStringLiteral("A04|会员到期提醒|2024-05-03|会员到期提醒"),
                           QStringLiteral("A08|会员到期提醒|2024-05-10|会员到期提醒"),
                           QStringLiteral("A01|衣柜到期提醒|2024-05-13|衣柜到期提醒"),
                           QStringLiteral("A03|衣柜到期提醒|2024-04-01|衣柜到期提醒"),
                           QStringLiteral("A01|一次性提醒|2024-05-10 23:59:59|今晚"),
                           QStringLiteral("A04|每天提醒|07:30:00|每天"),
                           QStringLiteral("A02|每月提醒|10 08:00:00|每月十号"),
                           QStringLiteral("A03|每年提醒|05-10 08:00:00|周年"),
                       }));
}

// The club-wide statements give exactly the rows the rule gives member by member.
TEST_F(DailyList, SameRowsAsTheMembersOwnLists) {
    // The other days move the limits: on 11 May the second one-off and A02's monthly day 11 come
    // due, 30 April ends a month without a 31st, and 31 December puts the lead times across the
    // year's end.
    for (const QDate& day : {QDate(2024, 5, 10), QDate(2024, 5, 11), QDate(2024, 4, 30), QDate(2024, 12, 31)}) {
        // daily() asks the clock for its day while the member's own list is given it, so the clock
        // has to be moved for both to mean the same day.
        setNow(QDateTime(day, QTime(9, 0)));
        QStringList perMember;
        for (const QString& card : rows(QStringLiteral("select [会员卡号] from [会员信息] order by [会员卡号]"))) {
            const std::optional<members::Member> m = members::lookupMember(dm(), card, day);
            ASSERT_TRUE(m);
            for (const frontdesk::ReminderRow& r :
                 frontdesk::reminderRows(frontdesk::dueReminders(*m, day, frontdesk::ReminderPlace::Tab)))
                perMember << card + QLatin1Char('|') + r.kind + QLatin1Char('|') + r.when + QLatin1Char('|') + r.content;
        }
        QStringList club = daily();
        // One list is built step by step and the other card by card, so only the contents can be
        // compared. Sorting keeps duplicates, so a row listed twice on one side still fails.
        std::sort(perMember.begin(), perMember.end());
        std::sort(club.begin(), club.end());
        EXPECT_EQ(club, perMember) << day.toString(Qt::ISODate).toStdString();
    }
}

// A renewal writes a 租用 row of its own: the rental is still one locker coming due, listed
// once by the daily list, by the query's 衣柜到期 and on the member's own list.
TEST_F(DailyList, ARenewedRentalIsRemindedOnce) {
    lockers::addLockers(dm(), {QStringLiteral("L"), QStringLiteral("1"), QStringLiteral("1"),
                               core::Money::fromCents(5000), QString()});
    const QDate today = core::today();
    // A06 has no rental from the fixture, and its birthday, expiry and event never come due, so
    // whatever is listed for this card comes from here.
    ASSERT_EQ(lockers::rentLocker(dm(), {QStringLiteral("A06"), QStringLiteral("会员A06"), QStringLiteral("月卡")},
                                  {QStringLiteral("L1"), today, today.addDays(1), core::Money::fromCents(1000), {}},
                                  today),
              lockers::RentProblem::None);
    const std::optional<lockers::RunningRental> r = lockers::rentalOfMember(dm(), QStringLiteral("A06"), QStringLiteral("L1"));
    ASSERT_TRUE(r);
    lockers::renewLocker(dm(), *r, today.addDays(2), core::Money::fromCents(500), QString(), today);
    // Makes sure that the case is real: with a single 租用 row the checks below would pass without
    // showing anything.
    ASSERT_EQ(one(QStringLiteral("select count(*) from [衣柜出租] where [会员卡号]='A06' and [出租状态]='租用'")).toInt(), 2);

    // The end date is that of the renewal, 12 May, and not the first one of 11 May, although both
    // lie within the three days.
    const QString expected = QStringLiteral("A06|衣柜到期提醒|2024-05-12|衣柜到期提醒");
    EXPECT_EQ(daily().filter(QStringLiteral("A06|")), QStringList{expected});
    reminders::ReminderQuery q;
    q.kind = reminders::QueryKind::Locker;
    // The query takes its lead from here and not from the settings; 3 is the same as the fixture's
    // locker setting, so both lists look equally far ahead.
    q.leadDays = 3;
    QStringList queried;
    for (const reminders::ClubReminder& c : reminders::queryReminders(dm(), q, today))
        if (c.card == QStringLiteral("A06")) queried << c.card + QLatin1Char('|') + c.kind + QLatin1Char('|') + c.when + QLatin1Char('|') + c.content;
    EXPECT_EQ(queried, QStringList{expected});
    // Looked up after the renewal, so that the member carries both rental rows.
    const std::optional<members::Member> m = members::lookupMember(dm(), QStringLiteral("A06"), today);
    ASSERT_TRUE(m);
    EXPECT_EQ(frontdesk::reminderRows(frontdesk::dueReminders(*m, today, frontdesk::ReminderPlace::Tab)).size(), 1u);
}

TEST_F(DailyList, PassAfterLoginOnlyWithTheSwitchOn) {
    // A leftover row that shows whether a pass touched the table: it must outlive the pass that
    // does not run and be gone after the one that does.
    conn().exec(QStringLiteral("insert into [每日提醒] ([会员卡号]) values('旧行')"));
    conn().exec(QStringLiteral("update [其它设置] set [每日提醒]=0"));
    reminders::DailyPassResult r = reminders::runDailyPass(dm(), core::today(), reminders::DailyPass::AfterLogin);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(count(QStringLiteral("每日提醒")), 1);

    // On demand the pass runs whatever the switch says, and replaces the table's contents instead
    // of adding to them. showAfterLogin still reports the switch, which is off.
    r = reminders::runDailyPass(dm(), core::today(), reminders::DailyPass::OnDemand);
    EXPECT_TRUE(r.ran);
    EXPECT_FALSE(r.showAfterLogin);
    EXPECT_EQ(r.rows, 12);
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号] from [每日提醒] where [会员卡号]='旧行'")), QStringList{});
    EXPECT_EQ(count(QStringLiteral("每日提醒")), 12);

    // Unticked and 关闭: stored, logged once; the same value again writes nothing.
    conn().exec(QStringLiteral("update [其它设置] set [每日提醒]=1"));
    // The result tells whether anything changed. The second call finds the value already stored,
    // returns false and writes no log row, which is why the log below holds a single line.
    EXPECT_TRUE(reminders::saveShowAfterLogin(dm(), false, QStringLiteral("小王"), core::now()));
    EXPECT_FALSE(reminders::saveShowAfterLogin(dm(), false, QStringLiteral("小王"), core::now()));
    EXPECT_EQ(one(QStringLiteral("select [每日提醒] from [其它设置]")).toInt(), 0);
    EXPECT_EQ(rows(QStringLiteral("select [功能],[操作员],[摘要] from [操作日志]")),
              QStringList{QStringLiteral("每日提醒|小王|登录后显示每日提醒 是 → 否")});
    // Shows that the value just saved is the one the pass after login goes by.
    EXPECT_FALSE(reminders::runDailyPass(dm(), core::today(), reminders::DailyPass::AfterLogin).ran);
}
