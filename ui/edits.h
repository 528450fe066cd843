#pragma once
// The entry boxes of the windows: a date box "yyyy-mm-dd" with a calendar pop-up, an
// amount box that reads whole cents, and a masked "hh:nn" time box.
#include "core/money.h"

#include <QDate>
#include <QLineEdit>
#include <QTime>

class QCalendarWidget;

namespace ui {

// Lets a plain box take a number only: at most `whole` digits, then, when `decimals` is
// not 0, a point and at most that many digits; a leading minus when `negative`. A paste
// or a key that would break the form is refused and the box keeps what it held. The caps
// keep every amount computed from the box (price x quantity x rate) exact in cents.
void acceptNumber(QLineEdit* box, int whole, int decimals = 0, bool negative = false);

// Shows and reads "yyyy-mm-dd". Alt+Down, F4 or the button opens the calendar. When the
// caller allows it the box may be empty; an empty box reads as an invalid date. The box
// keeps what was typed, a date or not, until the window's action reads it: an impossible
// or unfinished date is the action's to refuse, never replaced without a word when the
// focus leaves the box.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    void setAllowEmpty(bool on) { m_allowEmpty = on; }
    bool allowEmpty() const { return m_allowEmpty; }

    // Invalid when the box is empty, unfinished or does not hold a date.
    QDate date() const;
    // An invalid date empties the box.
    void setDate(const QDate& d);
    bool isEmpty() const;
    // A date, or an empty box where empty is allowed.
    bool isValid() const;

    void showCalendar();
    QCalendarWidget* calendar(); // the pop-up, made on first use

Q_SIGNALS:
    // The date the box reads changed, key by key as it is typed; invalid while the box
    // holds no date.
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void followText();
    void pick(const QDate& d);

    bool m_allowEmpty = false;
    QDate m_last; // the date last reported by dateChanged (invalid: none)
    QCalendarWidget* m_calendar = nullptr;
};

// The box's date into `out`. A box that holds no date shows "“…”不是有效的日期！" (the
// text as the box shows it), puts the focus back in the box and gives false: the action
// stops there.
bool readDate(DateEdit* box, QDate* out);

// An amount: digits, one point and at most two decimals, a leading minus when allowed.
// Reads as Money (an empty box or a lone "." or "-" is 0); shows "0.00" once editing
// finishes.
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

    void setAllowNegative(bool on);
    bool allowNegative() const { return m_allowNegative; }

    core::Money money() const;
    void setMoney(core::Money m);

private:
    bool m_allowNegative = false;
};

// A time of day in the mask "99:99". isValid() refuses an unfinished box, hours past 23
// and minutes past 59 ("24:00" included), so the caller can test before storing.
class TimeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TimeEdit(QWidget* parent = nullptr);

    bool isValid() const;
    QTime time() const; // invalid unless isValid()
    void setTime(const QTime& t);
};

} // namespace ui
