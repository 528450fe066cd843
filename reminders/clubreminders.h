#pragma once
// The reminders due over the whole club: coming birthdays, cards and locker rentals
// running out, and the event reminders due today. Each statement only narrows the rows
// down; whether a row is due is decided by the one rule of the front desk
// (frontdesk/duereminders.h), so the daily list, the reminder query and the member's own
// list never disagree.
#include "frontdesk/duereminders.h"

#include <QDate>
#include <QString>
#include <vector>

namespace db {
class DataModule;
}

namespace reminders {

// A due reminder with the member it belongs to, ready to be listed.
struct ClubReminder {
    QString card;
    QString name;
    QString cardType; // 会员类型 of the member (of the rental row for a locker)
    QString kind;     // "生日提醒", "会员到期提醒", "衣柜到期提醒", "一次性提醒" …
    QString when;     // 会员生日, 到期日期, 截止日期 ("yyyy-mm-dd") or 提醒时间
    QString content;  // "会员生日提醒" … or 提醒内容
};

// Members of every status whose birthday is due with `leadDays`, by card number.
std::vector<ClubReminder> dueBirthdays(db::DataModule& dm, const QDate& today, int leadDays);
// Members in use ("可用") whose card runs out within `leadDays` or has run out, by card number.
std::vector<ClubReminder> dueCardExpiries(db::DataModule& dm, const QDate& today, int leadDays);
// Running rentals (租用) that end within `leadDays` or have ended, one row per rented
// locker, in the order entered.
std::vector<ClubReminder> dueLockers(db::DataModule& dm, const QDate& today, int leadDays);
// Event reminders due today, by kind and then in the order entered.
std::vector<ClubReminder> dueEvents(db::DataModule& dm, const QDate& today);

// Appends `more` to `rows`.
void append(std::vector<ClubReminder>& rows, std::vector<ClubReminder>&& more);

} // namespace reminders
