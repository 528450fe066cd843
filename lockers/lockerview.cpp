/*
 * Turns the choices made in the locker view into row filters and into the label texts of its
 * printouts, without reading the database. Each filter gathers its conditions with &&, and a state
 * of "所有" or a blank code adds none.
 */
#include "lockers/lockerview.h"

#include "core/datetext.h"
#include "db/filter.h"
#include "lockers/rental.h"

namespace lockers {

QStringList stateChoices() { return {kAll, kFree, kRented, kDamaged, kInUse}; }

QStringList ledgerChoices() { return {kAll, kRenting, kReturned, kEnded}; }

db::Filter lockerFilter(const QString& state, const QString& code) {
    db::Filter f;
    if (state != kAll) f = db::Filter::equals(QStringLiteral("状态"), state);
    const QString t = code.trimmed();
    // The code is matched anywhere: " 12 " is trimmed to "12" and finds both A12 and 120.
    if (!t.isEmpty()) f = f && db::Filter::contains(QStringLiteral("衣柜编号"), t);
    return f;
}

db::Filter ledgerFilter(const QDate& from, const QDate& to, const QString& state, const QString& code) {
    // 登记日期 is stored at midnight; the whole last day counts.
    const core::DayRange days = core::dayRange(from, to);
    // The day range applies in every case, unlike the state and the code, which narrow only when
    // given.
    db::Filter f = db::Filter::atLeast(QStringLiteral("登记日期"), days.from) &&
                   db::Filter::atMost(QStringLiteral("登记日期"), days.to);
    if (state != kAll) f = f && db::Filter::equals(QStringLiteral("出租状态"), state);
    const QString t = code.trimmed();
    if (!t.isEmpty()) f = f && db::Filter::contains(QStringLiteral("衣柜编号"), t);
    return f;
}

reports::Labels stateReportLabels(const QString& state, const QDateTime& now) {
    return {{QStringLiteral("QRLabel2"), QStringLiteral("衣柜状态：") + state},
            {QStringLiteral("QRLabel3"), QStringLiteral("打印时间：") + core::dateTimeText(now)}};
}

// The period comes as text and not as dates, so the paper repeats what the date boxes show.
reports::Labels ledgerReportLabels(const QString& fromText, const QString& toText, const QDateTime& now) {
    return {{QStringLiteral("QRLabel2"), QStringLiteral("登记日期：") + fromText + QStringLiteral("至") + toText},
            {QStringLiteral("QRLabel3"), QStringLiteral("打印时间：") + core::dateTimeText(now)}};
}

} // namespace lockers
