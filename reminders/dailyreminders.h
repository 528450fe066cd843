#pragma once
// The daily reminder list (每日提醒): birthdays, card expiries, locker ends and the event
// reminders due today over the whole club, in that order; and the switch that shows it
// after every login.
#include "reminders/clubreminders.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace db {
class DataModule;
}

namespace reminders {

// 其它设置: 每日提醒 and the three lead times.
struct DailySettings {
    bool showAfterLogin = false;
    int birthdayDays = 0; // 生日提醒
    int memberDays = 0;   // 会员提醒
    int lockerDays = 0;   // 衣柜提醒
};
DailySettings readDailySettings(db::DataModule& dm);

// The day's rows, in list order.
std::vector<ClubReminder> dailyReminders(db::DataModule& dm, const QDate& today, const DailySettings& s);

// Empties 每日提醒 and writes the rows into it, all or nothing; returns how many.
int fillDailyList(db::DataModule& dm, const std::vector<ClubReminder>& rows);

// Where the pass runs: after a login only when the switch is on; from the tool button always.
enum class DailyPass { AfterLogin, OnDemand };
struct DailyPassResult {
    bool ran = false;  // false: after a login with the switch off; nothing was done
    int rows = 0;      // rows now in 每日提醒
    bool showAfterLogin = false; // the switch as stored
};
DailyPassResult runDailyPass(db::DataModule& dm, const QDate& today, DailyPass where);

// "关闭" of the daily list: stores the switch; true when it changed (and was logged).
bool saveShowAfterLogin(db::DataModule& dm, bool on, const QString& operatorName, const QDateTime& now);

} // namespace reminders
