#pragma once
// The training management window's views: the filters of its three lists, the deletion
// of a purchase and the lines of its printouts.
#include "db/filter.h"
#include "reports/reportlayout.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {
class DataModule;
}

namespace training {

inline const QString kAllCoaches = QStringLiteral("所有教练");
// "所有教练" and every active coach.
QStringList coachChoices(db::DataModule& dm);

// Summary: 会员卡号 contains the trimmed text; 教练姓名 the coach unless "所有教练".
db::Filter summaryFilter(const QString& card, const QString& coach);
// Purchases: 购买日期 within the two whole days, then as the summary.
db::Filter purchaseFilter(const QDate& from, const QDate& to, const QString& card, const QString& coach);
// Consumptions: 消费日期 within the two whole days, 会员卡号 contains, 教练 the coach.
db::Filter consumptionFilter(const QDate& from, const QDate& to, const QString& card, const QString& coach);

// Deletes the purchase's copy and the purchase itself (its uses stay journalled) and
// rebuilds the summary, in one transaction.
void deletePurchase(db::DataModule& dm, long long id);

// "会员购买私教明细记录": "查询时间：" from "至" to, and the print time.
reports::Labels purchaseReportLabels(const QString& from, const QString& to, const QDateTime& now);
// "会员消费私教记录": "消费时间：" from "至" to, and the print time.
reports::Labels consumptionReportLabels(const QString& from, const QString& to, const QDateTime& now);

} // namespace training
