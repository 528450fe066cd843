#pragma once
// The locker catalogue (衣柜设置): lockers added in batches of numbers, edited and
// deleted one by one. A rented locker is changed only by its rental and its return.
#include "core/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class DataModule;
}

namespace lockers {

// 状态 of a locker.
inline const QString kFree = QStringLiteral("可用");
inline const QString kRented = QStringLiteral("已租");
inline const QString kDamaged = QStringLiteral("损坏");
inline const QString kInUse = QStringLiteral("占用");
// The four states in the order the lists offer them.
QStringList lockerStates();

// One row of 衣柜设置.
struct Locker {
    long long id = 0; // 编号
    QString code;     // 衣柜编号
    QString name;     // 衣柜名称
    core::Money deposit;
    QString state;
    QString card;   // renting member; empty when free
    QString member; // the member's name
    QDate ends;     // 到期日期; invalid when free
    QString remark;

    bool rented() const { return state == kRented; }
};

std::optional<Locker> lockerById(db::DataModule& dm, long long id);
// The locker of a code; the first by 编号 should older data hold twins.
std::optional<Locker> lockerByCode(db::DataModule& dm, const QString& code);

// 增加衣柜: codes prefix + start .. prefix + end, as the boxes hold them.
struct Batch {
    QString prefix;
    QString start; // digits; empty counts as 0
    QString end;
    core::Money deposit;
    QString remark;
};

struct BatchResult {
    QString refusal;     // non-empty: nothing was written
    int added = 0;
    QStringList skipped; // codes that already existed and were left as they are
};

// The most lockers one batch adds.
inline constexpr long long kMostPerBatch = 1000;

// The codes a batch makes, in order; empty when the end is below the start.
QStringList batchCodes(const Batch& b);
// Adds the lockers whose codes are new, in one transaction; codes that exist are skipped
// and named in the result. Refuses an end below the start, and a run of more than
// kMostPerBatch lockers.
BatchResult addLockers(db::DataModule& dm, const Batch& b);
// The notice after a batch that skipped codes: they are named (the first ten, then a count).
QString skippedNotice(const BatchResult& r);

// 修改衣柜: the boxes of the edit window.
struct Edit {
    long long id = 0;
    QString code;
    QString name;
    core::Money deposit;
    QString state;
    QString remark;
};

enum class EditProblem { None, Rented, EmptyCode, CodeTaken, RentedByHand, Gone };
QString problemText(EditProblem p);
// Updates the locker in one transaction, unless it is rented, the code is empty or held
// by another locker, or "已租" is chosen by hand (a locker is rented only by a rental).
EditProblem editLocker(db::DataModule& dm, const Edit& e);

// 删除衣柜: false (nothing deleted) when the locker is rented.
bool deleteLocker(db::DataModule& dm, long long id);

inline const QString kEditRented = QStringLiteral("该衣柜处于已租状态，不能修改！");
inline const QString kDeleteRented = QStringLiteral("该衣柜处于已租状态，不能删除！");

} // namespace lockers
