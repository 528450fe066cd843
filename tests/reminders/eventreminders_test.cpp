// Event reminders: the entry's checks and stored text forms, the writes with their log
// rows, and the query of the 事件提醒 window.
#include "core/clock.h"
#include "core/errors.h"
#include "reminders/eventreminders.h"
#include "tests/frontdesk/club.h"
#include "tests/support/rulesfixture.h"

#include <functional>

namespace {

// Builds an entry that is valid unless an argument spoils it. Month, day and date are filled in
// for each kind, though a kind uses only its own: a monthly entry with month 1 and day 5 is stored
// as "05 08:00:00".
reminders::ReminderEntry entry(int kind, const QString& time, int month = 1, int day = 1, QDate date = {2024, 5, 10}) {
    reminders::ReminderEntry e;
    e.card = QStringLiteral("A1");
    e.name = QStringLiteral("王五");
    e.cardType = QStringLiteral("月卡");
    e.kind = kind;
    e.date = date;
    e.month = month;
    e.day = day;
    e.time = time;
    // The spaces are there on purpose: the stored rows and the log must show the content without
    // them.
    e.content = QStringLiteral("  续卡  ");
    return e;
}

// Starts with two members and no event reminders, so stored() and log() show just what a test has
// written.
class EventReminders : public testsupport::RulesTest {
protected:
    EventReminders() {
        club::addType(conn(), {QStringLiteral("月卡"), 0, 30});
        club::addMember(conn(), QStringLiteral("A1"), QStringLiteral("王五"), QStringLiteral("月卡"));
        club::addMember(conn(), QStringLiteral("B2"), QStringLiteral("赵六"), QStringLiteral("月卡"));
    }
    // Ordered by 编号, so that rows compare in a fixed order.
    QStringList stored() {
        return rows(QStringLiteral("select [会员卡号],[提醒类型],[提醒时间],[提醒内容] from [事件提醒] order by [编号]"));
    }
    QStringList log() { return rows(QStringLiteral("select [功能],[会员卡号],[摘要] from [操作日志] order by [编号]")); }
};

} // namespace

TEST(ReminderEntry, ChecksAtConfirm) {
    struct Case {
        const char* what;
        reminders::ReminderEntry e;
        const char* message; // empty: accepted
        // The field the refusal points at. It is not looked at for accepted entries, which leave
        // it at its default.
        reminders::EntryField field;
    };
    // Content made of spaces alone counts as empty.
    reminders::ReminderEntry empty = entry(reminders::Daily, QStringLiteral("08:00:00"));
    empty.content = QStringLiteral("   ");
    // Each limit is tried from both sides where it matters: 23:59:59 passes and 24:00:00 does not.
    // A time with blanks left in it gets a message of its own, not the one about ranges. Day 31 is
    // accepted for a monthly reminder although some months lack it, and 02-29 for a yearly one,
    // because February is allowed 29 days whatever the year.
    const Case cases[] = {
        {"empty content", empty, "提醒内容不能为空！", reminders::EntryField::Content},
        {"a daily time", entry(reminders::Daily, QStringLiteral("23:59:59")), "", {}},
        {"hours past 23", entry(reminders::Daily, QStringLiteral("24:00:00")), "提醒时间的小时不能大于23！",
         reminders::EntryField::Time},
        {"minutes past 59", entry(reminders::Monthly, QStringLiteral("08:60:00"), 1, 5), "提醒时间的分钟和秒不能大于59！",
         reminders::EntryField::Time},
        {"seconds past 59", entry(reminders::OneOff, QStringLiteral("08:00:60")), "提醒时间的分钟和秒不能大于59！",
         reminders::EntryField::Time},
        {"an unfinished time", entry(reminders::Daily, QStringLiteral("08:  :00")), "请输入完整的提醒时间（时:分:秒）！",
         reminders::EntryField::Time},
        {"monthly on the 31st", entry(reminders::Monthly, QStringLiteral("08:00:00"), 1, 31), "", {}},
        {"yearly 02-29", entry(reminders::Yearly, QStringLiteral("08:00:00"), 2, 29), "", {}},
        {"yearly 02-30", entry(reminders::Yearly, QStringLiteral("08:00:00"), 2, 30), "2月只有29天，请重新选择提醒日期！",
         reminders::EntryField::Day},
        {"yearly 04-31", entry(reminders::Yearly, QStringLiteral("08:00:00"), 4, 31), "4月只有30天，请重新选择提醒日期！",
         reminders::EntryField::Day},
        {"one-off without a date", entry(reminders::OneOff, QStringLiteral("08:00:00"), 1, 1, QDate()),
         "请输入正确的提醒日期！", reminders::EntryField::Date},
    };
    for (const Case& c : cases) {
        const auto refusal = reminders::checkEntry(c.e);
        if (!*c.message) {
            EXPECT_FALSE(refusal) << c.what;
            continue;
        }
        // An ASSERT, because the lines below look inside the optional. A failure here ends the
        // test, so the remaining cases are not tried.
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(refusal->field, c.field) << c.what;
    }
}

TEST(ReminderEntry, StoredFormsReadBackUnchanged) {
    const struct {
        int kind;
        const char* stored;
    } cases[] = {{0, "2024-06-01 18:30:00"}, {1, "07:05:09"}, {2, "05 08:00:00"}, {3, "12-25 09:10:11"}};
    for (const auto& c : cases) {
        // The defaults differ from the stored texts, so a part that is not read shows up: with the
        // day left at 10, "05 08:00:00" would come back as "10 08:00:00".
        const reminders::ReminderEntry defaults = entry(reminders::OneOff, QStringLiteral("10:00:00"), 5, 10);
        const reminders::ReminderEntry e = reminders::entryFromStored(c.kind, QString::fromUtf8(c.stored), defaults);
        EXPECT_EQ(reminders::storedTime(e), QString::fromUtf8(c.stored)) << c.stored;
    }
    // Here the defaults have day 10 and no time, so 5 and 08:00:00 can only come from the stored
    // text.
    const reminders::ReminderEntry monthly =
        reminders::entryFromStored(reminders::Monthly, QStringLiteral("05 08:00:00"), entry(0, QString(), 5, 10));
    EXPECT_EQ(monthly.day, 5);
    EXPECT_EQ(monthly.time, QStringLiteral("08:00:00"));
}

TEST_F(EventReminders, AddChangeDeleteEachLogged) {
    // The id returned is what the change and the deletion below find the row by.
    const long long id = reminders::addReminder(dm(), entry(reminders::Monthly, QStringLiteral("08:00:00"), 1, 5),
                                                QStringLiteral("小王"), core::now());
    EXPECT_EQ(stored(), QStringList{QStringLiteral("A1|2|05 08:00:00|续卡")});
    // The row keeps the member's name and card type beside the card number; joining them checks
    // both at once.
    EXPECT_EQ(one(QStringLiteral("select [会员姓名]||[会员类型] from [事件提醒]")).toString(), QStringLiteral("王五月卡"));
    // Changes the kind as well as the time, so the stored text moves from the monthly form to the
    // yearly one. There is still one row afterwards.
    reminders::updateReminder(dm(), id, entry(reminders::Yearly, QStringLiteral("09:00:00"), 12, 25),
                              QStringLiteral("小王"), core::now());
    EXPECT_EQ(stored(), QStringList{QStringLiteral("A1|3|12-25 09:00:00|续卡")});
    // The update checks the entry itself and does not rely on the caller having done so. The
    // refused change leaves no log row, as the three lines below show.
    EXPECT_THROW(reminders::updateReminder(dm(), id, entry(reminders::Yearly, QStringLiteral("09:00:00"), 2, 30),
                                           QStringLiteral("小王"), core::now()),
                 core::Error);
    reminders::deleteReminder(dm(), id, QStringLiteral("小王"), core::now());
    EXPECT_EQ(stored(), QStringList{});
    // The change is logged with the old and the new text, and the deletion with the text as it
    // stood after the change.
    EXPECT_EQ(log(), (QStringList{QStringLiteral("增加提醒|A1|每月提醒 05 08:00:00 续卡"),
                                  QStringLiteral("修改提醒|A1|提醒 每月提醒 05 08:00:00 续卡 → 每年提醒 12-25 09:00:00 续卡"),
                                  QStringLiteral("删除提醒|A1|每年提醒 12-25 09:00:00 续卡")}));
}

TEST_F(EventReminders, AFailedWriteLeavesNothing) {
    // Written before the trigger exists, so that there is a row for the change and the deletions
    // to act on.
    const long long id = reminders::addReminder(dm(), entry(reminders::Daily, QStringLiteral("08:00:00")),
                                                QStringLiteral("小王"), core::now());
    const QStringList before = stored();
    const long long logged = count(QStringLiteral("操作日志"));
    // Makes every insert into the log fail, while the reminder table itself can still be written.
    // The reminder can only stay as it was if its write and the log row share one transaction. A
    // temporary trigger belongs to this connection and is not stored in the database file.
    conn().exec(QStringLiteral("create temp trigger [停电] before insert on [操作日志] "
                               "begin select raise(abort, '磁盘已满'); end"));
    const std::function<void()> actions[] = {
        [&] { reminders::addReminder(dm(), entry(reminders::Daily, QStringLiteral("09:00:00")), QStringLiteral("小王"), core::now()); },
        [&] {
            reminders::updateReminder(dm(), id, entry(reminders::Daily, QStringLiteral("09:00:00")), QStringLiteral("小王"),
                                      core::now());
        },
        [&] { reminders::deleteReminder(dm(), id, QStringLiteral("小王"), core::now()); },
        [&] {
            // Time and content have to match the stored row: a deletion that finds nothing writes
            // no log row, so the trigger would not fire and nothing would be thrown.
            reminders::deleteMemberReminders(dm(), QStringLiteral("A1"), QStringLiteral("08:00:00"), QStringLiteral("续卡"),
                                             QStringLiteral("小王"), core::now());
        },
    };
    // The actions run one after another on the same data, which works because each must leave it
    // as it found it.
    for (const auto& a : actions) {
        EXPECT_THROW(a(), core::Error);
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(count(QStringLiteral("操作日志")), logged);
        // A transaction left open would swallow the next action's writes into itself.
        EXPECT_EQ(conn().transactionDepth(), 0);
    }
}

TEST_F(EventReminders, PanelDeleteTakesIdenticalRowsTogether) {
    // Two rows alike in everything but their number, and below them the same reminder for another
    // member, which must stay.
    for (int i = 0; i < 2; ++i)
        club::addEvent(conn(), QStringLiteral("A1"), 1, QStringLiteral("08:00:00"), QStringLiteral("续卡"));
    club::addEvent(conn(), QStringLiteral("B2"), 1, QStringLiteral("08:00:00"), QStringLiteral("续卡"));
    // Rows are matched by card, time and content, not by id, so the result is the number deleted.
    // However many go, they share one log row, which states the count.
    EXPECT_EQ(reminders::deleteMemberReminders(dm(), QStringLiteral("A1"), QStringLiteral("08:00:00"),
                                               QStringLiteral("续卡"), QStringLiteral("小王"), core::now()),
              2);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("B2|1|08:00:00|续卡")});
    EXPECT_EQ(log(), QStringList{QStringLiteral("删除提醒|A1|删除提醒 08:00:00 续卡（2条）")});
    // A birthday row matches nothing stored: nothing deleted, nothing logged.
    EXPECT_EQ(reminders::deleteMemberReminders(dm(), QStringLiteral("A1"), QStringLiteral("05-10"),
                                               QStringLiteral("会员生日提醒"), QStringLiteral("小王"), core::now()),
              0);
    EXPECT_EQ(count(QStringLiteral("操作日志")), 1);
    // Goes by the text of the kind: both card and locker expiry count, a birthday does not.
    EXPECT_TRUE(reminders::isExpiryRow(QStringLiteral("会员到期提醒")));
    EXPECT_TRUE(reminders::isExpiryRow(QStringLiteral("衣柜到期提醒")));
    EXPECT_FALSE(reminders::isExpiryRow(QStringLiteral("生日提醒")));
}

TEST_F(EventReminders, QueryByKind) {
    // Each kind gets two events, one inside and one outside the range asked for below, on
    // different members, so the card in the result tells which was found.
    club::addEvent(conn(), QStringLiteral("A1"), 0, QStringLiteral("2023-01-01 08:00:00"), QStringLiteral("去年"));
    club::addEvent(conn(), QStringLiteral("B2"), 0, QStringLiteral("2024-05-12 23:59:59"), QStringLiteral("周日"));
    club::addEvent(conn(), QStringLiteral("A1"), 1, QStringLiteral("07:00:00"), QStringLiteral("早"));
    club::addEvent(conn(), QStringLiteral("B2"), 1, QStringLiteral("21:00:00"), QStringLiteral("晚"));
    club::addEvent(conn(), QStringLiteral("A1"), 2, QStringLiteral("05 08:00:00"), QStringLiteral("五号"));
    club::addEvent(conn(), QStringLiteral("B2"), 2, QStringLiteral("25 08:00:00"), QStringLiteral("廿五"));
    club::addEvent(conn(), QStringLiteral("A1"), 3, QStringLiteral("12-25 08:00:00"), QStringLiteral("圣诞"));
    club::addEvent(conn(), QStringLiteral("B2"), 3, QStringLiteral("03-01 08:00:00"), QStringLiteral("三月"));
    // Seen from 10 May, the birthday is 5 days away and the expiry 10.
    club::addMember(conn(), QStringLiteral("C3"), QStringLiteral("孙七"), QStringLiteral("月卡"),
                    {{QStringLiteral("会员生日"), QStringLiteral("05-15")}, {QStringLiteral("到期日期"), QDate(2024, 5, 20)}});
    // The card type is part of the line because it differs by source: the event rows added here
    // have none, which gives the "||" below, while birthday and expiry rows show the member's.
    auto contents = [&](reminders::ReminderQuery q) {
        QStringList out;
        for (const reminders::ClubReminder& r : reminders::queryReminders(dm(), q, core::today()))
            out << r.card + QLatin1Char('|') + r.cardType + QLatin1Char('|') + r.kind + QLatin1Char('|') + r.content;
        return out;
    };
    // The same query object is used throughout and keeps the ranges of earlier kinds, so each
    // result also shows that a kind is not narrowed by another kind's fields.
    reminders::ReminderQuery q;
    q.kind = reminders::QueryKind::OneOff;
    q.from = QDate(2024, 5, 10);
    // The last day counts in full: a reminder at 23:59:59 on 12 May is still found.
    q.to = QDate(2024, 5, 12);
    EXPECT_EQ(contents(q), QStringList{QStringLiteral("B2||一次性提醒|周日")});
    q.kind = reminders::QueryKind::Daily;
    q.timeFrom = QStringLiteral("06:00:00");
    q.timeTo = QStringLiteral("08:00:00");
    EXPECT_EQ(contents(q), QStringList{QStringLiteral("A1||每天提醒|早")});
    q.kind = reminders::QueryKind::Monthly;
    q.dayFrom = 20;
    q.dayTo = 31;
    EXPECT_EQ(contents(q), QStringList{QStringLiteral("B2||每月提醒|廿五")});
    q.kind = reminders::QueryKind::Yearly;
    // The range runs from 02-01 to 06-30, so 03-01 is in and 12-25 is out.
    q.monthFrom = 2;
    q.dayOfMonthFrom = 1;
    q.monthTo = 6;
    q.dayOfMonthTo = 30;
    EXPECT_EQ(contents(q), QStringList{QStringLiteral("B2||每年提醒|三月")});
    q.kind = reminders::QueryKind::Birthday;
    q.leadDays = 5;
    EXPECT_EQ(contents(q), QStringList{QStringLiteral("C3|月卡|生日提醒|会员生日提醒")});
    q.kind = reminders::QueryKind::CardExpiry;
    // Nine days reach 19 May, one short of the expiry on the 20th; with ten it is found.
    q.leadDays = 9;
    EXPECT_EQ(contents(q), QStringList{});
    q.leadDays = 10;
    EXPECT_EQ(contents(q), QStringList{QStringLiteral("C3|月卡|会员到期提醒|会员到期提醒")});

    // 所有提醒: the lead times of 其它设置 and every event reminder whatever its date.
    club::setReminderDays(conn(), 10, 3, 5);
    q.kind = reminders::QueryKind::All;
    // Birthdays and expiries come first, then the events by kind and, within a kind, in the order
    // they were added: 2 + 8 rows.
    EXPECT_EQ(contents(q), (QStringList{QStringLiteral("C3|月卡|生日提醒|会员生日提醒"),
                                        QStringLiteral("C3|月卡|会员到期提醒|会员到期提醒"), QStringLiteral("A1||一次性提醒|去年"),
                                        QStringLiteral("B2||一次性提醒|周日"), QStringLiteral("A1||每天提醒|早"),
                                        QStringLiteral("B2||每天提醒|晚"), QStringLiteral("A1||每月提醒|五号"),
                                        QStringLiteral("B2||每月提醒|廿五"), QStringLiteral("A1||每年提醒|圣诞"),
                                        QStringLiteral("B2||每年提醒|三月")}));
    // Returns how many rows it wrote.
    EXPECT_EQ(reminders::fillQueryTable(dm(), reminders::queryReminders(dm(), q, core::today())), 10);
    EXPECT_EQ(count(QStringLiteral("临时事件提醒")), 10);
    // An empty list empties the table, so a fill replaces the rows of the query before it.
    EXPECT_EQ(reminders::fillQueryTable(dm(), {}), 0);
    EXPECT_EQ(count(QStringLiteral("临时事件提醒")), 0);
}
