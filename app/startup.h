#pragma once
// The program's life: splash, data module and connection, every window, the login.
#include <QString>
#include <memory>

class TtolvaDMForm;
class TsplashForm;
struct Windows;

namespace app {
int run(int argc, char** argv);
// Opens the database and creates every window. When the database cannot be opened the
// engine's message is shown and nothing after the data module is created (null).
std::unique_ptr<Windows> start(TtolvaDMForm& dm, TsplashForm* splash);
// Gives the preferred input method to the edit boxes that take it (empty: no change).
void applyInputMethod(const QString& name);
// Qt's own dialogs and buttons (file chooser, print set-up, context menus of edit boxes)
// in Chinese; false when the translation is not installed.
bool installQtTranslations();
// The program's locale is Chinese whatever the system's is, as its texts are: dates and
// file types in Qt's dialogs, with the few texts of Qt's that its catalogue leaves out.
// useChineseSystemLocale runs before the application object exists (Qt reads the system
// locale from the environment once); installChineseLocale after it.
void useChineseSystemLocale();
void installChineseLocale();
// Maps the Windows font names the program uses to the CJK fonts installed here.
void installFontSubstitutes();
} // namespace app
