#include "maintenance/cleanup.h"

#include "db/connection.h"
#include "db/datamodule.h"
#include "ops/actionlog.h"

#include <QStringList>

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
    const QVariantMap today{{QStringLiteral("today"), now.date()}};
    const QVariantMap moment{{QStringLiteral("now"), now}};
    // The journals in the order they are emptied, each with the name the log gives it.
    const struct {
        const char* sql;
        const char* table;
        const QVariantMap* params;
    } steps[] = {
        {kExchanges, "兑换商品", nullptr},      {kUsedUpPurchases, "购买私教", nullptr},
        {kUsedUpCopies, "购买私教副本", nullptr}, {kPayments, "会员充值", nullptr},
        {kVisits, "会员登记", nullptr},         {kEndedLeave, "会员请假", &today},
        {kSales, "会员消费", nullptr},          {kPaymentSplits, "金额记录", nullptr},
        {kStockMovements, "商品进退单", nullptr}, {kPastReminders, "事件提醒", &moment},
        {kLessonsUsed, "私教消费", nullptr},     {kEndedRentals, "衣柜出租", nullptr},
    };
    db::Transaction tx(dm.mainADOC);
    QStringList removed;
    for (const auto& step : steps) {
        const int n = step.params ? dm.run(QString::fromUtf8(step.sql), *step.params) : dm.run(QString::fromUtf8(step.sql));
        if (n > 0) removed << QStringLiteral("%1 %2行").arg(QString::fromUtf8(step.table)).arg(n);
    }
    // The log itself is kept: the cleanup is one more row in it.
    ops::logAction(dm, {QStringLiteral("数据清理"), {},
                        removed.isEmpty() ? QStringLiteral("数据清理，没有要清理的记录")
                                          : QStringLiteral("数据清理：") + removed.join(QStringLiteral("，")),
                        {}, {}, {}, now});
    tx.commit();
}

} // namespace maintenance
