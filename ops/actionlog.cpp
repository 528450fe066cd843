#include "ops/actionlog.h"

#include "core/clock.h"
#include "core/session.h"
#include "db/datamodule.h"

namespace ops {
namespace {

const QString kInsert = QStringLiteral(
    "insert into [操作日志] ([时间],[操作员],[功能],[会员卡号],[摘要],[金额],[小票]) "
    "values(:sj,:czy,:gn,:hykh,:zy,:je,:xp)");

} // namespace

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
