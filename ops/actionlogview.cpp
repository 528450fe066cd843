/*
 * Decides who may read the action log, loads the log rows for a query and builds the heading texts
 * of its printout.
 */
#include "ops/actionlogview.h"

#include "core/datetext.h"
#include "db/datamodule.h"
#include "db/filter.h"
#include "db/schema.h"

namespace ops {

// An exact, case-sensitive comparison of the name.
bool mayReadLog(const QString& operatorName) { return operatorName == QString::fromUtf8(db::schema::kSuperUser); }

db::Dataset& loadLog(db::DataModule& dm, const LogQuery& q) {
    // The narrowing is the statement's: a year's log narrowed to one card builds only
    // that card's rows.
    const core::DayRange r = core::dayRange(q.from, q.to);
    // Texts are trimmed first, so one of only spaces counts as empty. Each call reopens the same
    // ADOQ_czrz, replacing the rows of the previous query.
    return dm.reopen(dm.ADOQ_czrz, {{QStringLiteral("rq1"), r.from},
                                    {QStringLiteral("rq2"), r.to},
                                    {QStringLiteral("czy"), db::containsPattern(q.operatorText.trimmed())},
                                    {QStringLiteral("gn"), db::containsPattern(q.functionText.trimmed())},
                                    {QStringLiteral("hykh"), db::containsPattern(q.cardText.trimmed())}});
}

// The caller passes the time in, so the printed time is the one it chose.
reports::Labels logReportLabels(const LogQuery& q, const QDateTime& now) {
    return {{QStringLiteral("QRLabel2"),
             QStringLiteral("查询日期：") + core::dateText(q.from) + QStringLiteral("至") + core::dateText(q.to)},
            {QStringLiteral("QRLabel3"), QStringLiteral("打印时间：") + core::dateTimeText(now)}};
}

} // namespace ops
