#include "ops/actionlog.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "db/statement.h"

#include <limits>

namespace ops {
namespace {

const QString kInsert = QStringLiteral(
    "insert into [操作日志] ([时间],[操作员],[功能],[会员卡号],[摘要],[金额],[小票]) "
    "values(:sj,:czy,:gn,:hykh,:zy,:je,:xp)");

const QString kStoredReceipt = QStringLiteral(
    "select [小票] from [操作日志] where [会员卡号]=:hykh and [时间]=:sj and ([功能]=:gn1 or [功能]=:gn2) "
    "and [小票] is not null order by [编号] desc");
// The newest change to the card logged before row `bh`, with the number it changed from.
const QString kChangeInto = QStringLiteral(
    "select [编号],[时间],[小票] from [操作日志] where [会员卡号]=:hykh and [功能]=:gn and [编号]<:bh "
    "and [小票] is not null order by [编号] desc");

QString receiptUnder(db::DataModule& dm, const QStringList& functions, const QString& card, const QDateTime& when) {
    return db::scalar(dm.mainADOC, kStoredReceipt,
                      {{QStringLiteral("hykh"), card},
                       {QStringLiteral("sj"), when},
                       {QStringLiteral("gn1"), functions.value(0)},
                       {QStringLiteral("gn2"), functions.value(1, functions.value(0))}})
        .toString();
}

} // namespace

QString storedReceipt(db::DataModule& dm, const QStringList& functions, const QString& card, const QDateTime& when) {
    // The rows keep the number the member had then: walk the member's card changes back
    // from the newest, each to the number it changed from, until the card held at `when`.
    QString held = card;
    qint64 below = std::numeric_limits<qint64>::max();
    for (;;) {
        db::Statement st(dm.mainADOC, kChangeInto);
        st.bind(QStringLiteral("hykh"), held);
        st.bind(QStringLiteral("gn"), kCardChange);
        st.bind(QStringLiteral("bh"), below);
        const bool changed = st.next();
        const QDateTime at = changed ? core::parseDateTime(st.value(1).toString()) : QDateTime();
        if (!changed || at <= when) {
            const QString kept = receiptUnder(dm, functions, held, when);
            // A change in the very second of the receipt: it may have come before or after.
            if (!kept.isEmpty() || !changed || at < when) return kept;
        }
        below = st.value(0).toLongLong();
        held = st.value(2).toString();
    }
}

void logAction(db::DataModule& dm, const LogEntry& e) {
    dm.run(kInsert, {{QStringLiteral("sj"), e.when.isValid() ? e.when : core::now()},
                     {QStringLiteral("czy"), e.operatorName.isEmpty() ? core::session().operatorName : e.operatorName},
                     {QStringLiteral("gn"), e.function},
                     {QStringLiteral("hykh"), e.card},
                     {QStringLiteral("zy"), e.summary},
                     {QStringLiteral("je"), QVariant::fromValue(e.amount)},
                     {QStringLiteral("xp"), e.receipt.isEmpty() ? QVariant() : QVariant(e.receipt)}});
}

QString changed(const QString& what, const QString& before, const QString& after) {
    return what + QLatin1Char(' ') + (before.isEmpty() ? QStringLiteral("（空）") : before) + QStringLiteral(" → ") +
           (after.isEmpty() ? QStringLiteral("（空）") : after);
}

QString receiptText(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }
QStringList receiptLines(const QString& text) { return text.split(QLatin1Char('\n')); }

} // namespace ops
