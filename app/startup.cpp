#include "app/startup.h"

#include "app/tmainform.h"
#include "app/tsplashform.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/settings.h"
#include "maintenance/exitbackup.h"
#include "maintenance/filecheck.h"
#include "maintenance/startupcheck.h"
#include "ops/tloginform.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

void installFontSubstitutes() {
    const QStringList song = {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                              QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), song);
    QFont::insertSubstitutions(QStringLiteral("华文中宋"), song);
}

bool installQtTranslations() {
    static QTranslator qtbase;
    if (!qtbase.isEmpty()) return true;
    if (!qtbase.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
    return QCoreApplication::installTranslator(&qtbase);
}

namespace {
// Texts of Qt's dialogs that its Chinese catalogue has no entry for (the type column of
// the file chooser).
class MissingQtTexts : public QTranslator {
  public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        struct Text {
            const char* context;
            const char* source;
            const char* chinese;
        };
        static const Text kTexts[] = {
            {"QAbstractFileIconProvider", "Folder", "文件夹"},
            {"QAbstractFileIconProvider", "Drive", "驱动器"},
            {"QAbstractFileIconProvider", "File", "文件"},
            {"QFileSystemModel", "Folder", "文件夹"},
        };
        for (const Text& t : kTexts)
            if (qstrcmp(context, t.context) == 0 && qstrcmp(source, t.source) == 0) return QString::fromUtf8(t.chinese);
        return {};
    }
};
} // namespace

void useChineseSystemLocale() {
    // Only the time and message parts: numbers and the character set stay the system's.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        for (const char* part : {"LC_CTYPE", "LC_NUMERIC", "LC_COLLATE", "LC_MONETARY"})
            if (qEnvironmentVariableIsEmpty(part)) qputenv(part, all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "zh_CN.UTF-8");
    qputenv("LC_MESSAGES", "zh_CN.UTF-8");
    qputenv("LANGUAGE", "zh_CN:zh");
}

void installChineseLocale() {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
    static MissingQtTexts missing;
    static bool installed = false;
    if (!installed) installed = QCoreApplication::installTranslator(&missing);
}

namespace {
// The edit boxes that take the preferred input method, by window class: a range "Edit1-13"
// names Edit1 to Edit13. Number, date and password boxes keep the system's default.
struct InputBoxes {
    const char* window;
    const char* boxes; // separated by blanks
};
const InputBoxes kInputBoxes[] = {
    {"TdhspForm", "Edit1"},           {"TdhsptjForm", "Edit1"},         {"TeditlbForm", "Edit1"},
    {"TgjcxForm", "Edit1-10"},        {"TgmsjForm", "Edit3"},           {"TgzrysingleForm", "Edit1"},
    {"ThyczForm", "Edit1"},           {"ThyjfForm", "Edit2 Edit3"},     {"ThylfForm", "Edit1-4"},
    {"ThyqjForm", "Edit1"},           {"ThyqjlrForm", "Edit2"},         {"ThyxfForm", "Edit1 Edit2"},
    {"ThythForm", "Edit1 Edit2"},     {"ThyxftjForm", "Edit1"},         {"ThyxxForm", "Edit1"},
    {"ThyxxlrForm", "Edit1-13 Memo1"}, {"TjhcxForm", "Edit1"},          {"TkccxForm", "Edit1 Edit2"},
    {"TklxszForm", "Edit1 Edit2"},    {"TmainForm", "Edit1"},           {"TsjglForm", "Edit1-3"},
    {"TsjtxForm", "Edit1"},           {"TsjxfForm", "Edit3"},           {"TspjhForm", "Edit1"},
    {"TspthForm", "Edit1"},           {"TspxxForm", "Edit1 Edit2"},     {"TspxxlrForm", "Edit1 Edit2 Edit3 Edit6"},
    {"TuserinfoForm", "Edit1-5"},     {"TxfcxForm", "Edit1"},           {"TxzjsrForm", "Edit1"},
    {"TxzygForm", "Edit1 Edit2"},     {"TygglForm", "Edit1 Edit2"},     {"TyglrForm", "Edit1-4"},
    {"TyuangszForm", "Edit1"},        {"TzjdhspForm", "Edit3"},         {"TzjtxForm", "Memo1"},
    {"TzjygForm", "Edit1-3 Memo1"},   {"TczygForm", "Edit2"},           {"TygxfForm", "Edit1"},
};

QStringList boxNames(const char* list) {
    QStringList names;
    for (const QString& item : QString::fromLatin1(list).split(QLatin1Char(' '))) {
        const qsizetype dash = item.indexOf(QLatin1Char('-'));
        if (dash < 0) {
            names << item;
            continue;
        }
        const int last = item.mid(dash + 1).toInt();
        for (int i = 1; i <= last; ++i) names << QStringLiteral("Edit%1").arg(i);
    }
    return names;
}

// A window is known by its class name; the login and main windows go by the name
// without the leading "T" (LoginForm, mainForm).
bool isWindow(const QWidget* w, const QString& cls) { return w->objectName() == cls || w->objectName() == cls.mid(1); }

} // namespace

// The preferred input method is kept on the listed boxes as the property "inputMethodName";
// where the platform lets a box choose its input method it reads it. Empty changes nothing.
void applyInputMethod(const QString& name) {
    if (name.isEmpty()) return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const InputBoxes& entry : kInputBoxes) {
        const QString cls = QString::fromLatin1(entry.window);
        for (QWidget* w : windows) {
            if (!isWindow(w, cls)) continue;
            for (const QString& box : boxNames(entry.boxes))
                for (QWidget* b : w->findChildren<QWidget*>(box)) b->setProperty("inputMethodName", name);
        }
    }
}

namespace {
// Qt picks the platform's input-method module once, when the application object is made:
// the preferred input method has to be named before. The program's folder is found the way
// core::programFolder() finds it once the application exists.
void choosePlatformInputMethod() {
    QString folder = qEnvironmentVariable("TOLVA_HOME");
#ifdef Q_OS_LINUX
    if (folder.isEmpty()) folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
#endif
    if (folder.isEmpty()) return;
    const QString name = core::Settings(core::settingsFileIn(folder)).inputMethod().trimmed();
    if (!name.isEmpty()) qputenv("QT_IM_MODULE", name.toLocal8Bit());
}
} // namespace

int run(int argc, char** argv) {
    choosePlatformInputMethod();
    useChineseSystemLocale();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("朴岸健身房管理系统"));
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    installQtTranslations();
    installChineseLocale();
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
    // A warning at start-up is shown in front of the splash window.
    const auto tell = [splash](const QString& text) {
        if (splash) splash->hide();
        ui::warning(text);
        if (splash) splash->show();
    };
    // A file damaged on disk still opens and runs; the operator is told at once, before
    // anything more is written to it.
    const QString problems = maintenance::integrityProblems(dm.mainADOC, maintenance::CheckDepth::Quick);
    if (!problems.isEmpty())
        tell(maintenance::damagedDatabaseNotice(problems, maintenance::newestBackups(maintenance::backupFolders(), 3)));
    // What a kill or a cut-off replace left: put right now that the live file is open.
    if (!dm.keptAtStart().isEmpty()) tell(maintenance::keptAtStartNotice(dm.keptAtStart()));
    maintenance::removeLeftovers(dm.mainADOC.file(), maintenance::backupFolders(), core::today());
    const QString clock = maintenance::clockBehindNotice(dm, core::now());
    if (!clock.isEmpty()) tell(clock);
    std::unique_ptr<Windows> windows;
    try {
        windows = std::make_unique<Windows>(dm, splash);
    } catch (const core::Error& e) {
        // A creation handler the engine refused (a damaged table): the same end as a
        // database that cannot be opened.
        if (splash) splash->hide();
        ui::error(e.message());
        dm.closeAll();
        dm.mainADOC.close();
        return nullptr;
    }
    applyInputMethod(core::Settings(core::settingsFile()).inputMethod());
    return windows;
}

} // namespace app
