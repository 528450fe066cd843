#pragma once
// The single row of 其它设置: points rates, reminder lead times, the daily reminder switch
// and unattended mode, as the 其它设置 window edits them.
#include "core/money.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class DataModule;
}

namespace settings {

struct OtherSettings {
    core::Money introductionRate; // 介绍积分: yuan of a new member's price per referrer point
    core::Money consumptionRate;  // 消费积分: yuan of goods per point
    int exchangePoints = 0;       // 使用积分
    int exchangeDays = 0;         // 兑换会籍
    int lockerDays = 0;           // 衣柜提醒
    int memberDays = 0;           // 会员提醒
    int birthdayDays = 0;         // 生日提醒
    bool dailyReminders = false;  // 每日提醒
    bool unattended = false;      // 无人值守
    bool operator==(const OtherSettings&) const = default;
};

OtherSettings readOtherSettings(db::DataModule& dm);
// Stores the row in one action with its log row (what changed, "旧 → 新").
void saveOtherSettings(db::DataModule& dm, const OtherSettings& s, const QString& operatorName, const QDateTime& now);

// A number box of the window: empty is 0; nullopt when the text is not a whole number
// from 0 up (or too large to keep).
std::optional<int> wholeNumber(const QString& text);

// The rule line of the points-for-membership window: "使用1000积分可换30天会籍".
QString pointsRuleText(int points, int days);

} // namespace settings
