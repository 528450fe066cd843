#pragma once
// The one source of "now" for every rule and window, so tests can fix the moment.
#include <QDate>
#include <QDateTime>

namespace core {

QDateTime now();
QDate today();

// Fixes the clock at a moment (tests); an invalid moment returns to the system clock.
void setFixedNow(const QDateTime& moment);

} // namespace core
