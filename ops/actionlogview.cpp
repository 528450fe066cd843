#include "ops/actionlogview.h"

#include "core/datetext.h"
#include "db/datamodule.h"
#include "db/schema.h"

namespace ops {

bool mayReadLog(const QString& operatorName) { return operatorName == QString::fromUtf8(db::schema::kSuperUser); }

db::Dataset& loadLog(db::DataModule& dm, const LogQuery& q) {
    const core::DayRange r = core::dayRange(q.from, q.to);
    db::Dataset& ds = dm.reopen(dm.ADOQ_czrz, {{QStringLiteral("rq1"), r.from}, {QStringLiteral("rq2"), r.to}});
    db::Filter f;
    const auto narrow = [&f](const char* column, const QString& text) {
        if (!text.trimmed().isEmpty()) f = f && db::Filter::contains(QString::fromUtf8(column), text.trimmed());
    };
    narrow("操作员", q.operatorText);
    narrow("功能", q.functionText);
    narrow("会员卡号", q.cardText);
    ds.setFilter(f);
    return ds;
}

reports::Labels logReportLabels(const LogQuery& q, const QDateTime& now) {
    return {{QStringLiteral("QRLabel2"),
             QStringLiteral("查询日期：") + core::dateText(q.from) + QStringLiteral("至") + core::dateText(q.to)},
            {QStringLiteral("QRLabel3"), QStringLiteral("打印时间：") + core::dateTimeText(now)}};
}

} // namespace ops
