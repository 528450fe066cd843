#pragma once
// The event reminders of the members (事件提醒): their stored text forms, checked before
// they are stored; adding, changing and deleting them, each one action; and the query of
// the 事件提醒 window over every reminder of the club.
#include "reminders/clubreminders.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class DataModule;
}

namespace reminders {

// 提醒类型 as stored.
enum EventKind { OneOff = 0, Daily = 1, Monthly = 2, Yearly = 3 };

// A reminder as the entry window edits it; only the fields of its kind count.
struct ReminderEntry {
    QString card, name, cardType; // the member's 会员卡号, 会员姓名, 会员类型
    int kind = OneOff;
    QDate date;        // one-off
    int month = 1;     // yearly
    int day = 1;       // monthly, yearly
    QString time;      // "hh:nn:ss" as typed into the time box
    QString content;   // 提醒内容, trimmed when stored
};

// The control a refusal sends the operator back to.
enum class EntryField { Content, Date, Month, Day, Time };
struct EntryRefusal {
    QString message;
    EntryField field;
};
// Empty content; an unfinished time, hours past 23, minutes or seconds past 59; a day the
// month does not have (February counts 29 days for a yearly reminder).
std::optional<EntryRefusal> checkEntry(const ReminderEntry& e);

// The stored 提醒时间 of the entry: "yyyy-mm-dd hh:nn:ss", "hh:nn:ss", "dd hh:nn:ss",
// "mm-dd hh:nn:ss".
QString storedTime(const ReminderEntry& e);
// The entry's date and time fields from a stored 提醒时间 of its kind; fields the text does
// not give keep what `defaults` holds.
ReminderEntry entryFromStored(int kind, const QString& when, const ReminderEntry& defaults);

// A stored reminder.
struct StoredReminder {
    long long id = 0; // 编号
    QString card, name, cardType;
    int kind = 0;
    QString when, content;
};
std::optional<StoredReminder> findReminder(db::DataModule& dm, long long id);

// Each one transaction with its log row; they throw core::Error when checkEntry refuses.
long long addReminder(db::DataModule& dm, const ReminderEntry& e, const QString& operatorName, const QDateTime& now);
void updateReminder(db::DataModule& dm, long long id, const ReminderEntry& e, const QString& operatorName,
                    const QDateTime& now);
void deleteReminder(db::DataModule& dm, long long id, const QString& operatorName, const QDateTime& now);

// The member panel's 删除提醒: every stored reminder of the card with this time and content
// (identical ones go together); returns how many. A row of a card or locker expiry cannot
// be deleted: isExpiryRow.
bool isExpiryRow(const QString& kindWord);
int deleteMemberReminders(db::DataModule& dm, const QString& card, const QString& when, const QString& content,
                          const QString& operatorName, const QDateTime& now);

// The query page: the eight kinds of ComboBox1, in order.
enum class QueryKind { All, Birthday, CardExpiry, Locker, OneOff, Daily, Monthly, Yearly };
QString queryKindText(QueryKind k); // "所有提醒", "生日提醒" …

struct ReminderQuery {
    QueryKind kind = QueryKind::All;
    int leadDays = 0;            // birthdays, expiries, lockers
    QDate from, to;              // one-off
    QString timeFrom, timeTo;    // daily: "hh:nn:ss"
    int dayFrom = 1, dayTo = 31; // monthly
    int monthFrom = 1, dayOfMonthFrom = 1, monthTo = 12, dayOfMonthTo = 31; // yearly
};
// The rows of the query, over every member and every reminder. "所有提醒" takes the three
// lead times of 其它设置 and lists every event reminder whatever its date.
std::vector<ClubReminder> queryReminders(db::DataModule& dm, const ReminderQuery& q, const QDate& today);
// Empties 临时事件提醒 and writes the rows into it; returns how many.
int fillQueryTable(db::DataModule& dm, const std::vector<ClubReminder>& rows);

} // namespace reminders
