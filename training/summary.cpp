#include "training/summary.h"

#include "db/datamodule.h"
#include "db/statement.h"

#include <memory>
#include <utility>
#include <vector>

namespace training {
namespace {

const QString kEmpty = QStringLiteral("delete from [会员私教汇总]");
// Each card and coach once, ordered by the first copy row of the pair, with that row's
// name and the pair's total. The grouping reads the (card, coach) index.
const QString kBuilt = QStringLiteral(
    "select f.[会员卡号],f.[会员姓名],f.[教练姓名],g.[数量] from "
    "(select min([编号]) as [首行],sum(coalesce([数量],0)) as [数量] from [购买私教副本] "
    "group by [会员卡号],[教练姓名]) g join [购买私教副本] f on f.[编号]=g.[首行] order by g.[首行]");
const QString kStored =
    QStringLiteral("select [编号],[会员卡号],[会员姓名],[教练姓名],[数量] from [会员私教汇总] order by [编号]");
const QString kSetLeft = QStringLiteral("update [会员私教汇总] set [数量]=:sl where [编号]=:id");
const QString kDropFrom = QStringLiteral("delete from [会员私教汇总] where [编号]>=:id");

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

namespace {

struct SummaryRow {
    QVariant card, name, coach;
    double left = 0;
};

bool sameText(const QVariant& a, const QVariant& b) {
    return a.isNull() == b.isNull() && a.toString() == b.toString();
}

} // namespace

// The finished rows are worked out in memory and laid over the stored ones: as long as
// the stored rows, in their order, are the finished rows' card, name and coach, only the
// counts that moved are written; from the first row that differs on, the stored rows are
// dropped and the finished ones appended, which keeps the order. Opening the window with
// nothing changed writes nothing; a purchase or a lesson writes one row.
void rebuildSummary(db::DataModule& dm) {
    db::Transaction tx(dm.mainADOC);
    std::vector<SummaryRow> built;
    {
        db::Statement st(dm.mainADOC, kBuilt);
        while (st.next()) built.push_back({st.value(0), st.value(1), st.value(2), st.value(3).toDouble()});
    }
    std::vector<std::pair<QVariant, double>> moved; // 编号, count
    QVariant firstDiffering;
    size_t kept = 0;
    {
        db::Statement st(dm.mainADOC, kStored);
        while (st.next()) {
            const SummaryRow* b = kept < built.size() ? &built[kept] : nullptr;
            if (!b || !sameText(st.value(1), b->card) || !sameText(st.value(2), b->name) ||
                !sameText(st.value(3), b->coach)) {
                firstDiffering = st.value(0);
                break;
            }
            if (st.value(4).isNull() || st.value(4).toDouble() != b->left) moved.emplace_back(st.value(0), b->left);
            ++kept;
        }
    }
    if (!moved.empty()) {
        db::Statement set(dm.mainADOC, kSetLeft);
        for (const auto& [id, left] : moved) {
            set.reset();
            set.bind(QStringLiteral("sl"), left).bind(QStringLiteral("id"), id);
            set.exec();
        }
    }
    if (!firstDiffering.isNull()) dm.run(kDropFrom, {{QStringLiteral("id"), firstDiffering}});
    if (kept < built.size()) {
        db::Statement insert(dm.mainADOC, kInsert);
        for (size_t i = kept; i < built.size(); ++i) {
            insert.reset();
            insert.bind(QStringLiteral("hykh"), built[i].card)
                .bind(QStringLiteral("hyxm"), built[i].name)
                .bind(QStringLiteral("jlxm"), built[i].coach)
                .bind(QStringLiteral("sl"), built[i].left);
            insert.exec();
        }
    }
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
