#include "training/summary.h"

#include "db/datamodule.h"
#include "db/statement.h"

#include <memory>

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
// The summary row of a card and coach; a card or coach not stored (null) is matched as
// such, so the find has one form for each of the two that is null.
QString findSql(bool noCard, bool noCoach) {
    return QStringLiteral("select [编号] from [会员私教汇总] where %1 and %2")
        .arg(noCard ? QStringLiteral("[会员卡号] is null") : QStringLiteral("[会员卡号]=:hykh"),
             noCoach ? QStringLiteral("[教练姓名] is null") : QStringLiteral("[教练姓名]=:jlxm"));
}
const QString kAdd = QStringLiteral("update [会员私教汇总] set [数量]=[数量]+:sl where [编号]=:id");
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
    std::unique_ptr<db::Statement> finds[2][2];
    db::Statement add(dm.mainADOC, kAdd);
    db::Statement insert(dm.mainADOC, kInsert);
    while (copies.next()) {
        const QVariant card = copies.value(0), name = copies.value(1), coach = copies.value(2);
        const double n = copies.value(3).toDouble();
        std::unique_ptr<db::Statement>& form = finds[card.isNull()][coach.isNull()];
        if (!form) form = std::make_unique<db::Statement>(dm.mainADOC, findSql(card.isNull(), coach.isNull()));
        db::Statement& find = *form;
        find.reset();
        if (!card.isNull()) find.bind(QStringLiteral("hykh"), card);
        if (!coach.isNull()) find.bind(QStringLiteral("jlxm"), coach);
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
