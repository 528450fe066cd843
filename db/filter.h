#pragma once
// Structured in-memory filters over a dataset's rows. Typed text is always a value,
// never part of an expression, so quotes and "*" in it match literally.
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace db {

// The pattern that makes `column like :p escape '\'` true where the column contains `text`
// literally ("%" and "_" in it are plain characters), letter case not counting, as
// Filter::contains does for ASCII letters. Empty text matches every row.
QString containsPattern(const QString& text);

class Filter {
public:
    enum class Op { Contains, Equals, NotEquals, AtLeast, AtMost, And, Or, True };

    Filter() : m_op(Op::True) {} // matches every row

    static Filter contains(const QString& column, const QString& text);
    static Filter equals(const QString& column, const QVariant& value);
    static Filter notEquals(const QString& column, const QVariant& value);
    static Filter atLeast(const QString& column, const QVariant& value);
    static Filter atMost(const QString& column, const QVariant& value);

    Filter operator&&(const Filter& o) const;
    Filter operator||(const Filter& o) const;

    bool isTrue() const { return m_op == Op::True; }
    // Tests one row; `cell` returns the value of a column of that row by name.
    bool matches(const std::function<QVariant(const QString&)>& cell) const;

    // The filter with each column looked up once among `columns` (one not there reads as
    // null), for testing many rows: matchesAt's `cell` returns a value by column index.
    Filter boundTo(const QStringList& columns) const;
    bool matchesAt(const std::function<QVariant(int)>& cell) const;

private:
    Filter(Op op, QString column, QVariant value);
    // And/or over the parts; a single test reads its cell through `leaf`.
    template <class Leaf> bool evaluate(const Leaf& leaf) const;
    bool test(const QVariant& v) const;
    int compare(const QVariant& cell) const;
    bool equal(const QVariant& cell) const;
    Op m_op;
    QString m_column;
    QVariant m_value;
    // The value as every row compares with it, worked out once.
    QString m_valueText;
    bool m_valueIsNumber = false;
    double m_valueNumber = 0;
    int m_index = -1; // the column's index once bound
    std::vector<Filter> m_parts;
};

} // namespace db
