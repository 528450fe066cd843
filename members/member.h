#pragma once
// The member of a card as a value: the 会员信息 row and what hangs on it (the card type,
// the last visit, the rented locker, leave, event reminders), read by one rule.
#include "core/money.h"
#include "settings/cardtypes.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class DataModule;
}

namespace members {

// Lead times of 其它设置, in days.
struct ReminderDays {
    int member = 0;   // 会员提醒
    int locker = 0;   // 衣柜提醒
    int birthday = 0; // 生日提醒
};
ReminderDays readReminderDays(db::DataModule& dm);

struct Leave {
    QDate from, to;
};

// One row of 事件提醒, as stored.
struct EventReminder {
    int type = 0;     // 提醒类型: 0 one-time, 1 daily, 2 monthly, 3 yearly
    QString when;     // 提醒时间
    QString content;  // 提醒内容
};

// The member of a card with everything the panel, check-in, the record tabs and the
// members windows need, read afresh from the database, each row once.
struct Member {
    // 会员信息
    QString card;
    QString name;
    QString type;   // 会员类型: the card type's name
    QString status; // 会员状态: "可用" or "禁用"
    long long visits = 0;    // 刷卡次数
    long long remaining = 0; // 有效次数
    core::Money balance;     // 卡内余额
    long long points = 0;    // 会员积分, rounded to a whole number
    QDate opened;            // 开卡日期; invalid: not yet activated
    QDate expires;           // 到期日期; invalid: none
    QString birthday;        // 会员生日 "mm-dd"; "00-00" or empty: none
    QString coach, consultant, locker, mobile, phone;
    QString photo;           // 会员照片: path of the picture file

    std::optional<settings::CardType> cardType; // nullopt: the type no longer exists
    QDateTime lastVisit;     // invalid: never visited
    QDate lockerExpires;     // 截止日期 of the rented (租用) row of `locker`; invalid: none
    QDate rentalEnds;        // 截止日期 of the card's first 租用 rental; invalid: none
    std::optional<Leave> leaveToday; // the first leave running on the lookup's day (start ≤ day < end)
    std::vector<EventReminder> events; // the card's event reminders, in stored order
    ReminderDays days;       // the lead times read with the member

    bool activated() const { return opened.isValid(); }
    bool counted() const { return cardType && cardType->counted(); }
};

// The member of that card (the text as given); nullopt when no member has it.
std::optional<Member> lookupMember(db::DataModule& dm, const QString& card, const QDate& today);

} // namespace members
