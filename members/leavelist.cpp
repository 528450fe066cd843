/*
 * Reopens the leave query for whole days, from midnight to the last second, then narrows the
 * opened rows with a filter on the text.
 */
#include "members/leavelist.h"

#include "db/datamodule.h"
#include "members/paymentstats.h"

namespace members {

db::Dataset& loadLeaves(db::DataModule& dm, const QDate& from, const QDate& to, const QString& text) {
    db::Dataset& ds = dm.reopen(dm.ADOQ_hyqj, {{QStringLiteral("rq1"), QDateTime(from, QTime(0, 0, 0))},
                                               {QStringLiteral("rq2"), QDateTime(to, QTime(23, 59, 59))}});
    ds.setFilter(cardOrNameFilter(text));
    return ds;
}

} // namespace members
