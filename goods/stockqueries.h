#pragma once
// Stock and movement queries: the current stock list, one item's movements, and the
// purchase and sales queries of a range of days with their per-item summaries 采购汇总
// and 商品销售汇总 (net quantity; name and unit of the item's newest listed row).
#include "db/filter.h"

#include <QDate>
#include <QString>

namespace db {
class DataModule;
class Dataset;
class Transaction;
}

namespace goods {

// The current-stock filter: 商品类别 contains the category text and 商品名称 the name
// text, each only when given (trimmed), both taken literally.
db::Filter stockFilter(const QString& category, const QString& name);

// ADOQ_kcmx: every movement of the item dated from `from` to `to` (movement dates carry
// no time, so the last day is included).
db::Dataset& openMovements(db::DataModule& dm, const QString& code, const QDate& from, const QDate& to);

// The two twin queries.
enum class Journal {
    Purchases, // 商品进退单, "采购进货" and "采购退货", into 采购汇总
    Sales,     // 会员消费, into 商品销售汇总
};

// Empties the summary table and closes its list (a window opening, before any query).
void clearSummary(db::DataModule& dm, Journal j);

// "查询": reopens the detail list (ADOQ_jhcx / ADOQ_spxsmx) for the days, newest first,
// filtered to rows whose 商品编号 or 商品名称 contains the text; rebuilds the summary from
// exactly those rows and opens its list (ADODS_cghz / ADODS_spxshz). Without a text one
// statement sums the range; with a text the summary is summed from the filtered list
// itself, so list and summary match letters the same way (é and É, full-width letters).
void runQuery(db::DataModule& dm, Journal j, const QDate& from, const QDate& to, const QString& text);

// The detail list alone for the days (the window opening: today, no summary).
db::Dataset& openDetail(db::DataModule& dm, Journal j, const QDate& from, const QDate& to);

// The summary built the row-by-row way, from the detail list as it stands (open and
// filtered): for each listed row, newest first, one lookup in the summary table and one
// update or insert. The reference the one-statement build is measured and checked
// against; leaves the summary's list closed. Runs inside its caller's transaction.
void walkSummary(db::DataModule& dm, const db::Transaction& walk, Journal j);

db::Dataset& detailOf(db::DataModule& dm, Journal j);
db::Dataset& summaryOf(db::DataModule& dm, Journal j);

} // namespace goods
