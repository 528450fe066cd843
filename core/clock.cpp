#include "core/clock.h"

namespace core {
namespace {
QDateTime g_fixed;
}

QDateTime now() {
    QDateTime t = g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
    // Stored moments are whole seconds.
    return t.addMSecs(-t.time().msec());
}

QDate today() { return now().date(); }

void setFixedNow(const QDateTime& moment) { g_fixed = moment; }

} // namespace core
