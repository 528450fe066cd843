#pragma once
// A named dataset of the data module: an SQL text opened into rows held in memory,
// with a current row and an in-memory filter. A dataset over one table can edit and
// delete its current row, written back by the table's key 编号.
#include "core/money.h"
#include "db/filter.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {

class Connection;

class Dataset : public QObject {
    Q_OBJECT
public:
    // `table` names the one table behind the rows; empty for read-only results. The rows
    // are read-only too when that table has no key 编号.
    Dataset(Connection& c, const QString& name, const QString& sql, const QString& table = {});

    const QString& name() const { return m_name; }
    const QString& sql() const { return m_sql; }
    const QString& table() const { return m_table; }
    // Replaces the SQL text (the scratch objects); closes the dataset first.
    void setSql(const QString& sql, const QString& table = {});

    // Parameters stay bound across close/open until changed.
    Dataset& setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return m_params.value(name); }

    void open();   // harmless when already open
    void close();
    void reopen(); // close, then open with the parameters now bound
    bool isOpen() const { return m_open; }

    // Rows as the filter lets them through.
    int recordCount() const { return static_cast<int>(m_visible.size()); }
    bool isEmpty() const { return m_visible.empty(); }
    int totalCount() const { return static_cast<int>(m_rows.size()); }

    // Navigation over the visible rows.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_current >= recordCount(); }
    int recNo() const { return m_current; } // 0-based; == recordCount() past the end
    void setRecNo(int row);

    QStringList columns() const { return m_columns; }
    int columnIndex(const QString& column) const;

    // The current row's value; null when there is no row or no such column.
    QVariant value(const QString& column) const;
    QVariant valueAt(int row, const QString& column) const;
    QVariant valueAt(int row, int column) const;
    QString text(const QString& column) const { return value(column).toString(); }
    long long integer(const QString& column) const { return value(column).toLongLong(); }
    double number(const QString& column) const { return value(column).toDouble(); }
    core::Money money(const QString& column) const { return core::Money::fromYuan(number(column)); }
    QDateTime dateTime(const QString& column) const;

    void setFilter(const Filter& f);
    const Filter& filter() const { return m_filter; }
    void clearFilter() { setFilter(Filter()); }
    bool filtered() const { return !m_filter.isTrue(); }

    // Editing the current row (datasets over one table). Outside batch mode the change
    // is written at once; in batch mode it is held until applyUpdates().
    void setValue(const QString& column, const QVariant& v);
    void deleteCurrent();
    void setBatchMode(bool on) { m_batch = on; }
    bool batchMode() const { return m_batch; }
    bool hasPendingUpdates() const;
    // The rows changed and not yet written, each as a map of the changed columns to their
    // values as read and as they will be written.
    struct Change {
        QVariantMap row;                            // every column of the row, as changed
        QMap<QString, QPair<QVariant, QVariant>> columns; // before, after
    };
    std::vector<Change> pendingChanges() const;
    void applyUpdates();
    void cancelUpdates();

Q_SIGNALS:
    void reset();                 // opened, closed, refiltered, rows removed
    void rowChanged(int row);     // a visible row's values changed
    void currentChanged(int row);

private:
    struct Row {
        std::vector<QVariant> values;
        long long key = 0; // 编号
        std::vector<QVariant> original; // batch mode: the values as read, when changed
    };
    void requireEditable() const;
    void refilter();
    void writeColumn(long long key, const QString& column, const QVariant& v);
    Row* currentRow();
    const Row* rowAt(int visibleRow) const;

    Connection& m_c;
    QString m_name;
    QString m_sql;
    QString m_table;
    QVariantMap m_params;
    bool m_open = false;
    bool m_batch = false;
    QStringList m_columns;
    std::vector<Row> m_rows;
    std::vector<int> m_visible;
    int m_current = 0;
    Filter m_filter;
};

} // namespace db
