/*
 * Turns a pair of dates and a search text into a filtered dataset, and builds the label texts of
 * the two printouts. The dates go into the query as parameters; the text is applied afterwards as
 * a filter on the opened rows.
 */
#include "members/paymentstats.h"

#include "core/datetext.h"
#include "db/datamodule.h"

namespace members {

db::Filter cardOrNameFilter(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    return db::Filter::contains(QStringLiteral("会员卡号"), t) || db::Filter::contains(QStringLiteral("会员姓名"), t);
}

db::Dataset& loadPayments(db::DataModule& dm, const QDate& from, const QDate& to, const QString& text) {
    const core::DayRange r = core::dayRange(from, to);
    db::Dataset& ds = dm.reopen(dm.ADOQ_hycz, {{QStringLiteral("rq1"), r.from}, {QStringLiteral("rq2"), r.to}});
    // Set even for a blank text, so a filter from an earlier search does not stay on.
    ds.setFilter(cardOrNameFilter(text));
    return ds;
}

reports::Labels paymentReportLabels(const QString& fromText, const QString& toText, const QDateTime& now) {
    return {{QStringLiteral("QRLabel2"), QStringLiteral("统计日期：") + fromText + QStringLiteral("至") + toText},
            {QStringLiteral("QRLabel3"), QStringLiteral("打印时间：") + core::dateTimeText(now)}};
}

reports::Labels paymentHistoryLabels(const QString& cardNo, const QString& memberName, const QDateTime& now) {
    // QRLabel2 carries the print time here, whereas in paymentReportLabels it carries the date
    // range.
    return {{QStringLiteral("QRLabel2"), QStringLiteral("打印时间：") + core::dateTimeText(now)},
            {QStringLiteral("QRLabel3"), QStringLiteral("会员姓名：") + cardNo + QStringLiteral("  ") + memberName}};
}

} // namespace members
