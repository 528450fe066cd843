// 数据备份 and 数据恢复 as rules: the copies they write, the files they refuse, and the live
// file that a refused restore leaves exactly as it was.
#include "core/errors.h"
#include "db/faults.h"
#include "db/schema.h"
#include "db/statement.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "tests/maintenance/files.h"
#include "tests/support/firstversion.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Rows go in through the live connection, a copy is made by backupDatabase, and the result is read
// back from the copied file itself, so a check never leans on what the live connection remembers.
// Folders for targets and damaged inputs are made under the fixture's own folder. The restore
// fixture further down builds on the same helpers and adds the way back: a copy is taken, the live
// file changes, and restoreDatabase then either replaces the live file or must leave it as it was.
class BackupTest : public testsupport::DataTest {
protected:
    // Visits added here share one fixed time, so the time column cannot tell them apart; queries
    // that need an order use [编号].
    void addVisit(const QString& card) {
        testsupport::insertRow(conn(), QStringLiteral("会员登记"),
                               {{QStringLiteral("会员卡号"), card}, {QStringLiteral("登记时间"), testsupport::defaultNow()}});
    }
    // mkpath also succeeds when the folder is already there, so asking twice for one name gives
    // the same folder with its contents untouched.
    QString folderOf(const QString& name) {
        const QString f = folder.path() + QLatin1Char('/') + name;
        QDir().mkpath(f);
        return f;
    }
    // The cards of the visits in a database file, opened as the program opens it.
    static QStringList visitsIn(const QString& file) {
        // A connection separate from conn(): the rows returned are those in the named file, with
        // the same key the backups are made with.
        db::Connection c;
        c.open(file, files::kKey);
        QStringList cards;
        // Declared after the connection, so it is destroyed before it.
        db::Statement st(c, QStringLiteral("select [会员卡号] from [会员登记] order by [编号]"));
        while (st.next()) cards << st.value(0).toString();
        return cards;
    }
};

TEST_F(BackupTest, TwoBackupsIntoOneFolderLeaveOneFileTheLater) {
    // The blank and the Chinese characters in the name make the path handling part of the test.
    const QString target = folderOf(QStringLiteral("u盘 备份"));
    addVisit(QStringLiteral("A1"));
    // The returned path keeps the forward slash of the argument, while the log row below shows the
    // same path with native separators.
    EXPECT_EQ(maintenance::backupDatabase(dm(), target, files::kKey, testsupport::defaultNow()), target + QStringLiteral("/qmx.clb"));
    addVisit(QStringLiteral("B2"));
    maintenance::backupDatabase(dm(), target, files::kKey, testsupport::defaultNow());
    // The exact listing also rules out a leftover working file such as qmx.clb.part beside the
    // finished copy.
    EXPECT_EQ(files::listing(target), QStringList{QStringLiteral("qmx.clb")});
    EXPECT_EQ(visitsIn(target + QStringLiteral("/qmx.clb")), (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));
    EXPECT_TRUE(conn().isOpen());
    // The whole member file left the program twice: the log says when and where to.
    const QString row = QStringLiteral("2024-05-10 10:00:00|超级用户|数据备份|备份数据到 %1")
                            .arg(QDir::toNativeSeparators(target + QStringLiteral("/qmx.clb")));
    // Both backups are given the same time and target, so two equal rows are expected; one row
    // would mean that a backup went unlogged.
    EXPECT_EQ(rows(QStringLiteral("select [时间],[操作员],[功能],[摘要] from [操作日志] order by [编号]")),
              (QStringList{row, row}));
}

// The program was killed after writing: the rows are only in qmx.cld-wal. Started again,
// its first backup still holds them.
TEST_F(BackupTest, TheCopyHoldsEveryCommittedRowAfterACrashLeftTheLogBeside) {
    addVisit(QStringLiteral("A1"));
    addVisit(QStringLiteral("B2"));
    // A precondition, hence ASSERT: with an empty log the rows would already be in the main file,
    // and the test would say nothing about rows that live only in the log.
    ASSERT_GT(QFileInfo(folder.databaseFile() + QStringLiteral("-wal")).size(), 0);
    const QString crashed = folderOf(QStringLiteral("crashed"));
    // The log must keep the name of its database plus "-wal", or SQLite does not find it. The -shm
    // file is left out because SQLite rebuilds that index from the log.
    for (const char* suffix : {"", "-wal"})
        ASSERT_TRUE(QFile::copy(folder.databaseFile() + QLatin1String(suffix), crashed + QStringLiteral("/qmx.cld") + QLatin1String(suffix)));

    // A second module on the crashed pair of files; the fixture's own module stays open on the
    // original.
    db::DataModule restarted;
    restarted.mainADOC.open(crashed + QStringLiteral("/qmx.cld"), files::kKey);
    const QString target = folderOf(QStringLiteral("backup"));
    const QString copy = maintenance::backupDatabase(restarted, target, files::kKey, testsupport::defaultNow());
    restarted.mainADOC.close();
    // The copy alone, without any log beside it.
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-wal")));
    // Both rows came from the log, so a backup that merely copied the main file could lose them.
    EXPECT_EQ(visitsIn(copy), (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));
}

TEST_F(BackupTest, AFailedBackupNamesTheCauseAndKeepsThePreviousCopy) {
    const QString target = folderOf(QStringLiteral("backup"));
    addVisit(QStringLiteral("A1"));
    maintenance::backupDatabase(dm(), target, files::kKey, testsupport::defaultNow());
    // Taken while A1 is the only visit. B2 is added afterwards, so an attempt that wrongly
    // replaced the copy would change both these bytes and the visits read from it.
    const QByteArray previous = files::read(target + QStringLiteral("/qmx.clb"));
    addVisit(QStringLiteral("B2"));

    // This path exists but is no folder; it is expected to give the same message as a path that
    // does not exist.
    const QString aFile = folder.path() + QStringLiteral("/a file");
    files::write(aFile, "x");
    // A copy that cannot be written (here a folder stands where the copy is made).
    QDir().mkpath(target + QStringLiteral("/qmx.clb.part/x"));
    struct Case {
        QString folder;
        QString says;
    };
    // The first three cases fail on the path itself, blanks counting as empty. The last names a
    // good folder and fails only at writing, because a folder occupies qmx.clb.part; its message
    // must also tell the user that the old copy is unchanged.
    const Case cases[] = {
        {QStringLiteral("   "), QStringLiteral("备份路径不能为空！")},
        {folder.path() + QStringLiteral("/没有这个文件夹"), QStringLiteral("备份路径不存在")},
        {aFile, QStringLiteral("备份路径不存在")},
        {target, QStringLiteral("原有的备份文件没有改动")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        try {
            maintenance::backupDatabase(dm(), c.folder, files::kKey, testsupport::defaultNow());
            // ADD_FAILURE records the failure without leaving the loop, so the remaining cases
            // still run.
            ADD_FAILURE() << "backed up";
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().contains(c.says)) << e.message().toStdString();
        }
    }
    // Checked after the four failures, so it covers the write that failed as well as the refused
    // paths.
    EXPECT_EQ(files::read(target + QStringLiteral("/qmx.clb")), previous);
    EXPECT_EQ(visitsIn(target + QStringLiteral("/qmx.clb")), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(count(QStringLiteral("操作日志")), 1) << "only the backup that was made is logged";

    // While an action is running the file is not consistent: no copy.
    {
        db::Transaction tx(conn());
        addVisit(QStringLiteral("C3"));
        // folderOf makes the target first, so the refusal cannot come from a missing folder; the
        // open transaction is what remains as the reason.
        EXPECT_THROW(maintenance::backupDatabase(dm(), folderOf(QStringLiteral("other")), files::kKey, testsupport::defaultNow()), core::Error);
    }
    EXPECT_FALSE(QFile::exists(folder.path() + QStringLiteral("/other/qmx.clb")));
}

TEST_F(BackupTest, TheProgramsOwnBackupFolderIsMadeWhenMissing) {
    // If the folder were already there, the test could not show that it gets made.
    ASSERT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/backup")));
    EXPECT_EQ(maintenance::programBackupFolder(), QDir::toNativeSeparators(folder.path() + QStringLiteral("/backup")));
    // Other missing folders are refused, as the test above shows; the program's own is the
    // exception. The test fixes only the outcome of the two calls together, not which of them
    // makes the folder.
    maintenance::backupDatabase(dm(), maintenance::programBackupFolder(), files::kKey, testsupport::defaultNow());
    EXPECT_TRUE(QFile::exists(folder.path() + QStringLiteral("/backup/qmx.clb")));
}

// Each test here starts with visit A1 in the live file. A visit added after backup() is then the
// mark that tells the live file from the copy.
class RestoreTest : public BackupTest {
protected:
    // The base fixture is constructed first, so its connection can already be used here.
    RestoreTest() { addVisit(QStringLiteral("A1")); }
    QString backup() { return maintenance::backupDatabase(dm(), folderOf(QStringLiteral("backup")), files::kKey, testsupport::defaultNow()); }
    QString data() const { return folder.path() + QStringLiteral("/data"); }
};

TEST_F(RestoreTest, ARealBackupComesBackAndThePreviousFileIsKeptBesideIt) {
    const QString copy = backup();
    addVisit(QStringLiteral("B2")); // after the backup: only in the live file
    // Starts as false, so a true afterwards was set by restoreDatabase.
    bool reopened = false;
    // Single-digit hour, minute and second show the zero padding in the kept file's name: 9:08:07
    // on 10 May 2024 becomes 20240510-090807.
    const auto r = maintenance::restoreDatabase(dm(), copy, files::kKey, QDateTime(QDate(2024, 5, 10), QTime(9, 8, 7)),
                                                &reopened);
    EXPECT_TRUE(reopened);
    ASSERT_TRUE(conn().isOpen());
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号] from [会员登记]")), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(r.keptFile, data() + QStringLiteral("/qmx-恢复前-20240510-090807.clb"));
    // The kept file has no -wal of its own, so it must hold its rows by itself. The -shm and -wal
    // files listed belong to the reopened live database.
    EXPECT_EQ(files::listing(data()),
              (QStringList{QStringLiteral("qmx-恢复前-20240510-090807.clb"), QStringLiteral("qmx.cld"),
                           QStringLiteral("qmx.cld-shm"), QStringLiteral("qmx.cld-wal")}));
    // The kept file is the database as it was, the row after the backup included.
    EXPECT_EQ(visitsIn(r.keptFile), (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));
    // The next action writes into the restored file.
    addVisit(QStringLiteral("C3"));
    // A1 from the backup and the new C3; B2 went away with the replaced file.
    EXPECT_EQ(count(QStringLiteral("会员登记")), 2);
}

// The restored file records who restored it; the file it replaced does not. When that
// row cannot be written the restore is undone: the previous file is live again, unchanged.
TEST_F(RestoreTest, TheRestoredFileLogsWhoRestoredItOrTheRestoreIsUndone) {
    const QString copy = backup();
    addVisit(QStringLiteral("B2"));
    // Moves the logged pages into the main file. Without this B2 could still sit in the -wal, and
    // comparing the bytes of the main file would miss it.
    conn().checkpoint();
    const QByteArray live = files::read(folder.databaseFile());

    db::FaultPlan plan;
    plan.failCommit();
    // The connection is given the address of a local object, so it is reset to nullptr below
    // before the later restore and before plan goes out of scope.
    conn().setFaultPlan(&plan);
    bool reopened = false;
    EXPECT_THROW(maintenance::restoreDatabase(dm(), copy, files::kKey, testsupport::defaultNow(), &reopened), core::Error);
    conn().setFaultPlan(nullptr);
    // Shows that the planned commit failure was reached; otherwise the exception could have come
    // from an earlier refusal.
    EXPECT_TRUE(plan.fired());
    // The flag is set even though the call threw: the connection was closed and opened again on
    // the previous file. A caller has to look at it after a failure too.
    EXPECT_TRUE(reopened);
    ASSERT_TRUE(conn().isOpen());
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号] from [会员登记] order by [编号]")),
              (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));
    EXPECT_EQ(rows(QStringLiteral("select [功能] from [操作日志]")), QStringList{QStringLiteral("数据备份")});
    // Brings anything written since into the main file, so that the byte comparison would show it.
    conn().checkpoint();
    EXPECT_EQ(files::read(folder.databaseFile()), live);
    // No kept "恢复前" file stays behind once the restore is undone.
    EXPECT_EQ(files::listing(data()), (QStringList{QStringLiteral("qmx.cld"), QStringLiteral("qmx.cld-shm"),
                                                   QStringLiteral("qmx.cld-wal")}));

    // The same copy is used again, so the failed attempt must not have spoiled it. The last
    // argument can be left out when the caller does not need to know about reopening.
    const auto r = maintenance::restoreDatabase(dm(), copy, files::kKey, QDateTime(QDate(2024, 5, 10), QTime(9, 8, 7)));
    // The restore is the only row: the copy does not contain the log row of the backup that made
    // it, which is written to the live file after the copy is taken.
    EXPECT_EQ(rows(QStringLiteral("select [时间],[操作员],[功能],[会员卡号],[摘要],[金额] from [操作日志]")),
              QStringList{QStringLiteral("2024-05-10 09:08:07|超级用户|数据恢复||从备份文件 %1 恢复数据|0")
                              .arg(QDir::toNativeSeparators(copy))});
    db::Connection kept;
    kept.open(r.keptFile, files::kKey);
    // group_concat joins the rows into one string, so an added restore row would show up after a
    // comma.
    EXPECT_EQ(db::scalar(kept, QStringLiteral("select group_concat([功能]) from [操作日志]")).toString(),
              QStringLiteral("数据备份"));
}

// A backup made by an earlier version of the program is moved forward on the copy before
// it replaces anything; the restored file is of this version and logs the restore.
TEST_F(RestoreTest, ABackupOfAnEarlierVersionIsMovedForwardAndRestored) {
    const QString old = folderOf(QStringLiteral("old")) + QStringLiteral("/qmx.clb");
    {
        db::Connection c;
        c.create(old, files::kKey);
        testsupport::makeFirstVersion(c);
    }
    // Read after the block above has ended and its connection is gone, so these are the finished
    // bytes of the old file.
    const QByteArray chosen = files::read(old);
    const auto r = maintenance::restoreDatabase(dm(), old, files::kKey, QDateTime(QDate(2024, 5, 10), QTime(9, 8, 7)));
    ASSERT_TRUE(conn().isOpen());
    EXPECT_EQ(one(QStringLiteral("PRAGMA user_version")).toInt(), db::schema::kVersion);
    // The fixture's live file holds only member card A1, so K1 can only have come from the old
    // backup.
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号],[顺延到期] from [会员请假]")), QStringList{QStringLiteral("K1|1")});
    EXPECT_EQ(rows(QStringLiteral("select [功能] from [操作日志]")), QStringList{QStringLiteral("数据恢复")});
    EXPECT_EQ(visitsIn(r.keptFile), QStringList{QStringLiteral("A1")});
    EXPECT_EQ(files::read(old), chosen) << "the chosen file is only read";
    EXPECT_EQ(files::listing(data()), (QStringList{QStringLiteral("qmx-恢复前-20240510-090807.clb"), QStringLiteral("qmx.cld"),
                                                   QStringLiteral("qmx.cld-shm"), QStringLiteral("qmx.cld-wal")}));
}

TEST_F(RestoreTest, EveryFileThatIsNotASoundBackupIsRefusedAndTheLiveFileStaysByteForByte) {
    const QString copy = backup();
    // A sound backup is the raw material for several bad files below; each then differs from a
    // good one in a single respect.
    const QByteArray good = files::read(copy);
    const QString dir = folderOf(QStringLiteral("bad"));
    auto make = [&](const char* name, const QByteArray& bytes) {
        const QString f = dir + QLatin1Char('/') + QString::fromUtf8(name);
        files::write(f, bytes);
        return f;
    };
    const QString text = make("说明.clb", QByteArray("这不是数据库，是一段说明文字。\r\nqmx backup list\r\n").repeated(20));
    const QString empty = make("empty.clb", {});
    // Noise without a single NUL byte, as the first page of an encrypted file may be.
    QByteArray noise(8192, '\x01');
    // The remainder lies in 0..254, so the byte lies in 1..255 and is never 0: i = 0, 1, 2 give 1,
    // 152, 48. As 151 and 255 share no factor, each run of 255 bytes holds every non-zero value
    // once.
    for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(1 + (i * 151) % 255);
    const QString noisy = make("noise.clb", noise);
    // Ends inside a page: a 40960-byte backup would be cut to 20580 bytes, five pages of 4096 and
    // 100 bytes more.
    const QString cutInPage = make("cut.clb", good.left(good.size() / 2 + 100));
    // Ends exactly on a page boundary: the same 40960 bytes are 10 pages, halved to 5, or 20480
    // bytes. The length alone looks right here, so the damage has to be found in the content, and
    // another message is expected.
    const QString cutAtPage = make("cut-at-page.clb", good.left((good.size() / 4096 / 2) * 4096));
    const QString otherKey = dir + QStringLiteral("/other-key.clb");
    {
        db::Connection c;
        c.create(otherKey, QStringLiteral("another-password"));
    }
    const QString newer = make("newer.clb", good);
    // Only the version number is raised, by one, so nothing but that number can be the cause of
    // the refusal.
    files::rawExec(newer, files::kKey, QStringLiteral("PRAGMA user_version = %1;").arg(db::schema::kVersion + 1));
    const QString plain = dir + QStringLiteral("/plain.clb");
    files::rawExec(plain, QString(), QStringLiteral("create table t(x); insert into t values(1);"));
    const QString foreign = dir + QStringLiteral("/foreign.clb");
    // It has the right key, a plausible version and even a table named like one of the program's,
    // but with a single column x; that must not be enough to pass.
    files::rawExec(foreign, files::kKey, QStringLiteral("create table [会员信息](x); PRAGMA user_version = 1;"));

    struct Case {
        QString file;
        QString says; // and every message names the file chosen
    };
    const Case cases[] = {
        {text, QStringLiteral("文本文件")},
        {empty, QStringLiteral("文件是空的")},
        {noisy, QStringLiteral("另一个数据库密码")},
        {cutInPage, QStringLiteral("文件不完整")},
        {cutAtPage, QStringLiteral("已损坏")},
        {otherKey, QStringLiteral("另一个数据库密码")},
        {newer, QStringLiteral("更新版本的程序")},
        {plain, QStringLiteral("没有加密的数据库")},
        {foreign, QStringLiteral("没有本系统的数据表")},
        {dir, QStringLiteral("是文件夹")},
        {dir + QStringLiteral("/没有.clb"), QStringLiteral("恢复文件不存在")},
        {QStringLiteral("  "), QStringLiteral("恢复文件名称不能为空！")},
        {folder.databaseFile(), QStringLiteral("正在使用的数据库文件")},
    };
    // Makes the live file differ from the good copy, so a restore that went through by mistake
    // would lose B2.
    addVisit(QStringLiteral("B2"));
    conn().checkpoint();
    const QByteArray live = files::read(folder.databaseFile());
    const QStringList before = files::listing(data());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Starts as true, so the false expected below shows that restoreDatabase clears the flag
        // itself, and that a refused file does not lead to the live connection being reopened.
        bool reopened = true;
        try {
            maintenance::restoreDatabase(dm(), c.file, files::kKey, testsupport::defaultNow(), &reopened);
            ADD_FAILURE() << "restored";
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().contains(c.says)) << e.message().toStdString();
            // The user chose c.file, so a name with ".restore" in it must not appear in the
            // message.
            EXPECT_FALSE(e.message().contains(QStringLiteral(".restore"))) << e.message().toStdString();
        }
        EXPECT_FALSE(reopened);
        EXPECT_TRUE(conn().isOpen());
        // Compared after each case, so the trace names the file that caused a change.
        EXPECT_EQ(files::read(folder.databaseFile()), live);
        EXPECT_EQ(files::listing(data()), before);
    }
    EXPECT_EQ(count(QStringLiteral("会员登记")), 2);
}

} // namespace
