/*
 * Builds the dataset table from the macro list and judges from a statement's text whether its rows
 * can be edited. Both work on strings alone and need no open database.
 */
#include "db/catalogue.h"

#include <QRegularExpression>

namespace db {

// The array is static, so the pointer stays good for the whole run and nobody frees it. It has no
// end mark: walk it by *count, which is written without a test for null.
const CatalogueEntry* catalogue(int* count) {
#define TOLVA_ENTRY(name, sql) {#name, sql},
    static const CatalogueEntry entries[] = {TOLVA_DATASETS(TOLVA_ENTRY)};
#undef TOLVA_ENTRY
    *count = static_cast<int>(sizeof(entries) / sizeof(entries[0]));
    return entries;
}

QString editableTableOf(const QString& sql) {
    const QString lower = sql.toLower();
    // Grouped, aggregated or joined rows match no single stored row: "select max([编号]) from
    // [商品类别]" stops here at "max(".
    if (lower.contains(QStringLiteral(" group by ")) || lower.contains(QStringLiteral("max(")) ||
        lower.contains(QStringLiteral("sum(")) || lower.contains(QStringLiteral("count(")) ||
        lower.contains(QStringLiteral(" join ")))
        return {};
    // The bracketed name must be followed by where, order or the end of the text, so "from [职务]"
    // gives 职务, while a second table after a comma finds no match.
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s*\\[([^\\]]+)\\]\\s*(where|order|$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace db
