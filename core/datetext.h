#pragma once
// The text forms of dates and moments used on screen, in the file and in file names.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace core {

QString dateText(const QDate& d);              // "yyyy-mm-dd"
QString dateTimeText(const QDateTime& t);      // "yyyy-mm-dd hh:nn:ss"
QString shortDateText(const QDate& d);         // "yymmdd" (backup file names)
QString shortDateTimeText(const QDateTime& t); // "yy-mm-dd hh:nn"

// The stored form of a date: midnight, "yyyy-mm-dd 00:00:00".
QString storedDateText(const QDate& d);

// Parses "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss" or "yyyy-mm-ddThh:nn:ss"; invalid when neither.
QDateTime parseDateTime(const QString& text);
QDate parseDate(const QString& text);

// A range of whole days: first day 00:00:00 to last day 23:59:59.
struct DayRange {
    QDateTime from;
    QDateTime to;
};
DayRange dayRange(const QDate& first, const QDate& last);

} // namespace core
