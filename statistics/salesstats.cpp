/*
 * Opens the datasets behind the consumption, exchange and advisor windows. Each opener reruns its
 * query for the given days and then sets a filter on the result, so the days narrow the query and
 * the text or advisor narrows the rows. The datasets belong to the data module and stay open for
 * the caller to close.
 */
#include "statistics/salesstats.h"

#include "core/datetext.h"
#include "db/datamodule.h"
#include "statistics/visitstats.h"

namespace statistics {
namespace {

// Advisors whose 状态 is not 正常 are left out of the choices.
const QString kAdvisors = QStringLiteral(
    "select [姓名] from [员工设置] where [职务]='会籍顾问' and [状态]='正常' order by [编号]");

QVariantMap dayParams(const QDate& from, const QDate& to) {
    return {{QStringLiteral("rq1"), from}, {QStringLiteral("rq2"), to}};
}

} // namespace

db::Dataset& openConsumption(db::DataModule& dm, const QDate& from, const QDate& to, const QString& text) {
    const core::DayRange r = core::dayRange(from, to);
    db::Dataset& ds = dm.reopen(dm.ADOQ_hyxftj, {{QStringLiteral("rq1"), r.from}, {QStringLiteral("rq2"), r.to}});
    ds.setFilter(cardOrNameFilter(text));
    return ds;
}

db::Dataset& openExchanges(db::DataModule& dm, const QDate& from, const QDate& to, const QString& text) {
    db::Dataset& ds = dm.reopen(dm.ADOQ_dhsptj, dayParams(from, to));
    ds.setFilter(cardOrNameFilter(text));
    return ds;
}

QStringList advisorChoices(db::DataModule& dm) {
    // The entry for everyone comes first, so the list has an index 0 even when no advisor is
    // found.
    QStringList names{QString::fromUtf8(kAllAdvisors)};
    db::Dataset& ds = dm.list(kAdvisors);
    for (int i = 0; i < ds.recordCount(); ++i) names << ds.valueAt(i, 0).toString();
    ds.close();
    return names;
}

void openAdvisorLists(db::DataModule& dm, const QDate& from, const QDate& to, const QString& advisor) {
    // The default Filter stands for no narrowing.
    const db::Filter only = advisor.isEmpty() || advisor == QString::fromUtf8(kAllAdvisors)
                                ? db::Filter()
                                : db::Filter::equals(QStringLiteral("会籍顾问"), advisor);
    // Both lists get the same days and the same filter, so the details and the ranking agree. The
    // filter of the previous query is dropped before the reopen and the new one set after it.
    for (db::Dataset* ds : {&dm.ADOQ_yjmx, &dm.ADOQ_yjph}) {
        ds->clearFilter();
        dm.reopen(*ds, dayParams(from, to));
        ds->setFilter(only);
    }
}

void openEmptyAdvisorLists(db::DataModule& dm) {
    // A range that ends before it begins holds no member, whatever the file holds.
    openAdvisorLists(dm, QDate(2010, 1, 2), QDate(2010, 1, 1), {});
}

} // namespace statistics
