#include "core/datetext.h"

namespace core {

QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

QString dateTimeText(const QDateTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString shortDateText(const QDate& d) { return d.toString(QStringLiteral("yyMMdd")); }

QString shortDateTimeText(const QDateTime& t) { return t.toString(QStringLiteral("yy-MM-dd HH:mm")); }

QString storedDateText(const QDate& d) { return d.isValid() ? dateText(d) + QStringLiteral(" 00:00:00") : QString(); }

QDateTime parseDateTime(const QString& text) {
    const QString s = text.trimmed();
    if (s.size() == 10) {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    QDateTime t = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) t = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return t;
}

QDate parseDate(const QString& text) { return parseDateTime(text).date(); }

DayRange dayRange(const QDate& first, const QDate& last) {
    return {QDateTime(first, QTime(0, 0, 0)), QDateTime(last, QTime(23, 59, 59))};
}

} // namespace core
