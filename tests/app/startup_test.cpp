/*
 * Runs the program's start-up in a prepared program folder and checks its two outcomes: a set of
 * windows, or null with the reason shown in a prompt. A test first arranges what start-up will
 * find (ini values, database, stray files, clock), then hands a data form to app::start and looks
 * at the result, the recorded prompts and the files on disk. The order matters, because start-up
 * acts on the state it meets when called. The fixed clock, the translator and the default locale
 * belong to the whole process, so they reach beyond a single test.
 */
#include "app/startup.h"
#include "app/tmainform.h"
#include "app/ttolvadmform.h"
#include "core/clock.h"
#include "db/connection.h"
#include "app/windows.h"
#include "frontdesk/memberpanel.h"
#include "members/thyxxlrform.h"
#include "ops/tgzrysingleform.h"
#include "settings/tklxszform.h"
#include "ops/tloginform.h"
#include "tests/support/fixture.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QSettings>

namespace {
// Searches the application's top-level widgets, hidden ones included, so a login window left
// behind is found even when start-up returned null and gave the test no pointer to it.
int loginWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("LoginForm")) ++n;
    return n;
}
} // namespace

TEST(Startup, AWrongDatabasePasswordEndsStartUpWithTheEngineMessage) {
    testsupport::ProgramFolder folder;
    testsupport::PromptScript prompts;
    QSettings ini(folder.path() + QStringLiteral("/tolva.INI"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("tolva/Password"), QStringLiteral("wrong-password"));
    // QSettings delays its writes and ini is still alive when start-up runs, so the value is
    // pushed into the file here.
    ini.sync();
    TtolvaDMForm dm;
    EXPECT_EQ(app::start(dm, nullptr), nullptr);
    // ASSERT rather than EXPECT, because the checks below read the last prompt.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("not a database"))) << prompts.lastText().toStdString();
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Error);
    EXPECT_EQ(loginWindows(), 0);
    EXPECT_FALSE(dm.mainADOC.isOpen());
}

TEST(Startup, AMissingDatabaseFileEndsStartUp) {
    testsupport::ProgramFolder folder;
    testsupport::PromptScript prompts;
    QFile::remove(folder.databaseFile());
    TtolvaDMForm dm;
    EXPECT_EQ(app::start(dm, nullptr), nullptr);
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("qmx.cld")));
    // SQLite's default open creates a missing file, so a null result alone would not show that the
    // folder was left as it was.
    EXPECT_FALSE(QFile::exists(folder.databaseFile())) << "start-up never creates the file";
}

TEST(Startup, CreatesEveryWindowOnceWithTheLoginListFilled) {
    testsupport::ProgramFolder folder;
    testsupport::PromptScript prompts;
    TtolvaDMForm dm;
    auto windows = app::start(dm, nullptr);
    ASSERT_NE(windows, nullptr);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(loginWindows(), 1);
    // A combo box without entries has an empty current text, so this also shows that the list was
    // filled before start-up returned.
    EXPECT_EQ(windows->LoginForm->ComboBox1->currentText(), QStringLiteral("超级用户"));
    EXPECT_EQ(windows->mainForm->windowTitle(), QStringLiteral("朴岸健身房管理系统V1.0版本"));
    EXPECT_EQ(windows->LoginForm->windowTitle(), QStringLiteral("欢迎使用朴岸健身房管理系统"));
}

TEST(Startup, QtsOwnDialogsSpeakChinese) {
    ASSERT_TRUE(app::installQtTranslations());
    EXPECT_TRUE(app::installQtTranslations()); // a second call keeps the one translator
    // translate() hands back the source text when it finds no translation, so a difference is
    // enough and the Chinese wording stays free. The "&" is part of the lookup key.
    for (const char* english : {"Look in:", "Files of type:", "&Save"})
        EXPECT_NE(QCoreApplication::translate("QFileDialog", english), QString::fromLatin1(english)) << english;
}

TEST(Startup, TheFileChoosersTypesAndDatesAreChinese) {
    app::installQtTranslations();
    app::installChineseLocale();
    QTemporaryDir dir;
    // The type text depends on the path being a real directory, hence the temporary one.
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("文件夹"));
    // QLocale() without arguments is the process default, which is where installChineseLocale must
    // have taken effect.
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    EXPECT_EQ(QLocale().toString(QDate(2024, 5, 10), QStringLiteral("dddd")), QStringLiteral("星期五"));
}

TEST(Startup, ThePreferredInputMethodGoesToTheListedBoxesOnly) {
    testsupport::ProgramFolder folder;
    testsupport::PromptScript prompts;
    QSettings ini(folder.path() + QStringLiteral("/tolva.INI"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("tolva/Input"), QStringLiteral("中文 - 搜狗拼音输入法"));
    ini.sync();
    TtolvaDMForm dm;
    auto windows = app::start(dm, nullptr);
    ASSERT_NE(windows, nullptr);
    // "<no box>" keeps a misspelt or renamed box apart from one without the property. Both would
    // otherwise read as an empty string, and the password box checks below would pass without
    // testing anything.
    auto method = [](QWidget* window, const char* box) {
        QWidget* w = window->findChild<QWidget*>(QString::fromLatin1(box));
        return w ? w->property("inputMethodName").toString() : QStringLiteral("<no box>");
    };
    const QString ime = QStringLiteral("中文 - 搜狗拼音输入法");
    EXPECT_EQ(windows->mainForm->panel()->Edit1->property("inputMethodName").toString(), ime);
    EXPECT_EQ(method(windows->hyxxlrForm, "Edit13"), ime);
    EXPECT_EQ(method(windows->hyxxlrForm, "Memo1"), ime);
    EXPECT_EQ(method(windows->klxszForm, "Edit2"), ime);
    EXPECT_EQ(method(windows->gzrysingleForm, "Edit1"), ime);
    // The password boxes of the operator entry are not in the list.
    EXPECT_EQ(method(windows->gzrysingleForm, "Edit2"), QString());
    EXPECT_EQ(method(windows->gzrysingleForm, "Edit3"), QString());
}

TEST(Startup, ATableTheCreationHandlersCannotReadEndsStartUpWithTheEngineMessage) {
    testsupport::ProgramFolder folder;
    {
        // The inner block closes this connection before start-up opens the same file.
        db::Connection c;
        c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
        // Dropping a table leaves user_version alone, so the failure comes from reading the
        // missing table and not from the version.
        c.exec(QStringLiteral("drop table [其它设置]"));
    }
    testsupport::PromptScript prompts;
    TtolvaDMForm dm;
    EXPECT_EQ(app::start(dm, nullptr), nullptr);
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("no such table"))) << prompts.lastText().toStdString();
    // Here the database could be opened before the failure, so start-up has to close it again on
    // this path.
    EXPECT_FALSE(dm.mainADOC.isOpen());
}

namespace {
// Creates the parent folder too, since the backup folders may not exist yet. The ASSERT needs a
// void function and on failure leaves just this helper, not the calling test.
void plant(const QString& file) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("left behind");
}
} // namespace

// What a kill leaves is removed at the next start once the live file opened; the copies a
// restore kept go after 15 days, the newest always stays; other files are never touched.
TEST(Startup, RemovesWhatAKillLeftAndKeptCopiesPastTheirTime) {
    testsupport::ProgramFolder folder;
    testsupport::PromptScript prompts;
    const QString data = folder.path() + QStringLiteral("/data");
    const QString exitFolder = folder.path() + QStringLiteral("/pabak");
    QSettings ini(folder.path() + QStringLiteral("/tolva.INI"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("tolva/BackupFolder"), exitFolder);
    ini.sync();
    struct Planted {
        QString file;
        bool stays;
    };
    // The kept copies are written now, so their age has to come from the name. It counts in
    // calendar days: on 10 May at 10:00 the copy of 24 April 23:59:59 is 15 days and 10 hours old
    // but counts as 16 and goes, while that of 25 April 08:00 counts as 15 and stays, though more
    // than 15 full days have passed. The last four rows are near misses, such as qmx2.cld beside
    // qmx1.cld.
    const Planted planted[] = {
        {data + QStringLiteral("/qmx1.cld"), false},
        {data + QStringLiteral("/qmx1.cld-journal"), false},
        {data + QStringLiteral("/qmx.cld.restore"), false},
        {data + QStringLiteral("/qmx.cld.rekey"), false},
        {folder.path() + QStringLiteral("/backup/qmx.clb.part"), false},
        {exitFolder + QStringLiteral("/qmx240510.clb.part"), false},
        {data + QStringLiteral("/qmx-恢复前-20240420-100000.clb"), false}, // 20 days
        {data + QStringLiteral("/qmx-恢复前-20240424-235959.clb"), false}, // 16 days
        {data + QStringLiteral("/qmx-恢复前-20240425-080000.clb"), true},  // 15 days
        {data + QStringLiteral("/qmx-恢复前-20240501-100000.clb"), true},
        {data + QStringLiteral("/notes.txt"), true},
        {data + QStringLiteral("/qmx2.cld"), true},
        {exitFolder + QStringLiteral("/qmx240509.clb"), true},
        {folder.path() + QStringLiteral("/backup/qmx.clb"), true},
    };
    for (const Planted& p : planted) plant(p.file);
    // Must precede start-up: measured from the real date, the copies meant to stay would be too
    // old as well.
    core::setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(10, 0)));
    TtolvaDMForm dm;
    auto windows = app::start(dm, nullptr);
    ASSERT_NE(windows, nullptr);
    for (const Planted& p : planted) EXPECT_EQ(QFileInfo::exists(p.file), p.stays) << p.file.toStdString();

    // Only old kept copies: the newest of them stays.
    windows.reset();
    // Both survivors of the first start have to go, or the copy of 1 May would be the newest and
    // neither January copy would be kept.
    for (const char* name : {"qmx-恢复前-20240425-080000.clb", "qmx-恢复前-20240501-100000.clb"})
        QFile::remove(data + QLatin1Char('/') + QString::fromUtf8(name));
    // At 130 and 129 days both are far past the limit, so the second one survives purely as the
    // newest.
    plant(data + QStringLiteral("/qmx-恢复前-20240101-090000.clb"));
    plant(data + QStringLiteral("/qmx-恢复前-20240102-090000.clb"));
    windows = app::start(dm, nullptr);
    ASSERT_NE(windows, nullptr);
    core::setFixedNow(QDateTime());
    EXPECT_EQ(QDir(data).entryList({QStringLiteral("qmx-恢复前-*")}, QDir::Files),
              QStringList{QStringLiteral("qmx-恢复前-20240102-090000.clb")});
    EXPECT_TRUE(prompts.shown().empty());
}

// The clock was moved back: the log holds an action later than now, and start-up says so.
TEST(Startup, WarnsWhenTheLogIsAheadOfTheClock) {
    testsupport::ProgramFolder folder;
    testsupport::PromptScript prompts;
    {
        db::Connection c;
        c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
        // Two days and eight and a half hours ahead of the time fixed below.
        c.exec(QStringLiteral("insert into [操作日志] ([时间],[功能]) values('2024-05-12 18:30:00','健身登记')"));
    }
    core::setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(10, 0)));
    TtolvaDMForm dm;
    auto windows = app::start(dm, nullptr);
    // Taken back before the ASSERT, so a failed start does not leave later tests with the fixed
    // time.
    core::setFixedNow(QDateTime());
    // The warning does not stop start-up: the windows are still created.
    ASSERT_NE(windows, nullptr);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Warning);
    // The message must name both times, the log's and the clock's, so that the operator can
    // compare them.
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("2024-05-12 18:30:00"))) << prompts.lastText().toStdString();
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("2024-05-10 10:00:00"))) << prompts.lastText().toStdString();
}
