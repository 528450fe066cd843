#pragma once
// Locker rental, renewal and return. The ledger 衣柜出租 gets a "租用" row per rental
// and per renewal (each dated the day its money was taken), the rental's "租用" rows
// become "注销" at the return, which adds a "退柜" row paying the deposit back as a
// negative amount. The locker's state and the member's 衣柜编号 move with them, each
// action in one transaction.
#include "core/money.h"
#include "lockers/catalogue.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class DataModule;
class Filter;
}

namespace lockers {

// 出租状态 of a ledger row.
inline const QString kRenting = QStringLiteral("租用");
inline const QString kEnded = QStringLiteral("注销");
inline const QString kReturned = QStringLiteral("退柜");

// The default rental period: today to today + 30 days; a renewal proposes + 90 days.
inline constexpr int kRentalDays = 30;
inline constexpr int kRenewalDays = 90;

// The rental picker's list: "可用" lockers only unless all are shown, narrowed to codes
// containing the trimmed text (taken literally).
db::Filter pickerFilter(bool showAll, const QString& text);

// The member a locker is rented to (from the panel, the picker or the view).
struct Renter {
    QString card;
    QString name;
    QString type; // 会员类型
};

// A new rental as the window holds it.
struct RentalEntry {
    QString locker; // 衣柜编号
    QDate from;
    QDate to;
    core::Money rent;
    QString remark;
    long long lockerId = 0; // the catalogue row when known (the view); else found by code
};

enum class RentProblem { None, NoMember, NoLocker, NotFree, HasLocker, BadPeriod };
// The refusal's text; `fromView` words "not free" as the management view does.
QString problemText(RentProblem p, bool fromView = false);

// Checks of a rental that need no database: a period whose end is before its start.
RentProblem checkPeriod(const RentalEntry& e);

// Rents the locker to the member, in one transaction: the "租用" row dated `today` with the
// locker's deposit, the locker "已租" with the member and the end date, the member's
// 衣柜编号. Refused (nothing written) when the member is unknown, the locker is unknown or
// not "可用", or the member holds a locker already.
RentProblem rentLocker(db::DataModule& dm, const Renter& who, const RentalEntry& e, const QDate& today);

// Member entry: the chosen locker in the scratch row 临时衣柜出租 (emptied first), which
// the new member's save turns into the rental. Refused when the locker is not "可用".
RentProblem chooseForNewMember(db::DataModule& dm, const RentalEntry& e, const QDate& today);

// A running rental: the rented locker with its member, end date and the deposit paid.
struct RunningRental {
    Locker locker;
    QString card;
    QString name;
    QString type;
    QDate ends;          // the end of the rental
    core::Money deposit; // the deposit paid for it, to be paid back
    QString remark;      // the rental's remark
};

// The rental of the panel's member (card and the member's 衣柜编号); nullopt when the
// member has no locker or the locker is not rented to the card.
std::optional<RunningRental> rentalOfMember(db::DataModule& dm, const QString& card, const QString& lockerCode);
// The rental of a locker of the catalogue; nullopt when it is not "已租".
std::optional<RunningRental> rentalOfLocker(db::DataModule& dm, long long lockerId);

inline const QString kNoRental = QStringLiteral("该会员没有租用衣柜，不能续费！");
inline const QString kNoRentalToReturn = QStringLiteral("该会员没有租用衣柜，不能退柜！");

// Renews the rental up to `newEnd` for `fee`, in one transaction: a "租用" row of its own
// dated `today` (rent = the fee, deposit 0, covering the day after the old end to the new
// end), every "租用" row of the rental and the locker moved to the new end. Throws
// core::Error (nothing written) when the rental is no longer running or the new end is
// not a date, or is not after the old end (not before today when no end is known).
void renewLocker(db::DataModule& dm, const RunningRental& r, const QDate& newEnd, core::Money fee,
                 const QString& remark, const QDate& today);

// Takes the locker back, in one transaction: the locker "可用" without member or end date,
// the member's 衣柜编号 emptied, the rental's "租用" rows marked "注销" and a "退柜" row
// dated `today` paying the deposit back (押金 = minus the deposit paid). Throws core::Error
// (nothing written) when the rental is no longer running.
void returnLocker(db::DataModule& dm, const RunningRental& r, const QDate& today);

} // namespace lockers
