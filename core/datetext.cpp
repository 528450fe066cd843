/*
 * Turns dates and moments into fixed text forms and back. Year, month and day stand in that order
 * with leading zeros, so for years of four digits the text sorts as the dates do. Writing an
 * invalid date or moment gives an empty string, and parsing unusable text gives an invalid value,
 * so callers test the result and catch nothing.
 */
#include "core/datetext.h"

namespace core {

namespace {
// "yyyy-MM-dd" written digit by digit: QDate::toString reads its pattern on every call,
// and lists and reminders write a date for each of thousands of rows.
void appendDigits(QString& out, int value, int digits) {
    // Goes from the highest place down: 7 in two digits gives 7 / 10 % 10 = 0, then 7 / 1 % 10 =
    // 7, so "07". Places above `digits` are dropped, and the value must not be negative.
    for (int i = digits - 1; i >= 0; --i) {
        int p = 1;
        for (int k = 0; k < i; ++k) p *= 10;
        out += QLatin1Char(static_cast<char>('0' + (value / p) % 10));
    }
}
} // namespace

QString dateText(const QDate& d) {
    if (!d.isValid()) return QString();
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    // Four digits hold the years 1 to 9999; others are left to Qt.
    if (year < 1 || year > 9999) return d.toString(QStringLiteral("yyyy-MM-dd"));
    QString out;
    out.reserve(10);
    appendDigits(out, year, 4);
    out += QLatin1Char('-');
    appendDigits(out, month, 2);
    out += QLatin1Char('-');
    appendDigits(out, day, 2);
    return out;
}

QString dateTimeText(const QDateTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString shortDateText(const QDate& d) { return d.toString(QStringLiteral("yyMMdd")); }

QString shortDateTimeText(const QDateTime& t) { return t.toString(QStringLiteral("yy-MM-dd HH:mm")); }

QString storedDateText(const QDate& d) { return d.isValid() ? dateText(d) + QStringLiteral(" 00:00:00") : QString(); }

QDateTime parseDateTime(const QString& text) {
    const QString s = text.trimmed();
    // Ten characters can only be a date alone, which becomes midnight of that day.
    if (s.size() == 10) {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    // The cut to 19 characters drops what follows the seconds: "2024-03-05 10:20:30.125" reads as
    // 10:20:30.
    QDateTime t = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) t = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return t;
}

QDate parseDate(const QString& text) { return parseDateTime(text).date(); }

DayRange dayRange(const QDate& first, const QDate& last) {
    // The end is the last whole second of the day, so compare with <= and not <.
    return {QDateTime(first, QTime(0, 0, 0)), QDateTime(last, QTime(23, 59, 59))};
}

} // namespace core
