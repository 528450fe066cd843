/*
 * Checks how money, held as whole cents, is made from yuan, line amounts and typed text, and how
 * it is written out again. Ties go to the even cent throughout.
 */
#include "core/money.h"

#include <gtest/gtest.h>

using core::Money;

// The tie is judged on the decimal value: 2.675 is stored as a double slightly below the tie, yet
// must give 268 and not 267.
TEST(Money, RoundsHalfToEven) {
    struct Case {
        double yuan;
        long long cents;
    } cases[] = {{2.345, 234}, {2.355, 236}, {2.675, 268}, {-2.345, -234}, {0.125, 12}, {0.135, 14}, {10.0, 1000}};
    for (const Case& c : cases) EXPECT_EQ(Money::fromYuan(c.yuan).cents(), c.cents) << c.yuan;
}

TEST(Money, TextForms) {
    EXPECT_EQ(Money::fromCents(123450).text(), QStringLiteral("1234.50"));
    // Whole yuan are 0 here, and -5 / 100 in integers loses the sign, so it has to be written
    // separately.
    EXPECT_EQ(Money::fromCents(-5).text(), QStringLiteral("-0.05"));
    EXPECT_EQ(Money::fromCents(10000).labelText(), QStringLiteral("100.00元"));
    EXPECT_EQ(Money::fromCents(10000).shortestText(), QStringLiteral("100"));
    EXPECT_EQ(Money::fromCents(9950).shortestText(), QStringLiteral("99.5"));
    // Trailing zeros are dropped, but the zero inside .05 must stay.
    EXPECT_EQ(Money::fromCents(9905).shortestText(), QStringLiteral("99.05"));
}

TEST(Money, LineAmountPriceTimesQuantityTimesRate) {
    // 12.5 x 3 x 0.9 = 33.75; 0.5 x 1 x 0.85 = 0.425 -> 0.42 (tie to even)
    EXPECT_EQ(Money::lineAmount(Money::fromCents(1250), 3, 0.9).cents(), 3375);
    EXPECT_EQ(Money::lineAmount(Money::fromCents(50), 1, 0.85).cents(), 42);
}

// What a typed amount reads as. Amounts past a thousand billion yuan once parsed into a
// count of cents that had wrapped round ("1e300" read as a huge debt).
TEST(Money, ParsesTypedAmountsAndRefusesWhatIsNoAmount) {
    // The limit lies just below 1e12 yuan in both directions; "0.005" is half a cent and ties to
    // 0.
    struct Case {
        const char* text;
        bool ok;
        long long cents;
    } cases[] = {
        {"12", true, 1200},          {" 12.5 ", true, 1250},     {"-3.20", true, -320},
        {"0.005", true, 0},          {"999999999999.99", true, 99999999999999},
        {"", false, 0},              {".", false, 0},            {"-", false, 0},
        {"abc", false, 0},           {"1e309", false, 0},        {"inf", false, 0},
        {"nan", false, 0},           {"1e12", false, 0},         {"-1e12", false, 0},
        {"1e300", false, 0},         {"12345678901234567890", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No accepted case yields 7, so an overwritten value shows up.
        core::Money m = core::Money::fromCents(7);
        EXPECT_EQ(core::Money::parse(QString::fromUtf8(c.text), &m), c.ok);
        EXPECT_EQ(m.cents(), c.ok ? c.cents : 7) << "a refused text leaves the value alone";
    }
}
