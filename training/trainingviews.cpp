/*
 * Builds the row filters for the summary, purchase and consumption lists, deletes a purchase and
 * words the period lines of two printouts. The three filters share one helper for card and coach,
 * and the two dated lists put a range of whole days in front of it. Deletion reads the purchase
 * first, then removes its rows, rebuilds the summary and logs the action inside a single
 * transaction.
 */
#include "training/trainingviews.h"

#include "core/datetext.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "ops/actionlog.h"
#include "settings/staff.h"
#include "training/summary.h"

#include <cmath>

namespace training {
namespace {

const QString kDeleteCopy = QStringLiteral("delete from [购买私教副本] where [编号]=:bh");
const QString kDeletePurchase = QStringLiteral("delete from [购买私教] where [编号]=:bh");
const QString kPurchase = QStringLiteral(
    "select [会员卡号],[会员姓名],[教练姓名],[购买日期],[数量],[总金额],[状态] from [购买私教] where [编号]=:bh");

// Starts from an empty filter and adds a condition for each box that restricts something. Card "
// 12 " with 所有教练 gives just "card contains 12"; a blank card and 所有教练 leave the filter empty.
db::Filter cardAndCoach(const QString& cardColumn, const QString& card, const QString& coachColumn,
                        const QString& coach) {
    db::Filter f;
    const QString text = card.trimmed();
    if (!text.isEmpty()) f = f && db::Filter::contains(cardColumn, text);
    if (!coach.isEmpty() && coach != kAllCoaches) f = f && db::Filter::equals(coachColumn, coach);
    return f;
}

// Both ends count, so the same day given twice covers that day from 00:00:00 to 23:59:59.
db::Filter days(const QString& column, const QDate& from, const QDate& to) {
    return db::Filter::atLeast(column, QDateTime(from, QTime(0, 0, 0))) &&
           db::Filter::atMost(column, QDateTime(to, QTime(23, 59, 59)));
}

reports::Labels lines(const QString& caption, const QString& from, const QString& to, const QDateTime& now) {
    return {{QStringLiteral("QRLabel2"), caption + from + QStringLiteral("至") + to},
            {QStringLiteral("QRLabel3"), QStringLiteral("打印时间：") + core::dateTimeText(now)}};
}

} // namespace

// 所有教练 comes first because the management window selects index 0 to start without a coach
// restriction.
QStringList coachChoices(db::DataModule& dm) { return QStringList{kAllCoaches} + settings::coachNames(dm); }

db::Filter summaryFilter(const QString& card, const QString& coach) {
    return cardAndCoach(QStringLiteral("会员卡号"), card, QStringLiteral("教练姓名"), coach);
}

db::Filter purchaseFilter(const QDate& from, const QDate& to, const QString& card, const QString& coach) {
    return days(QStringLiteral("购买日期"), from, to) && summaryFilter(card, coach);
}

db::Filter consumptionFilter(const QDate& from, const QDate& to, const QString& card, const QString& coach) {
    return days(QStringLiteral("消费日期"), from, to) &&
           cardAndCoach(QStringLiteral("会员卡号"), card, QStringLiteral("教练"), coach);
}

// The order matters: the log text needs the row before it is deleted, and the summary is rebuilt
// from the copies, so the copy must be gone by then. Committing last makes deletion, rebuild and
// log entry take effect together.
void deletePurchase(db::DataModule& dm, long long id) {
    db::Transaction tx(dm.mainADOC);
    ops::LogEntry entry{QStringLiteral("私教管理"), {}, {}, {}, {}, {}, {}};
    {
        db::Statement st(dm.mainADOC, kPurchase);
        st.bind(QStringLiteral("bh"), id);
        if (st.next()) {
            entry.card = st.value(0).toString();
            const core::Money total = core::Money::fromYuan(st.value(5).toDouble());
            // Logged with the opposite sign, as the deletion takes the sale back: a total of 300
            // is recorded as -300.
            entry.amount = -total;
            entry.summary = QStringLiteral("删除私教%1 %2，教练 %3，%4 %5节，总金额 %6")
                                .arg(st.value(6).toString(), st.value(1).toString(), st.value(2).toString(),
                                     core::dateText(core::parseDate(st.value(3).toString())), QString::number(std::llround(st.value(4).toDouble())),
                                     total.text());
        }
    }
    dm.run(kDeleteCopy, {{QStringLiteral("bh"), id}});
    dm.run(kDeletePurchase, {{QStringLiteral("bh"), id}});
    rebuildSummary(dm);
    // A purchase already gone leaves nothing to record.
    if (!entry.summary.isEmpty()) ops::logAction(dm, entry);
    tx.commit();
}

reports::Labels purchaseReportLabels(const QString& from, const QString& to, const QDateTime& now) {
    return lines(QStringLiteral("查询时间："), from, to, now);
}

reports::Labels consumptionReportLabels(const QString& from, const QString& to, const QDateTime& now) {
    return lines(QStringLiteral("消费时间："), from, to, now);
}

} // namespace training
