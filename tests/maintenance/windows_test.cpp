// The maintenance windows as the back office meets them: the program started, signed in,
// a member on the panel, the commands run from the main window.
#include "app/tmainform.h"
#include "frontdesk/memberpanel.h"
#include "maintenance/livefile.h"
#include "maintenance/tbackupform.h"
#include "maintenance/trestoreform.h"
#include "maintenance/tselctdirectoryform.h"
#include "maintenance/tsjqlform.h"
#include "maintenance/tsjysform.h"
#include "maintenance/tysgcform.h"
#include "ops/tloginform.h"
#include "tests/frontdesk/club.h"
#include "tests/maintenance/files.h"
#include "tests/support/program.h"
#include "ui/dbgrid.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace {

// Starts each test signed in, with one member whose values the checks rely on: card 8001, name 赵六,
// balance 50 and one visit. A test first registers what to do in each modal window, then calls
// run(), which opens the window and lets the registered function press its buttons. The checks
// after run() see the finished result.
class MaintenanceWindows : public testsupport::ProgramTest {
protected:
    MaintenanceWindows() {
        club::addType(dm.mainADOC, {QStringLiteral("十次卡"), 10});
        club::addMember(dm.mainADOC, QStringLiteral("8001"), QStringLiteral("赵六"), QStringLiteral("十次卡"),
                        {{QStringLiteral("卡内余额"), 50}});
        club::addVisit(dm.mainADOC, QStringLiteral("8001"), QDateTime(QDate(2024, 5, 8), QTime(19, 5, 1)));
        // The member data is written before the sign-in, so it is already there when the main
        // window is used.
        windows->LoginForm->Edit1->setText(QStringLiteral("8888"));
        windows->LoginForm->BitBtn1Click();
    }
    frontdesk::MemberPanel& panel() { return *windows->mainForm->panel(); }
    void run(const char* command) { windows->mainForm->runCommand(QString::fromUtf8(command)); }
    QString panelName() { return panel().Label26->text(); }
    // The statement has no condition and renames every member, which is enough while the fixture
    // holds a single one. It goes straight to the database, so a panel already showing the member
    // keeps the old name until the next lookup.
    void rename(const QString& name) {
        db::execute(dm.mainADOC, QStringLiteral("update [会员信息] set [会员姓名]=:n"), {{QStringLiteral("n"), name}});
    }

    // Answers the file chooser from a prepared list and records the titles it was asked with, so
    // no real chooser has to be operated.
    testsupport::ChooserScript choosers;
};

TEST_F(MaintenanceWindows, BackupThenRestoreBringsTheDataBackAndEmptiesThePanel) {
    // 数据备份 into a folder chosen in the folder picker.
    const QString target = folder.path() + QStringLiteral("/外接硬盘");
    QDir().mkpath(target);
    // The first window opens the second: BitBtn2Click brings up the folder picker, whose own
    // function is registered below. Both must be registered before run(). The path in Edit1 has
    // changed by the time BitBtn2Click returns, which shows that the picker has finished by then.
    modals.on(QStringLiteral("TbackupForm"), [&](QDialog& d) {
        // The cast is not checked at run time. It is right only because the name given to
        // modals.on belongs to this very class.
        auto& f = static_cast<TbackupForm&>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("数据备份"));
        EXPECT_EQ(f.Edit1->text(), QDir::toNativeSeparators(folder.path() + QStringLiteral("/backup")));
        f.BitBtn2Click();
        EXPECT_EQ(f.Edit1->text(), QDir::toNativeSeparators(target));
        f.BitBtn1Click();
        return f.result();
    });
    modals.on(QStringLiteral("TselctdirectoryForm"), [&](QDialog& d) {
        auto& f = static_cast<TselctdirectoryForm&>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("硬盘备份路径选择"));
        f.selectFolder(target);
        f.BitBtn1Click();
        return f.result();
    });
    run("数据备份");
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("恭喜，您已经备份数据成功！")});
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Warning);
    const QString copy = target + QStringLiteral("/qmx.clb");
    ASSERT_TRUE(QFileInfo::exists(copy));

    // The name is changed after the backup, so the copy says 赵六 and the live file 改过的名字. Whichever
    // name the panel shows later tells which file it was read from. Loading the member now also
    // gives the restore something to empty.
    rename(QStringLiteral("改过的名字"));
    ASSERT_TRUE(panel().loadMember(QStringLiteral("8001")));
    EXPECT_EQ(panelName(), QStringLiteral("改过的名字"));

    // 数据恢复: the default path is a folder and is refused; the file chosen is restored.
    QDir().mkpath(folder.path() + QStringLiteral("/backup"));
    // The message of the backup is removed, so the checks below see only what the restore says.
    // The chooser's answer has to be ready before run(), because it is asked for while the window
    // is open.
    prompts.clear();
    choosers.answer(copy);
    modals.on(QStringLiteral("TrestoreForm"), [&](QDialog& d) {
        auto& f = static_cast<TrestoreForm&>(d);
        EXPECT_EQ(f.Edit1->text(), QDir::toNativeSeparators(folder.path() + QStringLiteral("/backup")));
        // The same button is pressed three times: with a folder, with an empty path and with the
        // chosen file. The result is still 0 after the first refusal, so the window has not been
        // accepted and the operator can correct the path.
        f.BitBtn1Click();
        EXPECT_EQ(prompts.lastIcon(), ui::Icon::Error);
        EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("是文件夹"))) << prompts.lastText().toStdString();
        EXPECT_EQ(f.result(), 0);
        f.Edit1->clear();
        f.BitBtn1Click();
        EXPECT_EQ(prompts.lastText(), QStringLiteral("恢复文件名称不能为空！"));
        f.BitBtn2Click();
        EXPECT_EQ(f.Edit1->text(), QDir::toNativeSeparators(copy));
        f.BitBtn1Click();
        // The panel was emptied before the success message, while the window is still up.
        EXPECT_TRUE(panelName().isEmpty()) << panelName().toStdString();
        return f.result();
    });
    run("数据恢复");
    // The message gives the kept file relative to the program folder, with the separators of the
    // platform. Its name carries the fixed time of the test, 2024-05-10 10:00:00.
    EXPECT_EQ(prompts.lastText(), QStringLiteral("恭喜，您已经恢复数据成功！\n原有的数据保存在 %1。")
                                      .arg(QDir::toNativeSeparators(QStringLiteral("data/qmx-恢复前-20240510-100000.clb"))));
    // One request in all: the two refused attempts did not open the chooser by themselves.
    EXPECT_EQ(choosers.asked(), QStringList{QStringLiteral("选择恢复文件")});
    EXPECT_TRUE(panel().Label25->text().isEmpty());
    EXPECT_TRUE(panelName().isEmpty());
    EXPECT_EQ(panel().DBGrid1->model()->rowCount(), 0);
    // The restore window object still exists after it has closed, so the path it kept can be read
    // here.
    EXPECT_TRUE(QFileInfo::exists(windows->restoreForm->keptFile()));

    // The next lookup reads the restored file.
    ASSERT_TRUE(panel().loadMember(QStringLiteral("8001")));
    EXPECT_EQ(panelName(), QStringLiteral("赵六"));
    EXPECT_EQ(panel().DBGrid1->model()->rowCount(), 1); // the visit of the backup
}

TEST_F(MaintenanceWindows, CleanupShowsItsProgressEmptiesThePanelAndKeepsTheBalance) {
    // A member has to be on the panel first, or the check that the cleanup empties it would pass
    // without proving anything.
    ASSERT_TRUE(panel().loadMember(QStringLiteral("8001")));
    modals.on(QStringLiteral("TsjqlForm"), [&](QDialog& d) {
        auto& f = static_cast<TsjqlForm&>(d);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("数据清理"));
        EXPECT_TRUE(f.Memo1->toPlainText().contains(QStringLiteral("系统数据只能清理一次，请慎重使")));
        EXPECT_TRUE(f.Memo1->isReadOnly());
        f.BitBtn1Click();
        return f.result();
    });
    run("数据清理");
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("数据清理完毕！")});
    // The progress window is hidden again by now but keeps its last title and text, which shows
    // that it was used for this cleanup.
    EXPECT_EQ(windows->ysgcForm->windowTitle(), QStringLiteral("清理数据"));
    EXPECT_EQ(windows->ysgcForm->Panel1->text(), QStringLiteral("正在清理，请稍候......"));
    EXPECT_FALSE(windows->ysgcForm->isVisible());
    EXPECT_TRUE(panel().Label25->text().isEmpty());
    EXPECT_EQ(db::scalar(dm.mainADOC, QStringLiteral("select count(*) from [会员登记]")).toInt(), 0);
    // The lookup has to be made again because the cleanup emptied the panel. The visit is gone
    // from the table, but the balance of 50 is stored with the member and is shown as 50.00元.
    ASSERT_TRUE(panel().loadMember(QStringLiteral("8001")));
    EXPECT_EQ(panel().Label30->text(), QStringLiteral("50.00元"));
    EXPECT_TRUE(panel().Label36->text().isEmpty()); // no visit left
}

TEST_F(MaintenanceWindows, CompactionSucceedsOverAStaleFileAndTellsAFailureWithItsCause) {
    const QString data = folder.path() + QStringLiteral("/data");
    // The text is no database, so the compaction can succeed only by replacing this file, not by
    // going on with it.
    files::write(data + QStringLiteral("/qmx1.cld"), "stale");
    ASSERT_TRUE(panel().loadMember(QStringLiteral("8001")));
    // Kept in a variable because the window is opened twice, once for the success and once for the
    // failure, with the same button pressed.
    auto press = [](QDialog& d) {
        auto& f = static_cast<TsjysForm&>(d);
        f.BitBtn1Click();
        return f.result();
    };
    modals.on(QStringLiteral("TsjysForm"), press);
    run("数据压缩");
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("恭喜，您已经压缩数据成功！")});
    EXPECT_EQ(windows->ysgcForm->windowTitle(), QStringLiteral("压缩数据"));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/qmx1.cld")));
    EXPECT_TRUE(panel().Label25->text().isEmpty());
    ASSERT_TRUE(panel().loadMember(QStringLiteral("8001")));
    EXPECT_EQ(panelName(), QStringLiteral("赵六"));

    // The live file cannot be moved aside: the failure message, the cause after it, and
    // the program goes on with its file.
    QDir().mkpath(data + QStringLiteral("/qmx0.cld/x"));
    // A folder that is not empty now stands at qmx0.cld, so the live file cannot be renamed to
    // that name. Clearing the prompts lets the count below cover the failed run alone.
    prompts.clear();
    modals.on(QStringLiteral("TsjysForm"), press);
    run("数据压缩");
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Warning);
    // Only the beginning is compared, since the cause after it comes from the failure itself and
    // may be worded differently from system to system.
    EXPECT_TRUE(prompts.lastText().startsWith(
        QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。\n原因：")))
        << prompts.lastText().toStdString();
    EXPECT_TRUE(panel().Label25->text().isEmpty()); // the connection was closed and reopened
    // A lookup that succeeds shows that the reopened connection works and still reads the original
    // data.
    ASSERT_TRUE(panel().loadMember(QStringLiteral("8001")));
    EXPECT_EQ(panelName(), QStringLiteral("赵六"));
}

// Both renames back to qmx.cld fail (the new file's and the undo's): the operator is told
// plainly to start the program again, a lookup says the same, and the next start puts the
// original file back and removes the new one.
TEST_F(MaintenanceWindows, ACompactionThatCanPutNoFileBackSaysToStartAgain) {
    const QString live = folder.databaseFile();
    const QString data = folder.path() + QStringLiteral("/data");
    // Returning true lets a rename go ahead and false makes it fail, here for each rename whose
    // target is the live file. Moving qmx.cld aside to qmx0.cld therefore works, while bringing in
    // qmx1.cld and the undo from qmx0.cld both fail. That leaves no file under the live name.
    maintenance::setRenameFault([&](const QString&, const QString& to) { return to != live; });
    modals.on(QStringLiteral("TsjysForm"), [](QDialog& d) {
        auto& f = static_cast<TsjysForm&>(d);
        f.BitBtn1Click();
        return f.result();
    });
    run("数据压缩");
    // The fault must be lifted before the restart below, which needs the rename from qmx0.cld back
    // to qmx.cld. It also refers to the local variable live, so it must not outlast this test.
    maintenance::setRenameFault({});
    // The prompts are joined so that the check does not depend on whether the advice to restart
    // comes in the same message or in a later one.
    const QString told = prompts.texts().join(QLatin1Char('\n'));
    EXPECT_TRUE(told.startsWith(QStringLiteral("压缩失败"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("请退出本程序后重新启动"))) << told.toStdString();
    // The remaining steps make sense only with the connection closed, so the test stops here if it
    // is open.
    ASSERT_FALSE(dm.mainADOC.isOpen());
    prompts.clear();
    // The lookup goes through the key press, as at the desk, because the message shown to the
    // operator is what is being checked.
    panel().Edit1->setText(QStringLiteral("8001"));
    panel().Edit1KeyPress(Qt::Key_Return);
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("重新启动"))) << prompts.lastText().toStdString();

    // The old windows go before the new ones are built on the same data module.
    windows.reset();
    prompts.clear();
    windows = app::start(dm, nullptr);
    ASSERT_NE(windows, nullptr);
    // Finding the member proves that the original file is back under its live name and opens with
    // its data. Both side files must then be gone: qmx0.cld because it was renamed back, qmx1.cld
    // because the start removed it.
    EXPECT_EQ(db::scalar(dm.mainADOC, QStringLiteral("select [会员姓名] from [会员信息] where [会员卡号]='8001'")).toString(),
              QStringLiteral("赵六"));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/qmx0.cld")));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/qmx1.cld")));
}

} // namespace

namespace {

// Pictures of the maintenance windows for a person to look at (TOLVA_SHOTS names the
// folder; run with --gtest_also_run_disabled_tests).
TEST_F(MaintenanceWindows, DISABLED_Screenshots) {
    const QString shots = qEnvironmentVariableIsSet("TOLVA_SHOTS") ? qEnvironmentVariable("TOLVA_SHOTS")
                                                                    : QDir::tempPath() + QStringLiteral("/tolva-shots");
    QDir().mkpath(shots);
    // Shows a window without making it modal, so the test is not held up. The pending events are
    // processed before the grab so that the layout and painting are done.
    auto shoot = [&](QWidget& w, const char* name) {
        w.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(shots + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
        w.hide();
    };
    // The windows are shown directly here and not through their commands, so the test calls
    // prepare() itself to fill in their fields first.
    windows->backupForm->prepare();
    shoot(*windows->backupForm, "TbackupForm");
    windows->restoreForm->prepare();
    shoot(*windows->restoreForm, "TrestoreForm");
    shoot(*windows->sjqlForm, "TsjqlForm");
    shoot(*windows->sjysForm, "TsjysForm");
    windows->selctdirectoryForm->prepare(folder.path());
    shoot(*windows->selctdirectoryForm, "TselctdirectoryForm");
    // The progress window has no button to wait for: start() sets its title and text and finish()
    // ends it. The picture is therefore taken between the two calls and not through shoot.
    windows->ysgcForm->start(QStringLiteral("压缩数据"), QStringLiteral("正在压缩，请稍候......"));
    EXPECT_TRUE(windows->ysgcForm->grab().save(shots + QStringLiteral("/TysgcForm.png")));
    windows->ysgcForm->finish();
}

} // namespace
