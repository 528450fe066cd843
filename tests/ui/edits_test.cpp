/*
 * Drives the date, currency and time boxes with synthetic key events and compares the text they
 * show with the value they read from it. The typed cases sit in tables, and each one gets a new
 * widget, so no state passes between them. retype() fills a box and finish() then ends the edit
 * with Return; the tables list text from before and after that point because finishing may
 * reformat what was typed.
 */
#include "ui/edits.h"

#include "tests/ui/uitest.h"

#include <QCalendarWidget>

namespace {

// Clears the box and types into it as the operator would.
template <class Edit>
void retype(Edit& e, const QString& typed) {
    e.clear();
    // In a box with an input mask the cursor position decides which blank the next key fills, so
    // typing has to start from 0.
    e.setCursorPosition(0);
    uitest::type(&e, typed);
}

// Return ends the edit without moving the focus. The currency cases depend on it: "12." becomes
// "12.00" only after this call.
void finish(QLineEdit& e) { uitest::key(&e, Qt::Key_Return, QStringLiteral("\r")); }

TEST(DateEdit, ReadsTypedDatesAndKeepsWhatWasTyped) {
    struct Case {
        bool allowEmpty;
        const char* typed;
        const char* date; // what date() reads; "" for invalid
        bool valid;
        const char* shown; // the box once editing finished: what was typed, untouched
    } cases[] = {
        {false, "20240510", "2024-05-10", true, "2024-05-10"},
        {false, "20240229", "2024-02-29", true, "2024-02-29"},
        {false, "20230229", "", false, "2023-02-29"},
        {false, "20241301", "", false, "2024-13-01"},
        {false, "2024", "", false, "2024-__-__"},
        {false, "2024051", "", false, "2024-05-1_"},
        {false, "", "", false, "____-__-__"},
        {true, "", "", true, "____-__-__"},
        {true, "2024051", "", false, "2024-05-1_"},
    };
    for (const Case& c : cases) {
        ui::DateEdit e;
        e.setAllowEmpty(c.allowEmpty);
        // Starting from a set date makes the clearing in retype() a change of its own. The slot is
        // connected after this line, so the starting date is not recorded.
        e.setDate(QDate(2024, 1, 15));
        QList<QDate> changes;
        QObject::connect(&e, &ui::DateEdit::dateChanged, [&](const QDate& d) { changes << d; });
        retype(e, QString::fromUtf8(c.typed));
        // An invalid QDate formats as an empty string, so one comparison covers readable and
        // unreadable input.
        EXPECT_EQ(e.date().toString(QStringLiteral("yyyy-MM-dd")), QString::fromUtf8(c.date)) << c.typed;
        EXPECT_EQ(e.isValid(), c.valid) << c.typed;
        // Reported as it was typed: no date once the box was cleared, then the date typed.
        QList<QDate> reported{QDate()};
        // "20240510" gives an invalid date and then 2024-05-10; "2024051" gives just the invalid
        // one, since half-typed text reads the same as the cleared box.
        if (*c.date) reported << e.date();
        EXPECT_EQ(changes, reported) << c.typed;
        finish(e);
        EXPECT_EQ(e.displayText(), QString::fromUtf8(c.shown)) << c.typed;
        // Compared again after Return: finishing must not report the same date twice.
        EXPECT_EQ(changes, reported) << c.typed;
    }
}

TEST(DateEdit, EmptyReadsInvalidAndTheCalendarPicksADate) {
    ui::DateEdit e;
    e.setAllowEmpty(true);
    e.setDate(QDate(2024, 5, 10));
    EXPECT_EQ(e.text(), QStringLiteral("2024-05-10"));
    e.setDate(QDate());
    EXPECT_TRUE(e.isEmpty());
    EXPECT_FALSE(e.date().isValid());
    // isValid() judges the box and date() the value: an allowed empty box is valid although it
    // holds no date.
    EXPECT_TRUE(e.isValid());

    QList<QDate> changes;
    QObject::connect(&e, &ui::DateEdit::dateChanged, [&](const QDate& d) { changes << d; });
    e.showCalendar();
    ASSERT_TRUE(e.calendar()->isVisible());
    // The signal is emitted directly, so the test does not depend on where the calendar draws a
    // day.
    Q_EMIT e.calendar()->clicked(QDate(2024, 6, 1));
    EXPECT_FALSE(e.calendar()->isVisible());
    EXPECT_EQ(e.text(), QStringLiteral("2024-06-01"));
    EXPECT_EQ(changes, QList<QDate>({QDate(2024, 6, 1)}));
}

TEST(CurrencyEdit, AcceptsDigitsOnePointAndTwoDecimals) {
    struct Case {
        bool negative;
        const char* typed;
        const char* shown; // while typing
        long long cents;
        const char* after;
    } cases[] = {
        {false, "12.345", "12.34", 1234, "12.34"},
        {false, "1.2.3", "1.23", 123, "1.23"},
        {false, "-5", "5", 500, "5.00"},
        {true, "-5", "-5", -500, "-5.00"},
        {true, "5-", "5", 500, "5.00"},
        {false, "1a2", "12", 1200, "12.00"},
        {false, ".", ".", 0, "0.00"},
        {true, "-", "-", 0, "0.00"},
        {false, "12.", "12.", 1200, "12.00"},
        {false, ".5", ".5", 50, "0.50"},
        {false, "", "", 0, "0.00"},
        {false, "12345678901", "1234567890", 123456789000, "1234567890.00"},
    };
    // Extra keys are dropped and nothing is rounded: "12.345" stays "12.34". The eleventh whole
    // digit of "12345678901" is refused as well.
    for (const Case& c : cases) {
        ui::CurrencyEdit e;
        e.setAllowNegative(c.negative);
        EXPECT_EQ(e.text(), QStringLiteral("0.00"));
        retype(e, QString::fromUtf8(c.typed));
        EXPECT_EQ(e.text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(e.money().cents(), c.cents) << c.typed;
        finish(e);
        EXPECT_EQ(e.text(), QString::fromUtf8(c.after)) << c.typed;
    }
    // setAllowNegative() was not called on this box, yet an amount set by code keeps its sign.
    ui::CurrencyEdit e;
    e.setMoney(core::Money::fromCents(-1999));
    EXPECT_EQ(e.text(), QStringLiteral("-19.99"));
    EXPECT_EQ(e.money().cents(), -1999);
}

TEST(TimeEdit, RefusesHoursPast23AndMinutesPast59) {
    struct Case {
        const char* typed;
        const char* time; // "" for invalid
    } cases[] = {
        {"0930", "09:30"}, {"2359", "23:59"}, {"0000", "00:00"}, {"2400", ""},
        {"1260", ""},      {"9999", ""},      {"12", ""},        {"ab12", ""},
    };
    for (const Case& c : cases) {
        ui::TimeEdit e;
        retype(e, QString::fromUtf8(c.typed));
        // An empty expected time marks the case as invalid, and an invalid QTime also formats as
        // an empty string.
        EXPECT_EQ(e.isValid(), *c.time != '\0') << c.typed;
        EXPECT_EQ(e.time().toString(QStringLiteral("HH:mm")), QString::fromUtf8(c.time)) << c.typed;
    }
    ui::TimeEdit e;
    e.setTime(QTime(7, 5));
    EXPECT_EQ(e.text(), QStringLiteral("07:05"));
    EXPECT_TRUE(e.isValid());
}

} // namespace
