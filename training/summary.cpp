#include "training/summary.h"

#include "db/datamodule.h"
#include "db/statement.h"

namespace training {
namespace {

const QString kEmpty = QStringLiteral("delete from [会员私教汇总]");
// Each card and coach once, ordered by the first copy row of the pair, with that row's
// name and the pair's total. The grouping reads the (card, coach) index.
const QString kRebuild = QStringLiteral(
    "insert into [会员私教汇总] ([会员卡号],[会员姓名],[教练姓名],[数量]) "
    "select f.[会员卡号],f.[会员姓名],f.[教练姓名],g.[数量] from "
    "(select min([编号]) as [首行],sum(coalesce([数量],0)) as [数量] from [购买私教副本] "
    "group by [会员卡号],[教练姓名]) g join [购买私教副本] f on f.[编号]=g.[首行] order by g.[首行]");

const QString kCopies =
    QStringLiteral("select [会员卡号],[会员姓名],[教练姓名],[数量] from [购买私教副本] order by [编号]");
const QString kFind = QStringLiteral(
    "select rowid from [会员私教汇总] where [会员卡号] is :hykh and [教练姓名] is :jlxm");
const QString kAdd = QStringLiteral("update [会员私教汇总] set [数量]=[数量]+:sl where rowid=:id");
const QString kInsert = QStringLiteral(
    "insert into [会员私教汇总] ([会员卡号],[会员姓名],[教练姓名],[数量]) values(:hykh,:hyxm,:jlxm,:sl)");

} // namespace

void rebuildSummary(db::DataModule& dm) {
    db::Transaction tx(dm.mainADOC);
    dm.run(kEmpty);
    dm.run(kRebuild);
    tx.commit();
}

void rebuildSummaryByWalk(db::DataModule& dm, const db::Transaction&) {
    dm.run(kEmpty);
    db::Statement copies(dm.mainADOC, kCopies);
    db::Statement find(dm.mainADOC, kFind);
    db::Statement add(dm.mainADOC, kAdd);
    db::Statement insert(dm.mainADOC, kInsert);
    while (copies.next()) {
        const QVariant card = copies.value(0), name = copies.value(1), coach = copies.value(2);
        const double n = copies.value(3).toDouble();
        find.reset();
        find.bind(QStringLiteral("hykh"), card).bind(QStringLiteral("jlxm"), coach);
        if (find.next()) {
            add.reset();
            add.bind(QStringLiteral("sl"), n).bind(QStringLiteral("id"), find.value(0));
            add.exec();
        } else {
            insert.reset();
            insert.bind(QStringLiteral("hykh"), card)
                .bind(QStringLiteral("hyxm"), name)
                .bind(QStringLiteral("jlxm"), coach)
                .bind(QStringLiteral("sl"), n);
            insert.exec();
        }
    }
}

} // namespace training
