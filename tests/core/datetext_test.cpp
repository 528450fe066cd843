#include "core/datetext.h"

#include <gtest/gtest.h>

// The one text form dates are stored and shown in, written digit by digit.
TEST(DateText, EveryDateInTheOneForm) {
    struct Case {
        QDate date;
        const char* text;
    } cases[] = {
        {QDate(2024, 5, 10), "2024-05-10"},   {QDate(2024, 12, 31), "2024-12-31"}, {QDate(2000, 2, 29), "2000-02-29"},
        {QDate(999, 1, 2), "0999-01-02"},     {QDate(9999, 12, 31), "9999-12-31"}, {QDate(), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::dateText(c.date), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(core::storedDateText(c.date), c.date.isValid() ? QString::fromLatin1(c.text) + QStringLiteral(" 00:00:00")
                                                                 : QString());
    }
    // Outside the four-digit years the general formatter writes it.
    EXPECT_EQ(core::dateText(QDate(12345, 6, 7)), QDate(12345, 6, 7).toString(QStringLiteral("yyyy-MM-dd")));
}
