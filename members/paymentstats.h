#pragma once
// Payment statistics (会员交费统计): the payment journal 会员充值 over a range of whole
// days, newest first, narrowed by a card number or name taken literally; and the labels
// of its two printouts.
#include "db/filter.h"
#include "reports/reportlayout.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {
class DataModule;
class Dataset;
}

namespace members {

// Rows whose 会员卡号 or 会员姓名 contains the trimmed text; every row when it is empty.
db::Filter cardOrNameFilter(const QString& text);

// Opens ADOQ_hycz on the payments from `from` 00:00:00 to `to` 23:59:59 and applies
// cardOrNameFilter(text). Returns the dataset.
db::Dataset& loadPayments(db::DataModule& dm, const QDate& from, const QDate& to, const QString& text);

// "会员充值统计": "统计日期：" from "至" to (the dates as the window shows them) at the
// left and "打印时间：" now at the right.
reports::Labels paymentReportLabels(const QString& fromText, const QString& toText, const QDateTime& now);

// "会员充值记录" of the front desk: "打印时间：" now at the left and "会员姓名：" card
// number, two spaces and name at the right.
reports::Labels paymentHistoryLabels(const QString& cardNo, const QString& memberName, const QDateTime& now);

} // namespace members
