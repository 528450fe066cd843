/*
 * Gives reports their cell values by row and field name, and turns each value into printed text.
 * DatasetRows passes its questions on to the dataset, while TableRows finds the field's column and
 * reads its own lists. displayText then formats a value by the kind of its column, with numberText
 * for plain numbers, and falls back to the value's own text when it does not convert.
 */
#include "reports/rowsource.h"

#include "core/datetext.h"
#include "core/money.h"
#include "db/dataset.h"

#include <cmath>

namespace reports {

int DatasetRows::rowCount() const {
    return m_ds.recordCount();
}

QVariant DatasetRows::value(int row, const QString& field) const {
    return m_ds.valueAt(row, field);
}

QVariant TableRows::value(int row, const QString& field) const {
    const int c = static_cast<int>(m_fields.indexOf(field));
    // A row out of range, an unknown field and a list shorter than the field names all give a null
    // value, which displayText prints as empty.
    if (row < 0 || row >= rowCount() || c < 0) return {};
    const QVariantList& r = m_rows[static_cast<size_t>(row)];
    return c < r.size() ? r.at(c) : QVariant();
}

QString numberText(double v) {
    if (!std::isfinite(v)) return QString::number(v);
    QString s = QString::number(v, 'f', 9);
    // The test for a dot stops the trimming at the integer part: "100.000000000" becomes "100",
    // not "1".
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    // A tiny negative such as -0.0000000001 is formatted as "-0.000000000" and trimmed to "-0".
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QString displayText(const QVariant& v, FieldKind kind) {
    if (v.isNull()) return {};
    switch (kind) {
    case FieldKind::Text:
        return v.toString();
    case FieldKind::Number: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? numberText(d) : v.toString();
    }
    case FieldKind::Money: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? core::Money::fromYuan(d).text() : v.toString();
    }
    case FieldKind::Date: {
        const QDateTime t =
            v.userType() == QMetaType::QDateTime ? v.toDateTime() : core::parseDateTime(v.toString());
        if (v.userType() == QMetaType::QDate) return core::dateText(v.toDate());
        return t.isValid() ? core::dateText(t.date()) : v.toString();
    }
    case FieldKind::DateTime: {
        if (v.userType() == QMetaType::QDate) return core::dateText(v.toDate());
        const QDateTime t =
            v.userType() == QMetaType::QDateTime ? v.toDateTime() : core::parseDateTime(v.toString());
        if (!t.isValid()) return v.toString();
        if (t.time() == QTime(0, 0)) return core::dateText(t.date());
        return core::dateTimeText(t);
    }
    }
    return v.toString();
}

} // namespace reports
