/*
 * Checks what the desk decides when a member arrives: whether the visit is admitted, which
 * reminders are due and what text is shown. Admission cases build a member in memory and hand it
 * to admit with a chosen time, while the reminder text cases store rows and read them through
 * lookupMember. Everything is measured from one fixed day, so the clock has no influence. Card
 * types must be stored before a member is built with them, because member() looks the type up by
 * name.
 */
#include "frontdesk/cardlookup.h"
#include "frontdesk/checkin.h"
#include "frontdesk/duereminders.h"
#include "tests/frontdesk/club.h"
#include "tests/support/rulesfixture.h"

using frontdesk::admit;
using members::Member;

namespace {
// The weekday counts: the weekday card cases need this to be a Friday, and use 7 May as the
// Tuesday before it.
const QDate kToday(2024, 5, 10); // a Friday

class AdmissionTest : public testsupport::RulesTest {
protected:
    // The member as the desk holds it, with the card type as stored; card "L" is on leave.
    members::Member member(const QString& card, const QString& type) {
        members::Member m;
        m.card = card;
        m.name = QStringLiteral("张三");
        m.type = type;
        // The values set here pass the checks: in use, no expiry date, five visits left. A case
        // then changes only what it tests, so a refusal comes from that change, from the card type
        // or from the time.
        m.status = QStringLiteral("可用");
        m.opened = QDate(2024, 1, 2);
        m.remaining = 5;
        // A name that is not stored, such as 没有 in the cases below, leaves the member with neither
        // a visit count nor a time slot to check.
        m.cardType = settings::findCardType(dm(), type);
        // The end is the first day back, so a leave from today to tomorrow covers today only.
        if (card == QStringLiteral("L")) m.leaveToday = members::Leave{kToday, kToday.addDays(1)};
        return m;
    }
    // Changes a copy and returns it, so a case can adjust a member within a single table entry.
    members::Member with(members::Member m, const std::function<void(members::Member&)>& change) {
        change(m);
        return m;
    }
    // Takes the whole path of the check-in window: reads the stored member, works out the
    // reminders due and turns them into text.
    QString checkInText(const QString& card) {
        const std::optional<members::Member> m = members::lookupMember(dm(), card, kToday);
        // An ASSERT cannot be used in a function that returns a value, so a missing card is
        // reported here and the next line returns before the empty optional is read.
        EXPECT_TRUE(m.has_value()) << card.toStdString();
        if (!m) return {};
        return frontdesk::checkInReminderText(dueReminders(*m, kToday, frontdesk::ReminderPlace::CheckIn), kToday);
    }
};
} // namespace

TEST_F(AdmissionTest, RulesAtTheirEdges) {
    club::addType(conn(), {QStringLiteral("普通卡")});
    // The types given 1 in fifth place are limited by the time window that follows, and those
    // given 2 by the weekday string.
    club::addType(conn(), {QStringLiteral("早卡"), 0, 0, 0, 1, QStringLiteral("08:00"), QStringLiteral("12:00"), {}});
    // The string has one character for each day from Monday: 1010100 opens Monday, Wednesday and
    // Friday. Friday is the fifth character, 1, and is admitted; Tuesday is the second, 0, and is
    // refused.
    club::addType(conn(), {QStringLiteral("一三五"), 0, 0, 0, 2, {}, {}, QStringLiteral("1010100")});
    // Two characters reach only to Tuesday. Friday has none, and a missing character counts as
    // closed.
    club::addType(conn(), {QStringLiteral("短码"), 0, 0, 0, 2, {}, {}, QStringLiteral("11")});
    club::addType(conn(), {QStringLiteral("十次卡"), 10});
    club::addType(conn(), {QStringLiteral("早十次"), 10, 0, 0, 1, QStringLiteral("08:00"), QStringLiteral("12:00"), {}});
    club::addMember(conn(), QStringLiteral("L"), QStringLiteral("请假"), QStringLiteral("普通卡"));
    club::addLeave(conn(), QStringLiteral("L"), kToday, kToday.addDays(1));

    // Each rule refuses with its own text, so comparing texts also shows which rule spoke first
    // when several would refuse.
    const QString expired = QStringLiteral("该会员已经到期，请续费！");
    const QString outOfSlot = QStringLiteral("该会员卡不在有效时段内，不能登记！");
    const QString countUsed = QStringLiteral("该会员计次卡已经到期，不能登记！");
    struct Case {
        const char* what;
        members::Member m;
        // The time is compared by the minute: 12:00:59 is still inside a window that ends at
        // 12:00, and 12:01 is outside.
        QDateTime now;
        // Empty means that the visit is admitted.
        QString refusal;
    } cases[] = {
        {"window start", member(QStringLiteral("A"), QStringLiteral("早卡")), QDateTime(kToday, QTime(8, 0)), {}},
        {"window end, 12:00", member(QStringLiteral("A"), QStringLiteral("早卡")), QDateTime(kToday, QTime(12, 0, 59)), {}},
        {"after the window, 12:01", member(QStringLiteral("A"), QStringLiteral("早卡")), QDateTime(kToday, QTime(12, 1)),
         outOfSlot},
        {"before the window", member(QStringLiteral("A"), QStringLiteral("早卡")), QDateTime(kToday, QTime(7, 59)),
         outOfSlot},
        {"weekday card on a Friday", member(QStringLiteral("A"), QStringLiteral("一三五")),
         QDateTime(kToday, QTime(10, 0)), {}},
        {"weekday card on a Tuesday", member(QStringLiteral("A"), QStringLiteral("一三五")),
         QDateTime(QDate(2024, 5, 7), QTime(10, 0)), outOfSlot},
        {"weekday mask too short for Friday", member(QStringLiteral("A"), QStringLiteral("短码")),
         QDateTime(kToday, QTime(10, 0)), outOfSlot},
        {"missing type: no count, no slot", member(QStringLiteral("A"), QStringLiteral("没有")),
         QDateTime(kToday, QTime(23, 0)), {}},
        {"counted card, none left",
         with(member(QStringLiteral("A"), QStringLiteral("十次卡")), [](members::Member& m) {
             // A counted card needs at least one visit left: 0 is refused here and 1 is admitted
             // in the next case.
             m.remaining = 0;
         }),
         QDateTime(kToday, QTime(10, 0)), countUsed},
        {"counted card, one left",
         with(member(QStringLiteral("A"), QStringLiteral("十次卡")), [](members::Member& m) {
             m.remaining = 1;
         }),
         QDateTime(kToday, QTime(10, 0)), {}},
        {"uncounted card with 0 left", with(member(QStringLiteral("A"), QStringLiteral("普通卡")), [](members::Member& m) {
             // The type has no visit count, so remaining is ignored even at 0.
             m.remaining = 0;
         }),
         QDateTime(kToday, QTime(10, 0)), {}},
        {"expires today",
         with(member(QStringLiteral("A"), QStringLiteral("普通卡")), [](members::Member& m) {
             // The expiry date is the first day no longer covered: 10 May is refused on 10 May,
             // while 11 May is still admitted.
             m.expires = QDate(2024, 5, 10);
         }),
         QDateTime(kToday, QTime(10, 0)), expired},
        {"expires tomorrow",
         with(member(QStringLiteral("A"), QStringLiteral("普通卡")), [](members::Member& m) {
             m.expires = QDate(2024, 5, 11);
         }),
         QDateTime(kToday, QTime(10, 0)), {}},
        {"on leave today", member(QStringLiteral("L"), QStringLiteral("普通卡")), QDateTime(kToday, QTime(10, 0)),
         QStringLiteral("该会员今天请假，不能登记！")},
        // The end day is the first day back: a leave ended early today admits today.
        {"leave ends today",
         with(member(QStringLiteral("A"), QStringLiteral("普通卡")), [](members::Member& m) {
             m.leaveToday = members::Leave{QDate(2024, 5, 1), kToday};
         }),
         QDateTime(kToday, QTime(10, 0)), {}},
        {"leave of 0 days today",
         with(member(QStringLiteral("A"), QStringLiteral("普通卡")), [](members::Member& m) {
             // The leave starts and ends today. The end day is already a day back, so it covers no
             // day at all.
             m.leaveToday = members::Leave{kToday, kToday};
         }),
         QDateTime(kToday, QTime(10, 0)), {}},
        // A disabled card is refused first, whatever else would also fail.
        {"disabled and out of everything",
         with(member(QStringLiteral("L"), QStringLiteral("十次卡")), [](members::Member& m) {
             // With the leave that member() gives card L, four rules would refuse this visit; the
             // text expected is that of the status.
             m.status = QStringLiteral("禁用");
             m.expires = QDate(2024, 5, 1);
             m.remaining = 0;
         }),
         QDateTime(kToday, QTime(10, 0)), QStringLiteral("该会员的状态为不可用，不能登记！")},
        // Expiry before leave before count before slot.
        {"expired and out of the window",
         with(member(QStringLiteral("A"), QStringLiteral("早卡")), [](members::Member& m) {
             m.expires = QDate(2024, 5, 1);
         }),
         QDateTime(kToday, QTime(20, 0)), expired},
        {"on leave, none left, out of the window",
         with(member(QStringLiteral("L"), QStringLiteral("早十次")), [](members::Member& m) {
             // Leave, count and window all fail here, and the leave must be the one reported.
             m.remaining = 0;
         }),
         QDateTime(kToday, QTime(20, 0)), QStringLiteral("该会员今天请假，不能登记！")},
        {"none left and out of the window",
         with(member(QStringLiteral("A"), QStringLiteral("早十次")), [](members::Member& m) {
             // Without the leave, the same card type at the same hour shows that the count is
             // judged before the window.
             m.remaining = 0;
         }),
         QDateTime(kToday, QTime(20, 0)), countUsed},
    };
    for (const Case& c : cases) EXPECT_EQ(admit(c.m, c.now).refusal, c.refusal) << c.what;

    // The table compares only refusals, so the mark for a card with a visit count is checked
    // separately.
    const frontdesk::Admission a = admit(member(QStringLiteral("A"), QStringLiteral("十次卡")), QDateTime(kToday, QTime(10, 0)));
    EXPECT_TRUE(a.counted);
}

TEST_F(AdmissionTest, EventReminderDueToday) {
    struct Case {
        // The type decides how the text is read. 0 is a full date, due at any time of that day; 1
        // is due every day, whatever the text; 2 is a day of the month, so "10日" matches the 10th;
        // 3 is a month and day, with trailing text ignored. Type 4 is not due even with today's
        // date.
        int type;
        QString when;
        bool due;
    } cases[] = {
        {0, QStringLiteral("2024-05-10 00:00:00"), true},  {0, QStringLiteral("2024-05-10 23:59:59"), true},
        {0, QStringLiteral("2024-05-10 15:30:00"), true},  {0, QStringLiteral("2024-05-11 00:00:00"), false},
        {0, QStringLiteral("2024-05-09 23:59:59"), false}, {1, QStringLiteral("whatever"), true},
        {2, QStringLiteral("10日"), true},                  {2, QStringLiteral("11"), false},
        {3, QStringLiteral("05-10"), true},                 {3, QStringLiteral("05-10 生日"), true},
        {3, QStringLiteral("06-10"), false},                {4, QStringLiteral("2024-05-10 10:00:00"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontdesk::eventDueToday(c.type, c.when, kToday), c.due) << c.type << " " << c.when.toStdString();
}

TEST_F(AdmissionTest, ReminderTextPieces) {
    // These lead times set how near a date must be to give a reminder. They have to be stored
    // before checkInText reads the member.
    club::setReminderDays(conn(), 7, 3, 5);
    club::addType(conn(), {});
    // From 10 May the birthday is 3 days away and the expiry 4, which is the number in the
    // expected text.
    club::addMember(conn(), QStringLiteral("R1"), QStringLiteral("提醒"), QStringLiteral("月卡"),
                    {{QStringLiteral("会员生日"), QStringLiteral("05-13")}, {QStringLiteral("到期日期"), QDate(2024, 5, 14)}});
    // The rental ended yesterday, so the text says it has expired instead of counting days.
    club::addRental(conn(), QStringLiteral("R1"), QStringLiteral("G1"), QDate(2024, 5, 9));
    club::addEvent(conn(), QStringLiteral("R1"), 1, QStringLiteral("每天"), QStringLiteral("带毛巾"));
    // A dated event is shown only on its own day, so tomorrow's is absent from the text.
    club::addEvent(conn(), QStringLiteral("R1"), 0, QStringLiteral("2024-05-11 09:00:00"), QStringLiteral("明天的事"));
    // This event is due daily but belongs to another card, so it must not appear for R1.
    club::addEvent(conn(), QStringLiteral("R2"), 1, QStringLiteral("每天"), QStringLiteral("别人的事"));
    // The order is fixed: birthday, card expiry, locker, then events, each ending with its own
    // line break.
    EXPECT_EQ(checkInText(QStringLiteral("R1")),
              QStringLiteral("该会员的生日 05-13 快到了。\r\n"
                             "该会员还有4天到期，请及时续费！\r\n"
                             "该会员的衣柜已经到期，请续费！\r\n"
                             "该会员 每天 带毛巾！\r\n"));

    club::addMember(conn(), QStringLiteral("R3"), QStringLiteral("寿星"), QStringLiteral("月卡"),
                    {{QStringLiteral("会员生日"), QStringLiteral("05-10")}});
    // 12 May is 2 days away, so the locker line counts days here. The birthday is today and gets a
    // wording without the date.
    club::addRental(conn(), QStringLiteral("R3"), QStringLiteral("G3"), QDate(2024, 5, 12));
    EXPECT_EQ(checkInText(QStringLiteral("R3")),
              QStringLiteral("该会员今天过生日。\r\n该会员的衣柜还有2天到期，请及时续费！\r\n"));

    // Birthday yesterday, expiry today: neither is reminded.
    club::addMember(conn(), QStringLiteral("R4"), QStringLiteral("无"), QStringLiteral("月卡"),
                    {{QStringLiteral("会员生日"), QStringLiteral("05-09")}, {QStringLiteral("到期日期"), kToday}});
    // With nothing due the text is empty, the same input that the next test gives memoText as {}.
    EXPECT_EQ(checkInText(QStringLiteral("R4")), QString());
}

TEST_F(AdmissionTest, MemoShowsRemindersRefusalOrNothing) {
    // A default Admission has no refusal and so stands for an admitted visit.
    frontdesk::Admission ok;
    EXPECT_EQ(frontdesk::memoText({}, ok, true), QStringLiteral("\r\n\r\n\r\n\r\n\r\n无提醒内容"));
    frontdesk::Admission refused;
    refused.refusal = QStringLiteral("该会员今天请假，不能登记！");
    // The reminder text already ends with a line break, and the one added after it makes the blank
    // line before the refusal.
    EXPECT_EQ(frontdesk::memoText(QStringLiteral("该会员今天过生日。\r\n"), refused, true),
              QStringLiteral("\r\n该会员今天过生日。\r\n\r\n该会员今天请假，不能登记！"));
    // With false as the last argument, the notice that the card has not been opened takes the
    // place of the one for no reminders.
    EXPECT_EQ(frontdesk::memoText({}, ok, false), QStringLiteral("\r\n\r\n该会员还未开卡，首次登记时间为开卡时间。"));
}

// The check-in window and the reminders tab list the same reminders but one: a card's
// expiry, which the window names only while the card still runs and the tab only while
// the card is in use.
TEST_F(AdmissionTest, CardExpiryReminderAtCheckInAndOnTheTab) {
    struct Case {
        const char* what;
        QString status;
        // Past dates stay on the tab: a card in use that ran out 7 days ago is still listed there,
        // while check-in needs a date after today. An unset date gives no reminder in either
        // place.
        QDate expires;
        bool atCheckIn, onTab;
    } cases[] = {
        {"in use, expires in 3 days", QStringLiteral("可用"), kToday.addDays(3), true, true},
        {"in use, expires today", QStringLiteral("可用"), kToday, false, true},
        {"in use, expired last week", QStringLiteral("可用"), kToday.addDays(-7), false, true},
        {"in use, expires beyond the lead time", QStringLiteral("可用"), kToday.addDays(8), false, false},
        {"cancelled, expires in 3 days", QStringLiteral("禁用"), kToday.addDays(3), true, false},
        {"cancelled, expired", QStringLiteral("禁用"), kToday.addDays(-1), false, false},
        {"no expiry", QStringLiteral("可用"), QDate(), false, false},
    };
    for (const Case& c : cases) {
        members::Member m;
        m.status = c.status;
        m.expires = c.expires;
        // With a lead time of 7 days, an expiry in 3 days is near enough to be reminded and one in
        // 8 days is not.
        m.days.member = 7;
        // Looks only for the card expiry kind, so a reminder of another kind could not turn the
        // answer to true.
        const auto has = [&](frontdesk::ReminderPlace place) {
            const auto due = frontdesk::dueReminders(m, kToday, place);
            return std::any_of(due.begin(), due.end(),
                               [](const frontdesk::DueReminder& r) { return r.kind == frontdesk::ReminderKind::CardExpiry; });
        };
        EXPECT_EQ(has(frontdesk::ReminderPlace::CheckIn), c.atCheckIn) << c.what;
        EXPECT_EQ(has(frontdesk::ReminderPlace::Tab), c.onTab) << c.what;
    }
}
