#include "core/money.h"

#include <gtest/gtest.h>

using core::Money;

TEST(Money, RoundsHalfToEven) {
    struct Case {
        double yuan;
        long long cents;
    } cases[] = {{2.345, 234}, {2.355, 236}, {2.675, 268}, {-2.345, -234}, {0.125, 12}, {0.135, 14}, {10.0, 1000}};
    for (const Case& c : cases) EXPECT_EQ(Money::fromYuan(c.yuan).cents(), c.cents) << c.yuan;
}

TEST(Money, TextForms) {
    EXPECT_EQ(Money::fromCents(123450).text(), QStringLiteral("1234.50"));
    EXPECT_EQ(Money::fromCents(-5).text(), QStringLiteral("-0.05"));
    EXPECT_EQ(Money::fromCents(10000).labelText(), QStringLiteral("100.00元"));
    EXPECT_EQ(Money::fromCents(10000).shortestText(), QStringLiteral("100"));
    EXPECT_EQ(Money::fromCents(9950).shortestText(), QStringLiteral("99.5"));
    EXPECT_EQ(Money::fromCents(9905).shortestText(), QStringLiteral("99.05"));
}

TEST(Money, LineAmountPriceTimesQuantityTimesRate) {
    // 12.5 x 3 x 0.9 = 33.75; 0.5 x 1 x 0.85 = 0.425 -> 0.42 (tie to even)
    EXPECT_EQ(Money::lineAmount(Money::fromCents(1250), 3, 0.9).cents(), 3375);
    EXPECT_EQ(Money::lineAmount(Money::fromCents(50), 1, 0.85).cents(), 42);
}
