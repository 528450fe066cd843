#include "app/startup.h"
#include "app/tmainform.h"
#include "app/ttolvadmform.h"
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
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QSettings>

namespace {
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
    ini.sync();
    TtolvaDMForm dm;
    EXPECT_EQ(app::start(dm, nullptr), nullptr);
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
    EXPECT_EQ(windows->LoginForm->ComboBox1->currentText(), QStringLiteral("超级用户"));
    EXPECT_EQ(windows->mainForm->windowTitle(), QStringLiteral("朴岸健身房管理系统V1.0版本"));
    EXPECT_EQ(windows->LoginForm->windowTitle(), QStringLiteral("欢迎使用朴岸健身房管理系统"));
}

TEST(Startup, QtsOwnDialogsSpeakChinese) {
    ASSERT_TRUE(app::installQtTranslations());
    EXPECT_TRUE(app::installQtTranslations()); // a second call keeps the one translator
    for (const char* english : {"Look in:", "Files of type:", "&Save"})
        EXPECT_NE(QCoreApplication::translate("QFileDialog", english), QString::fromLatin1(english)) << english;
}

TEST(Startup, TheFileChoosersTypesAndDatesAreChinese) {
    app::installQtTranslations();
    app::installChineseLocale();
    QTemporaryDir dir;
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("文件夹"));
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
        db::Connection c;
        c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
        c.exec(QStringLiteral("drop table [其它设置]"));
    }
    testsupport::PromptScript prompts;
    TtolvaDMForm dm;
    EXPECT_EQ(app::start(dm, nullptr), nullptr);
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("no such table"))) << prompts.lastText().toStdString();
    EXPECT_FALSE(dm.mainADOC.isOpen());
}
