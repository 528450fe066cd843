#include "core/money.h"

#include <cmath>

namespace core {

double roundHalfEven(double value, int decimals) {
    // Scale through the shortest decimal text so binary noise does not decide ties.
    const double scale = std::pow(10.0, decimals);
    const QString shortest = QString::number(value * scale, 'g', 15);
    const double scaled = shortest.toDouble();
    const double floorv = std::floor(scaled);
    const double diff = scaled - floorv;
    double r;
    if (std::fabs(diff - 0.5) < 1e-9)
        r = (std::fmod(floorv, 2.0) == 0.0) ? floorv : floorv + 1.0;
    else
        r = std::round(scaled);
    return r / scale;
}

Money Money::fromYuan(double yuan) {
    return Money(static_cast<int64_t>(std::llround(roundHalfEven(yuan, 2) * 100.0)));
}

bool Money::parse(const QString& text, Money* out) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Beyond a thousand billion yuan is no amount a club meets, and whole cents of it would
    // no longer fit: refused rather than wrapped round.
    if (!ok || !std::isfinite(v) || std::fabs(v) >= kMostYuan) return false;
    *out = fromYuan(v);
    return true;
}

QString Money::text() const {
    const int64_t a = m_cents < 0 ? -m_cents : m_cents;
    return QStringLiteral("%1%2.%3")
        .arg(m_cents < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString Money::labelText() const { return text() + QStringLiteral("元"); }

QString Money::shortestText() const {
    QString t = text();
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

bool Money::lineFits(Money price, double quantity, double rate) {
    const double yuan = price.yuan() * quantity * rate;
    return std::isfinite(yuan) && std::fabs(yuan) < kMostYuan;
}

Money Money::lineAmount(Money price, double quantity, double rate) {
    return fromYuan(price.yuan() * quantity * rate);
}

} // namespace core
