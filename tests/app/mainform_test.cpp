/*
 * Tests the main window in two settings. The first fixture owns a window whose commands are
 * replaced by recorders, so a test sees which command ran without opening its real window;
 * operator rights, prompts and the database are then varied around it. The second works with the
 * program's full set of windows, where login, shift change and check-in run for real through their
 * forms. In both, answers for prompts and handlers for modal windows are set up before the click
 * that needs them, because the click does not return until they are used.
 */
#include "app/commands.h"
#include "app/startup.h"
#include "app/tmainform.h"
#include "app/tsplashform.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "core/clock.h"
#include "core/password.h"
#include "core/session.h"
#include "db/schema.h"
#include "db/statement.h"
#include "frontdesk/memberpanel.h"
#include "frontdesk/thydjform.h"
#include "ops/tloginform.h"
#include "ops/treloginform.h"
#include "tests/frontdesk/club.h"
#include "tests/support/fixture.h"
#include "tests/support/program.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

class MainFormTest : public testsupport::DataTest {
protected:
    // FormCreate has to run before the recorders are set, so that they replace its actions. Each
    // recorder copies its table entry and appends the command's name to ran when fired. The two
    // commands left out get no recorder; the exit and manual tests call N9Click and N1Click
    // directly.
    MainFormTest() : main(dm()) {
        main.FormCreate();
        for (const app::CommandEntry& c : app::commandTable())
            if (qstrcmp(c.name, "退出系统") != 0 && qstrcmp(c.name, "操作手册") != 0)
                main.setCommandAction(QString::fromUtf8(c.name), [this, c] { ran << QString::fromUtf8(c.name); });
        // The empty password does no harm here: tests on this fixture never log in but set the
        // session's operator directly.
        dm().run(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values('甲','')"));
    }
    // The category is copied from 操作权限集合表, so a function name that table lacks inserts no row and
    // the right stays missing. It adds a row and does not change one; turning an existing 0 into 1
    // takes an update.
    void setRight(const QString& function, int yes) {
        dm().run(QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                                "select '甲',[系统功能类别],[系统功能名称],:yes from "
                                "[操作权限集合表] where [系统功能名称]=:f"),
                 {{QStringLiteral("yes"), yes}, {QStringLiteral("f"), function}});
    }
    // Every way of running a gated command: menu items, side-bar items, tool button.
    struct Trigger {
        QString command, via;
        std::function<void()> fire;
    };
    // Flattens the command table into one entry per item: a command with two menu items, one side
    // item and a tool button yields four triggers. The actions reach into main, so they must not
    // outlive the fixture.
    std::vector<Trigger> triggers() {
        std::vector<Trigger> out;
        for (const app::CommandEntry& c : app::commandTable()) {
            // An empty function name means the command has no right to check, so there is no
            // refusal to test.
            if (!*c.function) continue;
            const QString name = QString::fromUtf8(c.name);
            for (const char* m : c.menuItems)
                out.push_back({name, QString::fromLatin1(m), [this, m] { main.menuItem(QString::fromLatin1(m))->trigger(); }});
            for (auto s : c.sideItems)
                out.push_back({name, QStringLiteral("side %1.%2").arg(s.first).arg(s.second),
                               [this, s] { main.clickSideItem(s.first, s.second); }});
            if (*c.toolButton)
                out.push_back({name, QString::fromLatin1(c.toolButton),
                               [this, c] { main.toolButton(QString::fromLatin1(c.toolButton))->click(); }});
        }
        return out;
    }

    // Declared before ran and therefore destroyed after it: no recorder may fire while the window
    // is being torn down.
    TmainForm main;
    QStringList ran;
};

// Takes each trigger through four states in turn: super user, operator without a row, row with 0,
// row with 1. Testing per trigger rather than per command catches an item wired past the check.
TEST_F(MainFormTest, EveryGatedCommandRefusesNoAndMissingRowsFromEveryItemAndLetsYesAndTheSuperUserThrough) {
    const auto all = triggers();
    // Guards the loop below, which would pass without testing anything if the table yielded no
    // triggers.
    ASSERT_GE(all.size(), 30u);
    for (const Trigger& t : all) {
        const app::CommandEntry* entry = app::findCommand(t.command);
        const QString function = QString::fromUtf8(entry->function);
        SCOPED_TRACE((t.command + QStringLiteral(" via ") + t.via).toStdString());

        core::session().operatorName = QStringLiteral("超级用户");
        ran.clear();
        t.fire();
        EXPECT_EQ(ran, QStringList{t.command});

        core::session().operatorName = QStringLiteral("甲");
        ran.clear();
        prompts.clear();
        t.fire(); // no row at all: refused
        EXPECT_TRUE(ran.isEmpty());
        EXPECT_EQ(prompts.lastText(), QString::fromUtf8(entry->denial));
        EXPECT_EQ(prompts.lastIcon(), ui::Icon::Error);

        setRight(function, 0);
        // Cleared so that the denial checked next comes from the row with 0 and not from the
        // missing row before it.
        prompts.clear();
        t.fire();
        EXPECT_TRUE(ran.isEmpty());
        EXPECT_EQ(prompts.lastText(), QString::fromUtf8(entry->denial));

        dm().run(QStringLiteral("update [工作人员操作权限] set [操作权限]=1 where [系统功能名称]=:f"), {{QStringLiteral("f"), function}});
        // ran was last cleared before the first refusal, so equality with a single name also
        // proves that neither refused attempt ran the command late.
        t.fire();
        EXPECT_EQ(ran, QStringList{t.command});
        // The next trigger may belong to the same command and must again start with no row.
        dm().run(QStringLiteral("delete from [工作人员操作权限]"));
    }
}

TEST_F(MainFormTest, MenusToolBarAndStatusBarAsLaidOut) {
    QStringList bar;
    for (QAction* a : main.menuBar()->actions()) bar << a->text();
    EXPECT_EQ(bar, (QStringList{QStringLiteral("会员管理"), QStringLiteral("统计报表"), QStringLiteral("商品设置"),
                                QStringLiteral("系统设置"), QStringLiteral("系统维护"), QStringLiteral("版权注册"),
                                QStringLiteral("设置输入法"), QStringLiteral("操作手册"), QStringLiteral("退出系统")}));
    EXPECT_EQ(main.menuItem(QStringLiteral("N30"))->text(), QStringLiteral("会员来访统计"));
    EXPECT_EQ(main.toolButton(QStringLiteral("ToolButton3"))->text(), QStringLiteral("会员请假"));
    EXPECT_EQ(main.statusPanel(0)->width(), 400);
    EXPECT_EQ(main.statusPanel(1)->width(), 160);
    EXPECT_EQ(main.statusPanel(2)->width(), 300);

    main.showSignedIn(QStringLiteral("甲"), QStringLiteral("阳光健身"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("朴岸健身房管理系统5.2版     用户名称：阳光健身"));
    EXPECT_EQ(main.statusPanel(1)->text(), QStringLiteral(" 操作人员：甲"));
    EXPECT_EQ(main.statusPanel(2)->text(), QStringLiteral(" 本软件使用单位：阳光健身"));
}

// The fixture's window was created before the setting changed and shows the normal hint. A second
// window is needed because the hint must be right straight after FormCreate, with no later
// refresh.
TEST_F(MainFormTest, UnattendedModeSetsTheCardBoxHintFromTheFirstDisplay) {
    EXPECT_EQ(main.panel()->Edit1->toolTip(), QStringLiteral("回车键确认会员卡号！"));
    dm().run(QStringLiteral("update [其它设置] set [无人值守]=1"));
    TmainForm other(dm());
    other.FormCreate();
    EXPECT_EQ(other.panel()->Edit1->toolTip(), QStringLiteral("无人值守状态，会员刷卡后自动登记！"));
}

// The fixture's own FormCreate has already run when these rows go in, so their disappearance is
// the work of the second window's creation.
TEST_F(MainFormTest, CreationEmptiesTheScratchTablesOfTheMemberPanel) {
    dm().run(QStringLiteral("insert into [会员提醒] ([提醒类型],[提醒时间],[提醒内容]) values('生日提醒','05-12','会员生日提醒')"));
    dm().run(QStringLiteral("insert into [临时会员登记] values(1,'2024-05-01 10:00:00','甲',7)"));
    TmainForm other(dm());
    other.FormCreate();
    EXPECT_EQ(count(QStringLiteral("会员提醒")), 0);
    EXPECT_EQ(count(QStringLiteral("临时会员登记")), 0);
    EXPECT_TRUE(dm().ADOQ_hyczjl.isOpen());
    EXPECT_EQ(dm().ADOQ_hyczjl.param(QStringLiteral("hykh")).toString(), QStringLiteral("XXXYYYZZZ"));
}

TEST_F(MainFormTest, ExitAsksOnceAndCancelKeepsTheWindow) {
    bool closedProgram = false;
    main.setCloseProgram([&] { closedProgram = true; });
    main.show();
    prompts.answer(false);
    main.N9Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("您确定退出本系统吗？"));
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Question);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(closedProgram);
    // The answer must be taken before anything is shut down: after a cancel the program goes on
    // working with this connection.
    EXPECT_TRUE(dm().mainADOC.isOpen());
}

TEST_F(MainFormTest, ManualOpensWithTheDefaultViewerOrSaysItIsMissing) {
    main.N1Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("操作手册不存在！"));
    QFile f(folder.path() + QStringLiteral("/readme.htm"));
    // An empty file is enough, since the opening itself is answered by choosers.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    choosers.answer(QStringLiteral("opened"));
    main.N1Click();
    // One request after two calls shows that the first, with the file missing, stopped before
    // trying a viewer.
    ASSERT_EQ(choosers.asked().size(), 1);
    EXPECT_EQ(choosers.asked().front(), folder.path() + QStringLiteral("/readme.htm"));
    // No viewer could open it: the operator learns where the file is.
    choosers.answer(QString());
    main.N1Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("无法打开操作手册，请用浏览器打开文件：") +
                                      QDir::toNativeSeparators(folder.path() + QStringLiteral("/readme.htm")));
}

TEST_F(MainFormTest, ConfirmedExitClosesTheDatabaseTakesTheDayCopyAndClosesTheProgram) {
    const QString backups = folder.path() + QStringLiteral("/pabak");
    QSettings ini(folder.path() + QStringLiteral("/tolva.INI"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("tolva/BackupFolder"), backups);
    // Written to disk before the exit. The window already exists by now, so the backup folder has
    // to be read later than its creation.
    ini.sync();
    bool closedProgram = false;
    main.setCloseProgram([&] { closedProgram = true; });
    main.show();
    prompts.answer(true);
    main.N9Click();
    EXPECT_TRUE(closedProgram);
    EXPECT_FALSE(dm().mainADOC.isOpen());
    EXPECT_FALSE(main.isVisible());
    const QString copy = backups + QStringLiteral("/qmx240510.clb");
    ASSERT_TRUE(QFile::exists(copy));
    // SQLite removes the write-ahead log when the last connection closes cleanly; a log left
    // behind could hold changes the main file lacks.
    EXPECT_FALSE(QFile::exists(folder.databaseFile() + QStringLiteral("-wal")));
    // The copy is a sound database in its own right.
    db::Connection c;
    c.open(copy, QStringLiteral("vq53nd28ksop"));
    EXPECT_EQ(db::scalar(c, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(prompts.shown().size(), 1u) << "the question is asked once";
}

// The whole program: every window created at start-up, the login window waiting.
using MainFormProgramTest = testsupport::ProgramTest;

// A shift change through the tool button replaces the operator in the status bar and in
// the next journal row, and keeps the member loaded at the front desk.
TEST_F(MainFormProgramTest, ShiftChangeKeepsTheMemberAndTheNextCheckInNamesTheNewOperator) {
    ASSERT_NE(windows, nullptr);
    // Stored hashed because the shift change below checks the typed password for real.
    dm.run(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values('甲',:p)"),
           {{QStringLiteral("p"), core::hashPassword(QStringLiteral("pw"))}});
    dm.run(QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) values('甲','前台操作','健身登记',1)"));
    club::addType(dm.mainADOC, {QStringLiteral("月卡"), 0, 30});
    club::addMember(dm.mainADOC, QStringLiteral("8001"), QStringLiteral("赵六"), QStringLiteral("月卡"),
                    {{QStringLiteral("到期日期"), QDate(2024, 6, 30)}});

    windows->LoginForm->Edit1->setText(QStringLiteral("8888"));
    windows->LoginForm->BitBtn1Click();
    TmainForm& main = *windows->mainForm;
    frontdesk::MemberPanel& panel = *main.panel();
    panel.Edit1->setText(QStringLiteral("8001"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // sendEvent delivers the key before it returns, so the member's labels can be checked at once.
    QApplication::sendEvent(panel.Edit1, &enter);
    ASSERT_EQ(panel.Label25->text(), QStringLiteral("8001"));

    // Registered before the click, which opens the window modally. The handler plays the operator
    // and returns the window's result; the cast relies on the registered name matching the class.
    modals.on(QStringLiteral("TreloginForm"), [&](QDialog& d) {
        auto& w = static_cast<TreloginForm&>(d);
        EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("超级用户"));
        w.ComboBox1->setCurrentIndex(w.ComboBox1->findText(QStringLiteral("甲")));
        w.Edit1->setText(QStringLiteral("pw"));
        w.BitBtn1Click();
        return w.result();
    });
    main.toolButton(QStringLiteral("ToolButton9"))->click();
    // Nothing has cleared the prompts since the first login, so this covers that login, the card
    // entry and the shift change together.
    EXPECT_TRUE(prompts.shown().empty()) << prompts.lastText().toStdString();
    EXPECT_EQ(main.statusPanel(1)->text(), QStringLiteral(" 操作人员：甲"));
    EXPECT_EQ(panel.Label25->text(), QStringLiteral("8001"));
    EXPECT_EQ(panel.Label26->text(), QStringLiteral("赵六"));

    modals.on(QStringLiteral("ThydjForm"), [](QDialog& d) {
        auto& f = static_cast<ThydjForm&>(d);
        f.BitBtn1Click();
        return f.result();
    });
    panel.BitBtn5->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("登记成功，欢迎光临！"));
    // The card has a single check-in, so the one value read is the row just written; it must name
    // the new operator although the member was loaded under the old one.
    EXPECT_EQ(
        db::scalar(dm.mainADOC, QStringLiteral("select [操作员] from [会员登记] where [会员卡号]='8001'")).toString(),
        QStringLiteral("甲"));
}

// The club's name is read at login; an engine error there must not leave a running
// process with no window: the login window and the splash stay up, the main window hidden.
TEST_F(MainFormProgramTest, AnEngineErrorAtLoginLeavesTheLoginWindowUp) {
    ASSERT_NE(windows, nullptr);
    // A QPointer turns null when its object is deleted, which lets the test watch the splash being
    // released without touching freed memory.
    QPointer<TsplashForm> splash = new TsplashForm();
    splash->show();
    TLoginForm& login = *windows->LoginForm;
    login.setSplash(splash);
    login.show();
    // Renaming makes reading the club's name fail with a genuine engine error, and can be undone
    // for the second half of the test.
    dm.run(QStringLiteral("alter table [用户信息] rename to [用户信息旧]"));

    login.Edit1->setText(QString::fromLatin1(db::schema::kInitialSuperUserPassword));
    login.BitBtn1Click();
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("no such table"))) << prompts.lastText().toStdString();
    EXPECT_TRUE(login.isVisible());
    // Asserted rather than expected, because the next line dereferences the pointer.
    ASSERT_FALSE(splash.isNull());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(windows->mainForm->isVisible());

    // Mended, the same login goes through.
    dm.run(QStringLiteral("alter table [用户信息旧] rename to [用户信息]"));
    prompts.clear();
    login.Edit1->setText(QString::fromLatin1(db::schema::kInitialSuperUserPassword));
    login.BitBtn1Click();
    EXPECT_TRUE(prompts.shown().empty()) << prompts.lastText().toStdString();
    EXPECT_FALSE(login.isVisible());
    EXPECT_TRUE(windows->mainForm->isVisible());
    // Deferred deletions wait for an event loop, and none runs here; without this call the splash
    // would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull()) << "released at the first login";
    windows->mainForm->hide();
}
