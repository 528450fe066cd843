/*
 * Reads a select's whole result into memory and serves it as a filtered list with a cursor,
 * writing edits back by row key. open() fills m_rows and refilter() puts the indices of matching
 * rows into m_visible; the row numbers callers use count in m_visible, not in m_rows. An edit is
 * written at once or, with m_batch set, kept in the row beside a copy of its old values until
 * applyUpdates() or cancelUpdates(). Closing drops the rows together with edits still pending.
 */
#include "db/dataset.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/statement.h"

namespace db {
namespace {
const QString kKeyColumn = QStringLiteral("__key");

// Editable datasets select the table's key 编号 as a hidden first column.
QString withKey(const QString& sql) {
    // The seven characters of "select " are compared without regard to case: "SELECT [a] from [t]"
    // becomes "select [编号] as [__key], [a] from [t]".
    const QString head = sql.left(7).toLower();
    if (head != QStringLiteral("select ")) return sql;
    return QStringLiteral("select [编号] as [") + kKeyColumn + QStringLiteral("], ") + sql.mid(7);
}

// Rows can be written back only to a table whose key names each of them.
QString keyedTable(const QString& table) { return schema::hasRowKey(table) ? table : QString(); }
} // namespace

// An empty m_table marks the dataset as read-only, which is also how a table without a row key
// ends up.
Dataset::Dataset(Connection& c, const QString& name, const QString& sql, const QString& table)
    : m_c(c), m_name(name), m_sql(sql), m_table(keyedTable(table)) {}

// The filter survives the change of text and is applied to the new rows, looking its columns up by
// name.
void Dataset::setSql(const QString& sql, const QString& table) {
    close();
    m_sql = sql;
    m_table = keyedTable(table);
    m_params.clear();
}

Dataset& Dataset::setParam(const QString& name, const QVariant& value) {
    m_params.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
    return *this;
}

void Dataset::open() {
    // Parameters set while the dataset is open take effect only after reopen().
    if (m_open) return;
    const bool editable = !m_table.isEmpty();
    Statement st(m_c, editable ? withKey(m_sql) : m_sql);
    const QStringList names = st.parameterNames();
    // The statement's names carry a prefix character that m_params leaves out; a parameter never
    // set is bound as an invalid QVariant.
    for (const QString& p : names) st.bind(p, m_params.value(p.mid(1)));
    const int n = st.columnCount();
    // With a hidden key in column 0 the copying starts at 1, so values and m_columns share the
    // same indices and callers never see the key.
    const int first = editable ? 1 : 0;
    m_columns.clear();
    for (int i = first; i < n; ++i) m_columns << st.columnName(i);
    m_rows.clear();
    while (st.next()) {
        Row r;
        r.values.reserve(static_cast<size_t>(n - first));
        if (editable) r.key = st.value(0).toLongLong();
        for (int i = first; i < n; ++i) r.values.push_back(st.value(i));
        m_rows.push_back(std::move(r));
    }
    m_open = true;
    m_current = 0;
    refilter();
}

void Dataset::close() {
    if (!m_open) return;
    m_open = false;
    m_rows.clear();
    m_visible.clear();
    m_columns.clear();
    m_current = 0;
    Q_EMIT reset();
}

void Dataset::reopen() {
    close();
    open();
}

// Puts the cursor back on the first match; a caller that wants to keep its place must restore it
// afterwards, as deleteCurrent() does.
void Dataset::refilter() {
    m_visible.clear();
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        if (m_filter.isTrue()) {
            m_visible.push_back(i);
            continue;
        }
        const Row& r = m_rows[static_cast<size_t>(i)];
        auto cell = [&](const QString& column) {
            const int c = columnIndex(column);
            // A column the select lacks reaches the filter as an invalid QVariant.
            return c < 0 ? QVariant() : r.values[static_cast<size_t>(c)];
        };
        if (m_filter.matches(cell)) m_visible.push_back(i);
    }
    m_current = 0;
    Q_EMIT reset();
    Q_EMIT currentChanged(m_current);
}

void Dataset::setFilter(const Filter& f) {
    m_filter = f;
    if (m_open) refilter();
}

void Dataset::first() { setRecNo(0); }
void Dataset::next() { setRecNo(m_current + 1); }
void Dataset::prior() { setRecNo(m_current - 1); }
void Dataset::last() { setRecNo(recordCount() - 1); }

void Dataset::setRecNo(int row) {
    // The upper bound is one past the last row: with 3 rows, next() from 2 gives 3, where rowAt()
    // returns null and value() an invalid QVariant. On an empty dataset last() asks for -1 and
    // gets 0.
    const int clamped = std::max(0, std::min(row, recordCount()));
    if (clamped == m_current) return;
    m_current = clamped;
    Q_EMIT currentChanged(m_current);
}

int Dataset::columnIndex(const QString& column) const { return static_cast<int>(m_columns.indexOf(column)); }

const Dataset::Row* Dataset::rowAt(int visibleRow) const {
    if (visibleRow < 0 || visibleRow >= recordCount()) return nullptr;
    // If the filter keeps rows 1 and 3 of m_rows, visible row 1 is m_rows[3].
    return &m_rows[static_cast<size_t>(m_visible[static_cast<size_t>(visibleRow)])];
}

Dataset::Row* Dataset::currentRow() { return const_cast<Row*>(rowAt(m_current)); }

QVariant Dataset::valueAt(int row, int column) const {
    const Row* r = rowAt(row);
    if (!r || column < 0 || column >= static_cast<int>(r->values.size())) return QVariant();
    return r->values[static_cast<size_t>(column)];
}

QVariant Dataset::valueAt(int row, const QString& column) const { return valueAt(row, columnIndex(column)); }

QVariant Dataset::value(const QString& column) const { return valueAt(m_current, column); }

QDateTime Dataset::dateTime(const QString& column) const { return core::parseDateTime(text(column)); }

void Dataset::requireEditable() const {
    if (m_table.isEmpty()) throw core::Error(QStringLiteral("数据集 %1 不能修改").arg(m_name));
}

void Dataset::writeColumn(long long key, const QString& column, const QVariant& v) {
    // Table and column names can't be bound, so they go into the text; the value and the key are
    // bound.
    Statement st(m_c, QStringLiteral("update [%1] set [%2]=:v where [编号]=:id").arg(m_table, column));
    st.bind(QStringLiteral("v"), v).bind(QStringLiteral("id"), key);
    st.exec();
}

void Dataset::setValue(const QString& column, const QVariant& v) {
    requireEditable();
    Row* r = currentRow();
    const int c = columnIndex(column);
    if (!r || c < 0) throw core::Error(QStringLiteral("数据集 %1 没有当前记录或字段 %2").arg(m_name, column));
    const QVariant stored = toStored(v);
    if (m_batch) {
        // Copied at the first edit only: a value changed from 10 to 20 and then 30 still has 10 to
        // go back to.
        if (r->original.empty()) r->original = r->values;
    } else {
        // Written before the row in memory changes, so a failed update leaves the old value
        // showing.
        writeColumn(r->key, column, stored);
    }
    r->values[static_cast<size_t>(c)] = stored;
    Q_EMIT rowChanged(m_current);
}

void Dataset::deleteCurrent() {
    requireEditable();
    Row* r = currentRow();
    if (!r) return;
    Statement st(m_c, QStringLiteral("delete from [%1] where [编号]=:id").arg(m_table));
    st.bind(QStringLiteral("id"), r->key);
    st.exec();
    // The erase shifts later indices, so m_visible must be rebuilt, and that moves the cursor to
    // 0. Deleting row 2 of 5 puts it back on 2, now the following record; deleting row 4 leaves it
    // at 4, past the end.
    const int keep = m_current;
    m_rows.erase(m_rows.begin() + m_visible[static_cast<size_t>(m_current)]);
    refilter();
    m_current = std::min(keep, recordCount());
    Q_EMIT currentChanged(m_current);
}

bool Dataset::hasPendingUpdates() const {
    for (const Row& r : m_rows)
        if (!r.original.empty()) return true;
    return false;
}

std::vector<Dataset::Change> Dataset::pendingChanges() const {
    std::vector<Change> out;
    for (const Row& r : m_rows) {
        if (r.original.empty()) continue;
        Change ch;
        for (size_t c = 0; c < r.values.size(); ++c) {
            const QString name = m_columns[static_cast<int>(c)];
            ch.row.insert(name, r.values[c]);
            if (r.values[c] != r.original[c]) ch.columns.insert(name, {r.original[c], r.values[c]});
        }
        // A row edited back to its old values has no changed columns and is left out, though
        // hasPendingUpdates() still counts it.
        if (!ch.columns.isEmpty()) out.push_back(std::move(ch));
    }
    return out;
}

void Dataset::applyUpdates() {
    for (Row& r : m_rows) {
        if (r.original.empty()) continue;
        // Each changed column is an update of its own; unchanged ones are not written.
        for (size_t c = 0; c < r.values.size(); ++c)
            if (r.values[c] != r.original[c]) writeColumn(r.key, m_columns[static_cast<int>(c)], r.values[c]);
    }
    // Only after every row is written: an engine error leaves the changes pending.
    for (Row& r : m_rows) r.original.clear();
}

void Dataset::cancelUpdates() {
    for (Row& r : m_rows) {
        if (r.original.empty()) continue;
        r.values = r.original;
        r.original.clear();
    }
    Q_EMIT reset();
}

} // namespace db
