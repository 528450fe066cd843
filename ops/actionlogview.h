#pragma once
// The log viewer's rules: the log of a range of whole days, newest first, narrowed by the
// operator, the function and the card number (each taken literally), and the labels of
// its printout. Only the super user reads the log.
#include "reports/reportlayout.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {
class DataModule;
class Dataset;
}

namespace ops {

inline const QString kLogReserved = QStringLiteral("对不起，只有超级用户可以查看操作日志！");

// Whether the operator may open the log: the super user only.
bool mayReadLog(const QString& operatorName);

struct LogQuery {
    QDate from, to;
    QString operatorText, functionText, cardText; // empty: any
};

// Opens ADOQ_czrz on the query's days, narrowed by the three texts.
db::Dataset& loadLog(db::DataModule& dm, const LogQuery& q);

// "查询日期：" from "至" to, and "打印时间：" now.
reports::Labels logReportLabels(const LogQuery& q, const QDateTime& now);

} // namespace ops
