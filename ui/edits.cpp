/*
 * Entry boxes that limit what can be typed and turn their text into a date, an amount or a time.
 * The text is the only store of the value: each read parses it afresh and each setter writes text.
 * The date box also watches its text to report changes, and its calendar writes through setDate,
 * so typing and picking take the same path. Unfinished input is allowed to stand and is judged
 * when the value is read.
 */
#include "ui/edits.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "ui/prompts.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace ui {
namespace {

// A small calendar sheet for the date box's button.
QIcon calendarIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(200, 60, 60));
    // Three rows of four dots stand for the days: x = 3, 6, 9, 12 at y = 8, 10, 12.
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3) p.drawPoint(x, y);
    return QIcon(pm);
}

const QString kDateForm = QStringLiteral("yyyy-MM-dd");

} // namespace

void acceptNumber(QLineEdit* box, int whole, int decimals, bool negative) {
    // For 5 whole digits, 2 decimals and a minus the pattern is -?[0-9]{0,5}(\.[0-9]{0,2})?. Each
    // part may be missing, so an empty box or a lone "-" also passes, and the reader must cope
    // with it.
    QString pattern = QStringLiteral("%1[0-9]{0,%2}").arg(negative ? QStringLiteral("-?") : QString()).arg(whole);
    if (decimals > 0) pattern += QStringLiteral("(\\.[0-9]{0,%1})?").arg(decimals);
    const QValidator* old = box->validator();
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
    // setValidator does not delete the one it replaces. Only a validator owned by this box goes;
    // one owned elsewhere may serve other boxes.
    if (old && old->parent() == box) delete old;
}

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("0000-00-00;_"));
    QAction* pop = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    pop->setToolTip(QStringLiteral("日历"));
    connect(pop, &QAction::triggered, this, &DateEdit::showCalendar);
    connect(this, &QLineEdit::textChanged, this, &DateEdit::followText);
    setDate(QDate());
}

QDate DateEdit::date() const {
    // The mask leaves out the blanks of an unfinished box: "2027-01-1" is no date yet.
    const QString t = text();
    return t.size() == kDateForm.size() ? QDate::fromString(t, kDateForm) : QDate();
}

bool DateEdit::isEmpty() const {
    // The mask's separators are part of the text, so an empty box reads "--".
    QString t = text();
    t.remove(QLatin1Char('-'));
    return t.trimmed().isEmpty();
}

bool DateEdit::isValid() const { return isEmpty() ? m_allowEmpty : date().isValid(); }

void DateEdit::setDate(const QDate& d) { setText(core::dateText(d)); }

void DateEdit::followText() {
    const QDate d = date();
    if (d == m_last) return;
    // Stored before the signal, so a handler that sets the same date again causes no second
    // report. Invalid dates compare equal, so keys typed in an unfinished date report nothing.
    m_last = d;
    Q_EMIT dateChanged(d);
}

QCalendarWidget* DateEdit::calendar() {
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        m_calendar->setFont(font());
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::pick);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::pick);
    }
    return m_calendar;
}

void DateEdit::showCalendar() {
    if (isReadOnly() || !isEnabled()) return;
    QCalendarWidget* c = calendar();
    const QDate shown = date();
    c->setSelectedDate(shown.isValid() ? shown : core::today());
    c->adjustSize();
    c->move(mapToGlobal(rect().bottomLeft()));
    c->show();
    c->setFocus(Qt::PopupFocusReason);
}

// A double click can arrive as both clicked and activated; the second call sets the same date and
// followText stays silent.
void DateEdit::pick(const QDate& d) {
    if (m_calendar) m_calendar->hide();
    setDate(d);
    setFocus(Qt::OtherFocusReason);
}

void DateEdit::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) || e->key() == Qt::Key_F4) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

CurrencyEdit::CurrencyEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAllowNegative(false);
    setMoney(core::Money());
    connect(this, &QLineEdit::editingFinished, this, [this] { setMoney(money()); });
}

void CurrencyEdit::setAllowNegative(bool on) {
    m_allowNegative = on;
    // Up to ten whole digits keep every amount exact in cents.
    const QString pattern = on ? QStringLiteral("-?\\d{0,10}(\\.\\d{0,2})?") : QStringLiteral("\\d{0,10}(\\.\\d{0,2})?");
    auto* v = new QRegularExpressionValidator(QRegularExpression(pattern), this);
    QValidator* old = const_cast<QValidator*>(validator());
    setValidator(v);
    delete old;
    // An amount below zero cannot stay once the minus is forbidden, so it becomes 0.
    if (!on && money() < core::Money()) setMoney(core::Money());
}

core::Money CurrencyEdit::money() const {
    core::Money m;
    return core::Money::parse(text(), &m) ? m : core::Money();
}

void CurrencyEdit::setMoney(core::Money m) { setText(m.text()); }

TimeEdit::TimeEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99:99;_"));
}

bool TimeEdit::isValid() const { return time().isValid(); }

QTime TimeEdit::time() const {
    const QString t = text();
    // The mask wants all four digits. "09:05" gives 9 and 5; "24:00" fits the mask but fails the
    // range test below.
    if (!hasAcceptableInput() || t.size() != 5) return {};
    bool okh = false, okm = false;
    const int h = t.left(2).toInt(&okh);
    const int m = t.mid(3, 2).toInt(&okm);
    if (!okh || !okm || h < 0 || h > 23 || m < 0 || m > 59) return {};
    return QTime(h, m);
}

void TimeEdit::setTime(const QTime& t) { setText(t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString()); }

// An empty box fails here even where setAllowEmpty is on, so callers with an optional date test
// isEmpty() first. On failure `out` holds an invalid date.
bool readDate(DateEdit* box, QDate* out) {
    *out = box->date();
    if (out->isValid()) return true;
    error(QStringLiteral("“%1”不是有效的日期！").arg(box->displayText()));
    box->setFocus();
    return false;
}

} // namespace ui
