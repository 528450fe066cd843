#pragma once
// Consumption, exchange and advisor statistics: the member consumption lines and the
// points exchanges of a range of days narrowed by a card number or name, and the members
// each membership advisor signed up with the advisors' ranking by takings.
#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class DataModule;
class Dataset;
}

namespace statistics {

// ADOQ_hyxftj: the consumption lines from `from` 00:00:00 to `to` 23:59:59 (lines carry
// the time of day), newest first, narrowed by the text taken literally.
db::Dataset& openConsumption(db::DataModule& dm, const QDate& from, const QDate& to, const QString& text);

// ADOQ_dhsptj: the exchanges dated from `from` to `to` (exchange dates are days, so the
// last day is included), newest first, narrowed by the text.
db::Dataset& openExchanges(db::DataModule& dm, const QDate& from, const QDate& to, const QString& text);

// The advisor list's first entry: every advisor.
inline constexpr const char* kAllAdvisors = "所有人员";
// "所有人员", then every working (正常) 会籍顾问 of 员工设置 in table order.
QStringList advisorChoices(db::DataModule& dm);

// ADOQ_yjmx (members who joined in the days with an advisor, newest first) and ADOQ_yjph
// (per advisor: members and takings, highest takings first, then more members, then by
// name), both narrowed to one advisor unless `advisor` is "所有人员" or empty.
void openAdvisorLists(db::DataModule& dm, const QDate& from, const QDate& to, const QString& advisor);
// Both lists open and empty (the window opening).
void openEmptyAdvisorLists(db::DataModule& dm);

} // namespace statistics
