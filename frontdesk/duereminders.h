#pragma once
// The reminders due for a member on a day, as facts: one rule for the check-in window,
// the reminders tab and the daily list, which show them each in their own words.
#include "frontdesk/cardlookup.h"

#include <QDate>
#include <QString>
#include <vector>

namespace frontdesk {

enum class ReminderKind { Birthday, CardExpiry, Locker, Event };

struct DueReminder {
    ReminderKind kind = ReminderKind::Event;
    QDate date;        // the birthday this year, the expiry, the locker's end; invalid for events
    QString stored;    // 会员生日 "mm-dd" for a birthday, 提醒时间 for an event
    int eventType = 0; // 提醒类型 of an event
    QString content;   // 提醒内容 of an event
};

// Where the reminders are shown. The two places differ on a card's expiry: the check-in
// window names only a card still running (到期日期 after today), the reminders tab only
// a card in use (会员状态 "可用"), expired or not.
enum class ReminderPlace { CheckIn, Tab };

// Whether an event reminder (提醒类型, 提醒时间) is due on `today`.
bool eventDueToday(int type, const QString& when, const QDate& today);

// This year's birthday of "mm-dd": 29 February falls on 28 February outside leap years;
// invalid for "00-00" and for a text that forms no date.
QDate birthdayThisYear(const QString& birthday, const QDate& today);

// Whether this year's birthday ("mm-dd"; "00-00" or empty: none) is today or within
// `leadDays` days ahead.
bool birthdayDue(const QString& birthday, const QDate& today, int leadDays);

// Birthday, card expiry, locker and the event reminders due today, in that order.
std::vector<DueReminder> dueReminders(const members::Member& m, const QDate& today, ReminderPlace place);

// The check-in window's lines, each ended by CR LF.
QString checkInReminderText(const std::vector<DueReminder>& due, const QDate& today);

// A row of the reminders tab (会员提醒): kind, time, content.
struct ReminderRow {
    QString kind, when, content;
};
// The tab's rows: birthday, expiry and locker first, then the events by kind.
std::vector<ReminderRow> reminderRows(const std::vector<DueReminder>& due);

// 一次性提醒, 每天提醒, 每月提醒, 每年提醒 for 提醒类型 0 … 3.
QString eventKindName(int type);

} // namespace frontdesk
