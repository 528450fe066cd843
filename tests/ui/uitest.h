#pragma once
// Input helpers for the widget tests: keys and clicks sent as the operator's would be.
#include "tests/support/fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace uitest {

inline void key(QWidget* w, int k, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(w, &release);
}

// Types each character into the widget.
inline void type(QWidget* w, const QString& text) {
    for (QChar c : text) key(w, c.toUpper().unicode(), QString(c));
}

// A left click in the middle of a widget. The press first gives it the focus as the
// operator's click does (Qt does so for clicks from the window system only), so the box
// left behind gets its focus-out and ends its editing.
inline void click(QWidget* w) {
    if (w->focusPolicy() & Qt::ClickFocus) w->setFocus(Qt::MouseFocusReason);
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A left click at a point of an item view (viewport coordinates); the view takes the
// focus first, as with click().
inline void clickAt(QAbstractItemView& view, const QPointF& at) {
    if (view.focusPolicy() & Qt::ClickFocus) view.setFocus(Qt::MouseFocusReason);
    const QPointF global = view.viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &release);
}

// A left click in the middle of a cell.
inline void clickCell(QAbstractItemView& view, int row, int column) {
    clickAt(view, QRectF(view.visualRect(view.model()->index(row, column))).center());
}

// Three card types: 年卡 with a time restriction, 月卡, and 次卡 without a price.
class CardTypes : public testsupport::DataTest {
protected:
    CardTypes() {
        addType("01", "年卡", 0, 365, 1200.5, 0.9, 1);
        addType("02", "月卡", 30, 30, 100, 1, 0);
        addType("03", "次卡", 10, 0, QVariant(), 1, 0);
    }
    void addType(const char* code, const char* name, int visits, int days, const QVariant& price, double rate,
                 int restricted) {
        dm().run(QStringLiteral("insert into [会员卡类型] ([类型编号],[类型名称],[有效次数],[有效天数],[售价],[折扣率],"
                                "[是否有时间段]) values(:lxbh,:lxmc,:yxcs,:yxts,:sj,:zkl,:sjd)"),
                 {{"lxbh", QString::fromUtf8(code)},
                  {"lxmc", QString::fromUtf8(name)},
                  {"yxcs", visits},
                  {"yxts", days},
                  {"sj", price},
                  {"zkl", rate},
                  {"sjd", restricted}});
    }
    db::Dataset& types() {
        db::Dataset& ds = dm().ADODS_hyklx;
        ds.open();
        return ds;
    }
};

} // namespace uitest
