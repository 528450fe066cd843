#include "db/dataset.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/statement.h"

#include <bit>
#include <cstring>

namespace db {
namespace {
const QString kKeyColumn = QStringLiteral("__key");

// Editable datasets select the table's key 编号 as a hidden first column.
QString withKey(const QString& sql) {
    const QString head = sql.left(7).toLower();
    if (head != QStringLiteral("select ")) return sql;
    return QStringLiteral("select [编号] as [") + kKeyColumn + QStringLiteral("], ") + sql.mid(7);
}

// Rows can be written back only to a table whose key names each of them.
QString keyedTable(const QString& table) { return schema::hasRowKey(table) ? table : QString(); }

// Appends a text to the block of texts as its 32-bit length and its bytes; returns where
// it starts.
qint64 appendText(std::vector<char>& block, std::string_view utf8) {
    const auto at = static_cast<qint64>(block.size());
    const auto size = static_cast<quint32>(utf8.size());
    const char* sizeBytes = reinterpret_cast<const char*>(&size);
    block.insert(block.end(), sizeBytes, sizeBytes + sizeof size);
    block.insert(block.end(), utf8.begin(), utf8.end());
    return at;
}
} // namespace

Dataset::Dataset(Connection& c, const QString& name, const QString& sql, const QString& table)
    : m_c(c), m_name(name), m_sql(sql), m_table(keyedTable(table)) {}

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
    if (m_open) return;
    const bool editable = !m_table.isEmpty();
    Statement st(m_c, editable ? withKey(m_sql) : m_sql);
    const QStringList names = st.parameterNames();
    for (const QString& p : names) st.bind(p, m_params.value(p.mid(1)));
    const int n = st.columnCount();
    const int first = editable ? 1 : 0;
    drop();
    for (int i = first; i < n; ++i) m_columns << st.columnName(i);
    m_width = static_cast<size_t>(n - first);
    while (st.next()) {
        if (m_stored % kBlockRows == 0) {
            Block& b = m_blocks.emplace_back();
            b.kinds.reserve(kBlockRows * m_width);
            b.words.reserve(kBlockRows * m_width);
        }
        Block& b = m_blocks.back();
        m_keys.push_back(editable ? st.integer(0) : 0);
        for (int i = first; i < n; ++i) {
            switch (st.type(i)) {
            case Statement::Type::Null:
                b.kinds.push_back(Null);
                b.words.push_back(0);
                break;
            case Statement::Type::Integer:
                b.kinds.push_back(Integer);
                b.words.push_back(st.integer(i));
                break;
            case Statement::Type::Real:
                b.kinds.push_back(Real);
                b.words.push_back(std::bit_cast<qint64>(st.real(i)));
                break;
            case Statement::Type::Text:
                b.kinds.push_back(Text);
                b.words.push_back(appendText(b.text, st.utf8(i)));
                break;
            }
        }
        ++m_stored;
    }
    m_deleted.assign(static_cast<size_t>(m_stored), false);
    m_open = true;
    m_current = 0;
    refilter();
}

// Forgets the rows and gives their memory back, without telling the views.
void Dataset::drop() {
    m_open = false;
    m_columns.clear();
    m_width = 0;
    m_stored = 0;
    m_deletedCount = 0;
    std::vector<Block>().swap(m_blocks);
    std::vector<long long>().swap(m_keys);
    std::vector<bool>().swap(m_deleted);
    std::vector<int>().swap(m_visible);
    m_original.clear();
    m_current = 0;
}

void Dataset::close() {
    if (!m_open) return;
    drop();
    Q_EMIT reset();
}

void Dataset::reopen() {
    drop();
    try {
        open();
    } catch (...) {
        Q_EMIT reset(); // the views drop the rows that are gone
        throw;
    }
}

void Dataset::store(int storedRow, int column, const QVariant& v) {
    Block& b = m_blocks[static_cast<size_t>(storedRow / kBlockRows)];
    const size_t cell = static_cast<size_t>(storedRow % kBlockRows) * m_width + static_cast<size_t>(column);
    const QVariant e = bindable(v);
    switch (e.typeId()) {
    case QMetaType::LongLong:
        b.kinds[cell] = Integer;
        b.words[cell] = e.toLongLong();
        return;
    case QMetaType::Double:
        b.kinds[cell] = Real;
        b.words[cell] = std::bit_cast<qint64>(e.toDouble());
        return;
    case QMetaType::QString: {
        const QByteArray utf8 = e.toString().toUtf8();
        b.kinds[cell] = Text;
        b.words[cell] = appendText(b.text, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
        return;
    }
    default:
        b.kinds[cell] = Null;
        b.words[cell] = 0;
    }
}

QVariant Dataset::cellValue(int storedRow, int column) const {
    const Block& b = m_blocks[static_cast<size_t>(storedRow / kBlockRows)];
    const size_t cell = static_cast<size_t>(storedRow % kBlockRows) * m_width + static_cast<size_t>(column);
    switch (b.kinds[cell]) {
    case Integer: return QVariant(static_cast<qlonglong>(b.words[cell]));
    case Real: return QVariant(std::bit_cast<double>(b.words[cell]));
    case Text: {
        const char* at = b.text.data() + b.words[cell];
        quint32 size = 0;
        std::memcpy(&size, at, sizeof size);
        return QVariant(QString::fromUtf8(at + sizeof size, static_cast<qsizetype>(size)));
    }
    default: return QVariant();
    }
}

std::vector<QVariant> Dataset::rowValues(int storedRow) const {
    std::vector<QVariant> values;
    values.reserve(m_width);
    for (size_t c = 0; c < m_width; ++c) values.push_back(cellValue(storedRow, static_cast<int>(c)));
    return values;
}

void Dataset::setRowValues(int storedRow, const std::vector<QVariant>& values) {
    for (size_t c = 0; c < m_width && c < values.size(); ++c) store(storedRow, static_cast<int>(c), values[c]);
}

void Dataset::refilter() {
    m_visible.clear();
    const Filter f = m_filter.boundTo(m_columns);
    const bool all = f.isTrue();
    m_visible.reserve(static_cast<size_t>(all ? totalCount() : 0));
    for (int i = 0; i < m_stored; ++i) {
        if (m_deleted[static_cast<size_t>(i)]) continue;
        if (all || f.matchesAt([&](int column) { return cellValue(i, column); })) m_visible.push_back(i);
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
    const int clamped = std::max(0, std::min(row, recordCount()));
    if (clamped == m_current) return;
    m_current = clamped;
    Q_EMIT currentChanged(m_current);
}

int Dataset::columnIndex(const QString& column) const { return static_cast<int>(m_columns.indexOf(column)); }

int Dataset::storedRow(int visibleRow) const {
    if (visibleRow < 0 || visibleRow >= recordCount()) return -1;
    return m_visible[static_cast<size_t>(visibleRow)];
}

QVariant Dataset::valueAt(int row, int column) const {
    const int r = storedRow(row);
    if (r < 0 || column < 0 || column >= static_cast<int>(m_width)) return QVariant();
    return cellValue(r, column);
}

QVariant Dataset::valueAt(int row, const QString& column) const { return valueAt(row, columnIndex(column)); }

QVariant Dataset::value(const QString& column) const { return valueAt(m_current, column); }

QDateTime Dataset::dateTime(const QString& column) const { return core::parseDateTime(text(column)); }

void Dataset::requireEditable() const {
    if (m_table.isEmpty()) throw core::Error(QStringLiteral("数据集 %1 不能修改").arg(m_name));
}

void Dataset::writeColumn(long long key, const QString& column, const QVariant& v) {
    Statement st(m_c, QStringLiteral("update [%1] set [%2]=:v where [编号]=:id").arg(m_table, column));
    st.bind(QStringLiteral("v"), v).bind(QStringLiteral("id"), key);
    st.exec();
}

void Dataset::setValue(const QString& column, const QVariant& v) {
    requireEditable();
    const int r = storedRow(m_current);
    const int c = columnIndex(column);
    if (r < 0 || c < 0) throw core::Error(QStringLiteral("数据集 %1 没有当前记录或字段 %2").arg(m_name, column));
    const QVariant stored = toStored(v);
    if (m_batch) {
        if (!m_original.count(r)) m_original.emplace(r, rowValues(r));
    } else {
        writeColumn(m_keys[static_cast<size_t>(r)], column, stored);
    }
    store(r, c, stored);
    Q_EMIT rowChanged(m_current);
}

void Dataset::deleteCurrent() {
    requireEditable();
    const int r = storedRow(m_current);
    if (r < 0) return;
    Statement st(m_c, QStringLiteral("delete from [%1] where [编号]=:id").arg(m_table));
    st.bind(QStringLiteral("id"), m_keys[static_cast<size_t>(r)]);
    st.exec();
    const int keep = m_current;
    m_deleted[static_cast<size_t>(r)] = true;
    ++m_deletedCount;
    m_original.erase(r);
    refilter();
    m_current = std::min(keep, recordCount());
    Q_EMIT currentChanged(m_current);
}

bool Dataset::hasPendingUpdates() const { return !m_original.empty(); }

std::vector<Dataset::Change> Dataset::pendingChanges() const {
    std::vector<Change> out;
    for (const auto& [r, original] : m_original) {
        const std::vector<QVariant> values = rowValues(r);
        Change ch;
        for (size_t c = 0; c < values.size(); ++c) {
            const QString name = m_columns[static_cast<int>(c)];
            ch.row.insert(name, values[c]);
            if (values[c] != original[c]) ch.columns.insert(name, {original[c], values[c]});
        }
        if (!ch.columns.isEmpty()) out.push_back(std::move(ch));
    }
    return out;
}

void Dataset::applyUpdates() {
    for (const auto& [r, original] : m_original) {
        const std::vector<QVariant> values = rowValues(r);
        for (size_t c = 0; c < values.size(); ++c)
            if (values[c] != original[c]) writeColumn(m_keys[static_cast<size_t>(r)], m_columns[static_cast<int>(c)], values[c]);
    }
    // Only after every row is written: an engine error leaves the changes pending.
    m_original.clear();
}

void Dataset::cancelUpdates() {
    for (const auto& [r, original] : m_original) setRowValues(r, original);
    m_original.clear();
    Q_EMIT reset();
}

} // namespace db
