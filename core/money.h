#pragma once
// Amounts of money in whole cents. Rounding to the cent is half to even, the rule of
// line amounts (price x quantity x discount).
#include <QString>
#include <compare>
#include <cstdint>

namespace core {

class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(int64_t cents) { return Money(cents); }
    // Rounds a yuan amount to the cent, half to even (2.345 -> 2.34, 2.355 -> 2.36).
    static Money fromYuan(double yuan);
    // The bound of a parsed amount, in yuan (exclusive).
    static constexpr double kMostYuan = 1e12;
    // Parses "12", "12.5", "-3.20"; false when the text is not an amount, or not below
    // kMostYuan in size.
    static bool parse(const QString& text, Money* out);

    constexpr int64_t cents() const { return m_cents; }
    double yuan() const { return static_cast<double>(m_cents) / 100.0; }

    QString text() const;          // "1234.50"
    QString labelText() const;     // "1234.50元"
    QString shortestText() const;  // "100", "99.5", "99.05"

    constexpr Money operator+(Money o) const { return Money(m_cents + o.m_cents); }
    constexpr Money operator-(Money o) const { return Money(m_cents - o.m_cents); }
    constexpr Money operator-() const { return Money(-m_cents); }
    Money& operator+=(Money o) { m_cents += o.m_cents; return *this; }
    Money& operator-=(Money o) { m_cents -= o.m_cents; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

    // price x quantity x rate, rounded half to even to the cent. Only for a line that
    // lineFits(): a larger product has no whole cents.
    static Money lineAmount(Money price, double quantity, double rate);
    // True when price x quantity x rate is a finite amount below kMostYuan in size.
    static bool lineFits(Money price, double quantity, double rate);

private:
    constexpr explicit Money(int64_t c) : m_cents(c) {}
    int64_t m_cents = 0;
};

// Half-to-even rounding of a value to a number of decimals, done on the decimal
// text of the value so that 2.675 (stored as 2.67499999...) still counts as a tie.
double roundHalfEven(double value, int decimals);

} // namespace core
