#pragma once
// Card types (会员卡类型): what a card of a kind gives — visits, days, price, the goods
// discount and an optional daily time window or set of weekdays.
#include "core/money.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace db {
class DataModule;
}

namespace settings {

// The kinds of time restriction (时间段类型).
inline constexpr int kNoSlot = 0;
inline constexpr int kDailySlot = 1;
inline constexpr int kWeekdaySlot = 2;

struct CardType {
    long long id = 0; // 编号
    QString code;     // 类型编号
    QString name;     // 类型名称
    int visits = 0;   // 有效次数; 0: not limited by count
    int days = 0;     // 有效天数; 0: no expiry date at activation
    core::Money price;
    double discount = 1;
    bool hasSlot = false; // 是否有时间段
    int slotKind = kNoSlot;
    QString time1, time2, time3;

    bool counted() const { return visits != 0; }
};

// The names of all card types, in table order (the order they were stored).
QStringList cardTypeNames(db::DataModule& dm);

// The type of that name; nullopt when no type has it.

std::optional<CardType> findCardType(db::DataModule& dm, const QString& name);

// The time restriction as the member panel shows it: "08:00至12:00" for a daily window,
// "一三五" for weekdays, empty for none or an unknown kind.
QString slotText(bool hasSlot, int kind, const QString& time1, const QString& time2, const QString& time3);

// What the entry window holds, as typed.
struct CardTypeEntry {
    QString code;
    QString name;
    QString visits;   // digits; empty counts as 0
    QString days;     // digits; empty counts as 0
    core::Money price;
    QString discount; // digits and "."; empty counts as 1
    bool useSlot = false;
    bool weekly = false; // "按每星期" rather than "按每天"
    QString from, to;    // "hh:nn"
    std::array<bool, 7> weekdays{}; // Monday first
};

enum class CardTypeProblem { None, EmptyCode, EmptyName, CodeExists, NameExists };

// The checks of "确定", in order; the existence checks only when adding.
CardTypeProblem checkCardType(db::DataModule& dm, const CardTypeEntry& e, bool adding);
QString problemText(CardTypeProblem p);

// "hh:nn" with hours 00–23 and minutes 00–59.
bool isTimeOfDay(const QString& text);
// The refusal of a time box that holds no time of day.
QString notATime(const QString& text);

// The values stored for an entry. Throws core::Error when a number box holds text
// that is not a number (a lone "." for instance), or when a daily window is chosen and
// a time box holds no time of day; nothing is written then.
CardType storedValues(const CardTypeEntry& e);

// Inserts (adding) or updates the row `id`, in one transaction. Runs the checks first
// and writes nothing when one fails. An update keeps the row's stored code and name.
CardTypeProblem saveCardType(db::DataModule& dm, const CardTypeEntry& e, bool adding, long long id = 0);

// A type is in use while any member, of any status, carries its name.
bool cardTypeInUse(db::DataModule& dm, const QString& name);

// Deletes the type `id` in one transaction, unless a member uses `name` (checked again
// inside the transaction); false when refused.
bool deleteCardType(db::DataModule& dm, long long id, const QString& name);

// "1010100": Monday first, "1" for an allowed day.
QString weekdayMask(const std::array<bool, 7>& days);

} // namespace settings
