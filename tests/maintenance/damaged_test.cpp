// A database file damaged on disk (bits changed in a page) still opens and runs. It must
// never replace a good copy at exit, and the operator is told at start-up and at exit.
#include "app/startup.h"
#include "app/tmainform.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "maintenance/exitbackup.h"
#include "maintenance/filecheck.h"
#include "ops/tloginform.h"
#include "tests/frontdesk/club.h"
#include "tests/maintenance/files.h"
#include "tests/support/fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace {

class DamagedTest : public testsupport::DataTest {
protected:
    DamagedTest() {
        QSettings ini(folder.path() + QStringLiteral("/tolva.INI"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("tolva/BackupFolder"), backups);
        ini.sync();
        QDir().mkpath(backups);
        files::write(yesterday, "yesterday's good copy");
        files::write(today, "this morning's good copy");
        db::Transaction tx(conn());
        for (int i = 0; i < 2000; ++i)
            club::addVisit(conn(), QStringLiteral("C%1").arg(i), testsupport::defaultNow().addSecs(-i));
        tx.commit();
    }
    // Closes the file, changes bytes of a page in its middle, opens it again as the
    // program would: it opens and reads its first page, so the program starts.
    void damage() {
        conn().checkpoint();
        dm().closeAll();
        conn().close();
        files::damagePage(folder.databaseFile(), files::pages(folder.databaseFile()) / 2);
        conn().open(folder.databaseFile(), files::kKey);
    }
    const QString backups = folder.path() + QStringLiteral("/pabak");
    const QString yesterday = backups + QStringLiteral("/qmx240509.clb");
    const QString today = backups + QStringLiteral("/qmx240510.clb");
};

TEST_F(DamagedTest, ASoundFileIsCopiedAtExit) {
    EXPECT_EQ(maintenance::integrityProblems(conn(), maintenance::CheckDepth::Quick), QString());
    const auto r = maintenance::closeAndBackUp(dm(), backups, QDate(2024, 5, 10));
    EXPECT_TRUE(r.problems.isEmpty());
    EXPECT_EQ(r.copy, today);
    EXPECT_EQ(files::read(today), files::read(folder.databaseFile()));
}

TEST_F(DamagedTest, AnExitWithADamagedFileLeavesYesterdaysAndTodaysCopiesAsTheyWere) {
    damage();
    const auto r = maintenance::closeAndBackUp(dm(), backups, QDate(2024, 5, 10));
    EXPECT_FALSE(r.problems.isEmpty());
    EXPECT_TRUE(r.copy.isEmpty());
    EXPECT_FALSE(conn().isOpen());
    EXPECT_EQ(files::read(yesterday), QByteArray("yesterday's good copy"));
    EXPECT_EQ(files::read(today), QByteArray("this morning's good copy"));
    EXPECT_EQ(files::listing(backups), (QStringList{QStringLiteral("qmx240509.clb"), QStringLiteral("qmx240510.clb")}));
}

TEST_F(DamagedTest, TheMainWindowsExitSaysTheFileIsDamagedAndWhereTheCopiesAre) {
    damage();
    TmainForm main(dm());
    main.FormCreate();
    main.setCloseProgram([] {});
    main.show();
    prompts.answer(true);
    main.N9Click();
    ASSERT_EQ(prompts.shown().size(), 2u);
    const ui::Prompt& notice = prompts.shown().back();
    EXPECT_EQ(notice.icon, ui::Icon::Warning);
    EXPECT_TRUE(notice.text.startsWith(QStringLiteral("数据库文件已损坏"))) << notice.text.toStdString();
    EXPECT_TRUE(notice.text.contains(QDir::toNativeSeparators(today))) << notice.text.toStdString();
    EXPECT_TRUE(notice.text.contains(QDir::toNativeSeparators(yesterday)));
    EXPECT_EQ(files::read(today), QByteArray("this morning's good copy"));
}

// The desk does not wait for the check: start-up says nothing, the check after the login
// window has appeared warns when the file is damaged and is silent when it is sound.
TEST_F(DamagedTest, TheCheckAfterStartUpWarnsOfADamagedFileOnly) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "sound");
        if (damaged) damage();
        dm().closeAll();
        conn().close();
        TtolvaDMForm program;
        auto windows = app::start(program, nullptr);
        ASSERT_NE(windows, nullptr);
        EXPECT_TRUE(prompts.shown().empty());
        auto check = app::checkFileInBackground(program, windows->LoginForm);
        check->wait();
        QCoreApplication::processEvents();
        if (damaged) {
            ASSERT_EQ(prompts.shown().size(), 1u);
            EXPECT_EQ(prompts.lastIcon(), ui::Icon::Warning);
            EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("数据库文件已损坏")));
            EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("数据恢复")));
            EXPECT_TRUE(prompts.lastText().contains(QDir::toNativeSeparators(today)));
        } else {
            EXPECT_TRUE(prompts.shown().empty());
        }
        // The program's own connection was never disturbed: it still writes.
        EXPECT_NO_THROW(program.mainADOC.exec(QStringLiteral("insert into [会员信息] ([会员卡号]) values('%1')")
                                                  .arg(damaged ? QStringLiteral("X2") : QStringLiteral("X1"))));
        check.reset();
        windows.reset();
        program.closeAll();
        program.mainADOC.close();
        conn().open(folder.databaseFile(), files::kKey);
    }
}

} // namespace
