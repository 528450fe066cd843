/*
 * Builds and evaluates a tree of row tests. The leaves hold a column and a value to compare with;
 * the inner nodes join other filters by and/or. Both matches and matchesAt walk the tree through
 * evaluate, differing only in how a leaf fetches its cell, by name or by bound index. The
 * constructor prepares the value's text and number, so compare converts only the cell on each row.
 */
#include "db/filter.h"

#include "core/datetext.h"

namespace db {
namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

QString textOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate: return core::storedDateText(v.toDate());
    case QMetaType::QDateTime: return core::dateTimeText(v.toDateTime());
    default: return v.toString();
    }
}

} // namespace

QString containsPattern(const QString& text) {
    QString p = QStringLiteral("%");
    for (const QChar c : text) {
        // The escape character must itself be escaped, or a typed backslash would swallow the next
        // character: 5%_a becomes %5\%\_a%.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) p += QLatin1Char('\\');
        p += c;
    }
    return p + QLatin1Char('%');
}

// The initializers read m_value and m_valueIsNumber after they are set, which holds only while the
// header declares the members in this order.
Filter::Filter(Op op, QString column, QVariant value)
    : m_op(op), m_column(std::move(column)), m_value(std::move(value)), m_valueText(textOf(m_value)),
      m_valueIsNumber(isNumber(m_value)), m_valueNumber(m_valueIsNumber ? m_value.toDouble() : 0) {}

Filter Filter::contains(const QString& column, const QString& text) { return Filter(Op::Contains, column, text); }
Filter Filter::equals(const QString& column, const QVariant& value) { return Filter(Op::Equals, column, value); }
Filter Filter::notEquals(const QString& column, const QVariant& value) {
    return Filter(Op::NotEquals, column, value);
}
Filter Filter::atLeast(const QString& column, const QVariant& value) { return Filter(Op::AtLeast, column, value); }
Filter Filter::atMost(const QString& column, const QVariant& value) { return Filter(Op::AtMost, column, value); }

Filter Filter::operator&&(const Filter& o) const {
    // A default filter is neutral here, so conditions can be gathered starting from Filter().
    if (isTrue()) return o;
    if (o.isTrue()) return *this;
    Filter f(Op::And, {}, {});
    f.m_parts = {*this, o};
    return f;
}

// Unlike in &&, a default filter joined here makes the whole result match every row.
Filter Filter::operator||(const Filter& o) const {
    Filter f(Op::Or, {}, {});
    f.m_parts = {*this, o};
    return f;
}

template <class Leaf> bool Filter::evaluate(const Leaf& leaf) const {
    switch (m_op) {
    case Op::True: return true;
    case Op::And:
        for (const Filter& p : m_parts)
            if (!p.evaluate(leaf)) return false;
        return true;
    case Op::Or:
        for (const Filter& p : m_parts)
            if (p.evaluate(leaf)) return true;
        return false;
    default: return test(leaf(*this));
    }
}

bool Filter::matches(const std::function<QVariant(const QString&)>& cell) const {
    return evaluate([&](const Filter& f) { return cell(f.m_column); });
}

Filter Filter::boundTo(const QStringList& columns) const {
    Filter f = *this;
    // A missing column gives -1, which matchesAt turns into a null cell; so does a filter that was
    // never bound.
    f.m_index = static_cast<int>(columns.indexOf(m_column));
    for (Filter& p : f.m_parts) p = p.boundTo(columns);
    return f;
}

bool Filter::matchesAt(const std::function<QVariant(int)>& cell) const {
    return evaluate([&](const Filter& f) { return f.m_index < 0 ? QVariant() : cell(f.m_index); });
}

// <0, 0, >0; numbers compare as numbers, everything else as the stored text.
int Filter::compare(const QVariant& cell) const {
    if (m_valueIsNumber) {
        bool ok = false;
        const double a = cell.toDouble(&ok);
        // Text cells that parse also compare as numbers: "10" against 9 gives 1, where text order
        // would put it first. A cell that does not parse falls through to text.
        if (ok) return a < m_valueNumber ? -1 : (a > m_valueNumber ? 1 : 0);
    }
    return textOf(cell).compare(m_valueText);
}

// A text column that is not filled holds null or empty text, and both read as not set:
// against a text a null cell counts as empty text; against a number it is unequal to
// every value but null.
bool Filter::equal(const QVariant& cell) const {
    if (cell.isNull() || m_value.isNull()) {
        // An unset cell is therefore not equal to 0, and notEquals(column, 0) keeps that row.
        if (isNumber(cell) || m_valueIsNumber) return cell.isNull() && m_value.isNull();
        return textOf(cell).isEmpty() && m_valueText.isEmpty();
    }
    return compare(cell) == 0;
}

bool Filter::test(const QVariant& v) const {
    switch (m_op) {
    case Op::Contains:
        // Like the engine's LIKE: letter case does not count; null contains nothing
        // but the empty text.
        return textOf(v).contains(m_valueText, Qt::CaseInsensitive);
    case Op::Equals: return equal(v);
    case Op::NotEquals: return !equal(v);
    case Op::AtLeast: return !v.isNull() && compare(v) >= 0;
    // Without the null check an unset cell would read as empty text, sort before other text and
    // pass as small enough.
    case Op::AtMost: return !v.isNull() && compare(v) <= 0;
    default: return false;
    }
}

} // namespace db
