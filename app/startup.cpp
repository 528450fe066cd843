#include "app/startup.h"

#include "app/tmainform.h"
#include "app/tsplashform.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/settings.h"
#include "ops/tloginform.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QFont>
#include <QLineEdit>

namespace app {

void installFontSubstitutes() {
    const QStringList song = {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                              QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);
    QFont::insertSubstitutions(QStringLiteral("华文中宋"), song);
}

namespace {
// The preferred input method is kept on every text box of the program as the property
// "inputMethodName"; where the platform lets a box choose its input method it reads it.
void applyInputMethod(const QString& name) {
    if (name.isEmpty()) return;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<QLineEdit*>(w)) w->setProperty("inputMethodName", name);
}
} // namespace

int run(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("朴岸健身房管理系统"));
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    QFont base(QStringLiteral("宋体"));
    base.setPixelSize(12);
    QApplication::setFont(base);

    auto* splash = new TsplashForm();
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    TtolvaDMForm dm;
    std::unique_ptr<Windows> windows = start(dm, splash);
    if (!windows) {
        delete splash;
        return 1;
    }
    windows->LoginForm->show();
    return QApplication::exec();
}

std::unique_ptr<Windows> start(TtolvaDMForm& dm, TsplashForm* splash) {
    try {
        dm.connectDatabase();
    } catch (const core::Error& e) {
        if (splash) splash->hide();
        ui::error(e.message());
        return nullptr;
    }
    auto windows = std::make_unique<Windows>(dm, splash);
    applyInputMethod(core::Settings(core::settingsFile()).inputMethod());
    return windows;
}

} // namespace app
