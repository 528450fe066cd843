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

// <0, 0, >0; numbers compare as numbers, everything else as the stored text.
int compare(const QVariant& cell, const QVariant& value) {
    if (isNumber(value)) {
        bool ok = false;
        const double a = cell.toDouble(&ok);
        const double b = value.toDouble();
        if (ok) return a < b ? -1 : (a > b ? 1 : 0);
    }
    return textOf(cell).compare(textOf(value));
}

// A text column that is not filled holds null or empty text, and both read as not set:
// against a text a null cell counts as empty text; against a number it is unequal to
// every value but null.
bool equal(const QVariant& cell, const QVariant& value) {
    if (cell.isNull() || value.isNull()) {
        if (isNumber(cell) || isNumber(value)) return cell.isNull() && value.isNull();
        return textOf(cell).isEmpty() && textOf(value).isEmpty();
    }
    return compare(cell, value) == 0;
}

} // namespace

Filter Filter::contains(const QString& column, const QString& text) { return Filter(Op::Contains, column, text); }
Filter Filter::equals(const QString& column, const QVariant& value) { return Filter(Op::Equals, column, value); }
Filter Filter::notEquals(const QString& column, const QVariant& value) {
    return Filter(Op::NotEquals, column, value);
}
Filter Filter::atLeast(const QString& column, const QVariant& value) { return Filter(Op::AtLeast, column, value); }
Filter Filter::atMost(const QString& column, const QVariant& value) { return Filter(Op::AtMost, column, value); }

Filter Filter::operator&&(const Filter& o) const {
    if (isTrue()) return o;
    if (o.isTrue()) return *this;
    Filter f(Op::And, {}, {});
    f.m_parts = {*this, o};
    return f;
}

Filter Filter::operator||(const Filter& o) const {
    Filter f(Op::Or, {}, {});
    f.m_parts = {*this, o};
    return f;
}

bool Filter::matches(const std::function<QVariant(const QString&)>& cell) const {
    switch (m_op) {
    case Op::True: return true;
    case Op::And:
        for (const Filter& p : m_parts)
            if (!p.matches(cell)) return false;
        return true;
    case Op::Or:
        for (const Filter& p : m_parts)
            if (p.matches(cell)) return true;
        return false;
    default: break;
    }
    const QVariant v = cell(m_column);
    switch (m_op) {
    case Op::Contains:
        // Like the engine's LIKE: letter case does not count; null contains nothing
        // but the empty text.
        return textOf(v).contains(m_value.toString(), Qt::CaseInsensitive);
    case Op::Equals: return equal(v, m_value);
    case Op::NotEquals: return !equal(v, m_value);
    case Op::AtLeast: return !v.isNull() && compare(v, m_value) >= 0;
    case Op::AtMost: return !v.isNull() && compare(v, m_value) <= 0;
    default: return false;
    }
}

} // namespace db
