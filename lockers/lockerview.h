#pragma once
// The locker management view (衣柜管理): the lockers by state and code, the rental ledger
// by registration day, state and code, and the lines its two printouts carry.
#include "reports/reportlayout.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {
class Filter;
}

namespace lockers {

// The lists' first entry: no narrowing by state.
inline const QString kAll = QStringLiteral("所有");
// "所有", "可用", "已租", "损坏", "占用".
QStringList stateChoices();
// "所有", "租用", "退柜", "注销".
QStringList ledgerChoices();

// Lockers in `state` (every state for "所有") whose code contains the trimmed text.
db::Filter lockerFilter(const QString& state, const QString& code);
// Ledger rows registered from `from` to `to` (whole days), in `state` (every state for
// "所有"), for lockers whose code contains the trimmed text.
db::Filter ledgerFilter(const QDate& from, const QDate& to, const QString& state, const QString& code);

// "衣柜状态：" + the chosen state; "打印时间：" now.
reports::Labels stateReportLabels(const QString& state, const QDateTime& now);
// "登记日期：" from "至" to (the date boxes' texts); "打印时间：" now.
reports::Labels ledgerReportLabels(const QString& fromText, const QString& toText, const QDateTime& now);

} // namespace lockers
