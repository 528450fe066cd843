// Every window of the program fits a 1024 × 768 screen: the least its layout needs and the
// size it opens at, window frame and a desktop panel included.
#include "tests/support/program.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QMainWindow>
#include <QWidget>

namespace {

// A 1024 × 768 screen less a 32 px desktop panel and a window frame (title bar 28 px,
// borders 4 px).
const QSize kRoom(1024 - 8, 768 - 32 - 28 - 4);

// The smallest size the window can be given: its layout's minimum or its own.
QSize leastSize(QWidget* w) {
    QSize s = w->minimumSizeHint().expandedTo(w->minimumSize());
    if (QLayout* l = w->layout()) s = s.expandedTo(l->totalMinimumSize());
    return s;
}

// The widgets whose own minimum is wider than the room: what to look at when a window
// does not fit.
std::string tooWide(QWidget* w) {
    std::string out;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->isWindow() || (!c->layout() && c->minimumSizeHint().width() < 300)) continue;
        const int least = leastSize(c).width();
        if (least > kRoom.width() / 2)
            out += " " + c->objectName().toStdString() + "(" + c->metaObject()->className() + ")=" + std::to_string(least);
    }
    return out;
}

class WindowSizes : public testsupport::ProgramTest {};

TEST_F(WindowSizes, EveryWindowFitsA1024By768Screen) {
    int windowsSeen = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QDialog*>(w) && !qobject_cast<QMainWindow*>(w) && w->objectName() != QStringLiteral("LoginForm"))
            continue;
        ++windowsSeen;
        SCOPED_TRACE(w->objectName().toStdString() + " " + w->windowTitle().toStdString());
        const QSize least = leastSize(w);
        EXPECT_LE(least.width(), kRoom.width()) << tooWide(w);
        EXPECT_LE(least.height(), kRoom.height());
        if (!(w->windowState() & Qt::WindowMaximized)) {
            EXPECT_LE(w->width(), kRoom.width());
            EXPECT_LE(w->height(), kRoom.height());
        }
    }
    EXPECT_GT(windowsSeen, 50);
}

} // namespace
