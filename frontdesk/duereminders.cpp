/*
 * Works out which reminders a member has on a given day and words them for two places.
 * dueReminders gathers them as plain facts; checkInReminderText turns such a list into lines of
 * text, and reminderRows turns it into table rows. No state is kept and no clock is read: the day
 * is an argument, and a list should be worded with the day it was built for, since the texts count
 * days from it. Birthdays and yearly events are stored as "mm-dd" text and resolved against the
 * year of that day.
 */
#include "frontdesk/duereminders.h"

#include "core/datetext.h"

#include <algorithm>

namespace frontdesk {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// "mm-dd" exactly: two digits, a dash, two digits.
bool monthDayForm(const QString& t) {
    // The length is tested first, which keeps the indexing inside the string.
    return t.size() == 5 && t[0].isDigit() && t[1].isDigit() && t[2] == QLatin1Char('-') && t[3].isDigit() &&
           t[4].isDigit();
}

// This year's date of "mm-dd"; invalid when the text forms no date this year.
QDate monthDayThisYear(const QString& monthDay, const QDate& today) {
    if (!monthDayForm(monthDay)) return {};
    // QDate does not correct an impossible day, it becomes invalid: "13-01" passes the form check
    // and still gives no date.
    return QDate(today.year(), monthDay.left(2).toInt(), monthDay.mid(3, 2).toInt());
}

} // namespace

QDate birthdayThisYear(const QString& birthday, const QDate& today) {
    if (birthday == QStringLiteral("00-00")) return {};
    // Someone born on 29 February has the birthday on 28 February in other years, so the
    // greeting comes every year instead of every fourth.
    if (birthday == QStringLiteral("02-29") && !QDate::isLeapYear(today.year())) return QDate(today.year(), 2, 28);
    return monthDayThisYear(birthday, today);
}

bool eventDueToday(int type, const QString& when, const QDate& today) {
    switch (type) {
    case 0: {
        const QString day = core::dateText(today);
        // This compares text, so the stored time must be written as dateText writes the day, then
        // a blank and the time. A bare day sorts before the lower bound and is not due.
        return day + QStringLiteral(" 00:00:00") <= when && when <= day + QStringLiteral(" 23:59:59");
    }
    case 1: return true;
    case 2: {
        bool ok = false;
        const int d = when.left(2).toInt(&ok);
        // Text that does not start with a number leaves ok false and is not due; "15" is due on
        // the 15th of any month.
        return ok && d == today.day();
    }
    // A yearly reminder on 02-29 is due in leap years only, as a monthly one on the 31st
    // only in months that have one; a text that forms no date this year is never due.
    case 3: return monthDayThisYear(when.left(5), today) == today;
    default: return false;
    }
}

bool birthdayDue(const QString& birthday, const QDate& today, int leadDays) {
    const QDate d = birthdayThisYear(birthday, today);
    // The second test is needed because daysTo turns negative after the birthday. With "05-10" and
    // a lead of 3, the reminder runs from 7 to 10 May; on 11 May the distance is -1, which the
    // first test alone would let through.
    return d.isValid() && today.daysTo(d) <= leadDays && today <= d;
}

std::vector<DueReminder> dueReminders(const members::Member& m, const QDate& today, ReminderPlace place) {
    std::vector<DueReminder> due;
    if (birthdayDue(m.birthday, today, m.days.birthday)) {
        DueReminder r;
        r.kind = ReminderKind::Birthday;
        r.date = birthdayThisYear(m.birthday, today);
        r.stored = m.birthday;
        due.push_back(r);
    }
    // An expired card has a negative distance and so passes with any lead of 0 or more; the test
    // by place then decides whether it is shown.
    if (m.expires.isValid() && today.daysTo(m.expires) <= m.days.member) {
        const bool shown = place == ReminderPlace::CheckIn ? m.expires > today : m.status == QStringLiteral("可用");
        if (shown) {
            DueReminder r;
            r.kind = ReminderKind::CardExpiry;
            r.date = m.expires;
            due.push_back(r);
        }
    }
    // An ended rental stays in the list at both places, as there is no lower bound here.
    if (m.rentalEnds.isValid() && today.daysTo(m.rentalEnds) <= m.days.locker) {
        DueReminder r;
        r.kind = ReminderKind::Locker;
        r.date = m.rentalEnds;
        due.push_back(r);
    }
    for (const members::EventReminder& e : m.events) {
        if (!eventDueToday(e.type, e.when, today)) continue;
        DueReminder r;
        r.kind = ReminderKind::Event;
        r.stored = e.when;
        r.eventType = e.type;
        r.content = e.content;
        due.push_back(r);
    }
    return due;
}

QString checkInReminderText(const std::vector<DueReminder>& due, const QDate& today) {
    QString text;
    for (const DueReminder& r : due) {
        switch (r.kind) {
        case ReminderKind::Birthday:
            text += r.date == today ? QStringLiteral("该会员今天过生日。")
                                    : QStringLiteral("该会员的生日 ") + r.stored + QStringLiteral(" 快到了。");
            break;
        case ReminderKind::CardExpiry:
            text += QStringLiteral("该会员还有%1天到期，请及时续费！").arg(today.daysTo(r.date));
            break;
        case ReminderKind::Locker:
            // On the last day itself the distance is 0 and the locker is already worded as
            // expired.
            text += r.date > today ? QStringLiteral("该会员的衣柜还有%1天到期，请及时续费！").arg(today.daysTo(r.date))
                                   : QStringLiteral("该会员的衣柜已经到期，请续费！");
            break;
        case ReminderKind::Event:
            text += QStringLiteral("该会员 ") + r.stored + QLatin1Char(' ') + r.content + QStringLiteral("！");
            break;
        }
        text += kCrLf;
    }
    return text;
}

QString eventKindName(int type) {
    switch (type) {
    case 0: return QStringLiteral("一次性提醒");
    case 1: return QStringLiteral("每天提醒");
    case 2: return QStringLiteral("每月提醒");
    case 3: return QStringLiteral("每年提醒");
    default: return {};
    }
}

std::vector<ReminderRow> reminderRows(const std::vector<DueReminder>& due) {
    std::vector<ReminderRow> rows;
    // Pointers into `due`, which is not changed here, so sorting moves no texts.
    std::vector<const DueReminder*> events;
    for (const DueReminder& r : due) {
        switch (r.kind) {
        case ReminderKind::Birthday:
            rows.push_back({QStringLiteral("生日提醒"), r.stored, QStringLiteral("会员生日提醒")});
            break;
        case ReminderKind::CardExpiry:
            rows.push_back({QStringLiteral("会员到期提醒"), core::dateText(r.date), QStringLiteral("会员到期提醒")});
            break;
        case ReminderKind::Locker:
            rows.push_back({QStringLiteral("衣柜到期提醒"), core::dateText(r.date), QStringLiteral("衣柜到期提醒")});
            break;
        case ReminderKind::Event: events.push_back(&r); break;
        }
    }
    // The tab lists the events by kind, in stored order within a kind.
    std::stable_sort(events.begin(), events.end(),
                     [](const DueReminder* a, const DueReminder* b) { return a->eventType < b->eventType; });
    for (const DueReminder* e : events) rows.push_back({eventKindName(e->eventType), e->stored, e->content});
    return rows;
}

} // namespace frontdesk
