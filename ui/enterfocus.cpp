#include "ui/enterfocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace ui {
namespace {

const char* const kWindowMark = "tolvaEnterMovesFocus";
const char* const kKeepMark = "tolvaKeepsEnter";

// Enter keeps its own meaning in multi-line boxes and in a grid's cell editor.
bool keepsEnter(QWidget* w, QWidget* window) {
    for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
        if (qobject_cast<QPlainTextEdit*>(p) || qobject_cast<QTextEdit*>(p)) return true;
        if (p != w && qobject_cast<QAbstractItemView*>(p)) return true;
    }
    return false;
}

bool markedToKeepEnter(QWidget* w, QWidget* window) {
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        if (p->property(kKeepMark).toBool()) return true;
    return false;
}

// The next control of the window's tab order that can take the focus.
void focusNext(QWidget* from, QWidget* window) {
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() != window || w->focusProxy()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        if (!w->isEnabled() || !w->isVisibleTo(window)) continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

// One filter on the application sees the key before the control and before a dialog
// can take Enter for its default button.
class EnterFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* w = static_cast<QWidget*>(obj);
        if (w != QApplication::focusWidget()) return false; // only the first delivery
        QWidget* window = w->window();
        if (!window->property(kWindowMark).toBool() || keepsEnter(w, window)) return false;
        if (markedToKeepEnter(w, window)) {
            // The control handles the key, and it goes no further: a dialog would
            // otherwise press its default button as well. (A key event the receiver
            // ignores travels on to the parents even when a filter returns true.)
            static_cast<QObject*>(w)->event(e);
            e->accept();
            return true;
        }
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) {
            static_cast<QAbstractButton*>(w)->click();
            e->accept();
            return true;
        }
        focusNext(w, window);
        e->accept();
        return true;
    }
};

} // namespace

void enterMovesFocus(QWidget* window) {
    static EnterFilter* filter = nullptr;
    if (!filter) {
        filter = new EnterFilter(qApp);
        qApp->installEventFilter(filter);
    }
    window->window()->setProperty(kWindowMark, true);
}

void keepEnter(QWidget* control) { control->setProperty(kKeepMark, true); }

} // namespace ui
