#include "maintenance/cleanup.h"

#include "db/connection.h"
#include "db/datamodule.h"

namespace maintenance {
namespace {

const char* const kExchanges = "delete from [兑换商品]";
// A purchase goes with its copy once no lesson is left on it; a copy whose purchase row
// is already gone (the member was deleted) still carries lessons and stays.
const char* const kUsedUpPurchases =
    "delete from [购买私教] where [编号] not in (select [编号] from [购买私教副本] where coalesce([数量],0) > 0)";
const char* const kUsedUpCopies = "delete from [购买私教副本] where coalesce([数量],0) <= 0";
const char* const kPayments = "delete from [会员充值]";
const char* const kVisits = "delete from [会员登记]";
// A leave still running moves the card's expiry when it ends early or is deleted.
const char* const kEndedLeave = "delete from [会员请假] where [结束日期] is null or [结束日期] < :today";
const char* const kSales = "delete from [会员消费]";
const char* const kPaymentSplits = "delete from [金额记录]";
const char* const kStockMovements = "delete from [商品进退单]";
const char* const kPastReminders = "delete from [事件提醒] where [提醒类型] = 0 and [提醒时间] < :now";
const char* const kLessonsUsed = "delete from [私教消费]";
// The running rental of a rented locker is what renewal and return work on.
const char* const kEndedRentals = "delete from [衣柜出租] where coalesce([出租状态],'') <> '租用'";

} // namespace

void cleanupJournals(db::DataModule& dm, const QDateTime& now) {
    db::Transaction tx(dm.mainADOC);
    dm.run(QString::fromUtf8(kExchanges));
    dm.run(QString::fromUtf8(kUsedUpPurchases));
    dm.run(QString::fromUtf8(kUsedUpCopies));
    dm.run(QString::fromUtf8(kPayments));
    dm.run(QString::fromUtf8(kVisits));
    dm.run(QString::fromUtf8(kEndedLeave), {{QStringLiteral("today"), now.date()}});
    dm.run(QString::fromUtf8(kSales));
    dm.run(QString::fromUtf8(kPaymentSplits));
    dm.run(QString::fromUtf8(kStockMovements));
    dm.run(QString::fromUtf8(kPastReminders), {{QStringLiteral("now"), now}});
    dm.run(QString::fromUtf8(kLessonsUsed));
    dm.run(QString::fromUtf8(kEndedRentals));
    tx.commit();
}

} // namespace maintenance
