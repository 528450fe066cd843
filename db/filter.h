#pragma once
// Structured in-memory filters over a dataset's rows. Typed text is always a value,
// never part of an expression, so quotes and "*" in it match literally.
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace db {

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

private:
    Filter(Op op, QString column, QVariant value) : m_op(op), m_column(std::move(column)), m_value(std::move(value)) {}
    Op m_op;
    QString m_column;
    QVariant m_value;
    std::vector<Filter> m_parts;
};

} // namespace db
