#pragma once
// The card lookup of the front desk: everything the member panel shows for a card,
// read afresh from the database at every lookup.
#include <QDate>
#include <QString>
#include <optional>

namespace db {
class DataModule;
}

namespace frontdesk {

// Lead times of 其它设置, in days.
struct ReminderDays {
    int member = 0;   // 会员提醒
    int locker = 0;   // 衣柜提醒
    int birthday = 0; // 生日提醒
};
ReminderDays readReminderDays(db::DataModule& dm);

// The panel's value texts after a lookup, Label25 to Label43 in order.
struct Lookup {
    QString card;         // Label25
    QString name;         // Label26
    QString type;         // Label27
    QString status;       // Label28
    QString visits;       // Label29 "12次"
    QString balance;      // Label30 "0.00元"
    QString points;       // Label31 "0分"
    QString remaining;    // Label32 "3次"
    QString opened;       // Label33 "yyyy-mm-dd" or empty
    QString expires;      // Label34
    QString slot;         // Label35 "08:00至12:00", "一三五"
    QString lastVisit;    // Label36 "yyyy-mm-dd hh:nn:ss"
    QString coach;        // Label37
    QString consultant;   // Label38
    QString locker;       // Label39
    QString lockerExpiry; // Label40
    QString mobile;       // Label41
    QString phone;        // Label42
    QString hint;         // Label43

    // The stored counters, which the unattended check-in records from.
    long long visitCount = 0;
    long long remainingCount = 0;
    ReminderDays days;
};

// The member of that card (the text as given); nullopt when no member has it.
std::optional<Lookup> lookupCard(db::DataModule& dm, const QString& card, const QDate& today);

// The hint pieces: activation, expiry, leave today, locker.
struct HintFacts {
    bool opened = false;
    QDate expires;               // invalid: none
    QDate leaveFrom, leaveTo;    // the first leave covering today; invalid: none
    QDate lockerExpires;         // invalid: none
};
QString hintText(const HintFacts& f, const QDate& today, const ReminderDays& days);

// The first leave row of the card with start <= today <= end; nullopt when none.
std::optional<std::pair<QDate, QDate>> leaveToday(db::DataModule& dm, const QString& card, const QDate& today);

// "n次", "n分": the display form of a count; the number back from such a text.
QString countText(long long n, const QString& unit);
long long countOf(const QString& labelText);

} // namespace frontdesk
