// 数据压缩: a new file written, proven and renamed in; on any failure the original stays.
#include "core/errors.h"
#include "db/faults.h"
#include "db/schema.h"
#include "maintenance/compaction.h"
#include "maintenance/livefile.h"
#include "tests/frontdesk/club.h"
#include "tests/maintenance/files.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

class CompactionTest : public testsupport::DataTest {
protected:
    CompactionTest() {
        // Enough rows that deleting most of them leaves free pages to give back.
        db::Transaction tx(conn());
        for (int i = 0; i < 3000; ++i)
            club::addVisit(conn(), QStringLiteral("C%1").arg(i % 50), testsupport::defaultNow().addSecs(-i),
                           QStringLiteral("前台操作员甲乙丙丁"));
        tx.commit();
        dm().run(QStringLiteral("delete from [会员登记] where [编号] > 100"));
        conn().checkpoint();
    }
    QString data() const { return folder.path() + QStringLiteral("/data"); }
    QString stale() const { return data() + QStringLiteral("/qmx1.cld"); }
};

TEST_F(CompactionTest, AStaleNewFileIsReplacedAndNoneIsLeftTheDataAndRowNumbersKept) {
    files::write(stale(), "left over by an earlier run that was cut off");
    const QStringList visits = rows(QStringLiteral("select * from [会员登记] order by [编号]"));
    const qint64 sizeBefore = QFileInfo(folder.databaseFile()).size();

    bool reopened = false;
    maintenance::compactDatabase(dm(), files::kKey, &reopened);
    EXPECT_TRUE(reopened);
    ASSERT_TRUE(conn().isOpen());
    EXPECT_EQ(files::listing(data()),
              (QStringList{QStringLiteral("qmx.cld"), QStringLiteral("qmx.cld-shm"), QStringLiteral("qmx.cld-wal")}));
    EXPECT_LT(QFileInfo(folder.databaseFile()).size(), sizeBefore);
    EXPECT_EQ(rows(QStringLiteral("select * from [会员登记] order by [编号]")), visits);
    EXPECT_EQ(one(QStringLiteral("PRAGMA user_version")).toInt(), db::schema::kVersion);
    EXPECT_EQ(one(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The counters of the row numbers came along: the next visit is not number 101.
    club::addVisit(conn(), QStringLiteral("C1"), testsupport::defaultNow());
    EXPECT_EQ(one(QStringLiteral("select max([编号]) from [会员登记]")).toLongLong(), 3001);
    // Reopened as at start-up: the scratch tables of the panel are the connection's own again.
    EXPECT_EQ(one(QStringLiteral("select count(*) from sqlite_temp_master where name='会员提醒'")).toInt(), 1);
}

// The compacted file records who compacted it and how much smaller it is; without that
// row the original file goes back in place, unchanged.
TEST_F(CompactionTest, TheCompactedFileLogsWhoCompactedItOrTheOriginalGoesBack) {
    conn().checkpoint();
    const QByteArray live = files::read(folder.databaseFile());
    db::FaultPlan plan;
    plan.failCommit();
    conn().setFaultPlan(&plan);
    bool reopened = false;
    EXPECT_THROW(maintenance::compactDatabase(dm(), files::kKey, &reopened), core::Error);
    conn().setFaultPlan(nullptr);
    EXPECT_TRUE(plan.fired());
    EXPECT_TRUE(reopened);
    ASSERT_TRUE(conn().isOpen());
    EXPECT_EQ(count(QStringLiteral("操作日志")), 0);
    conn().checkpoint();
    EXPECT_EQ(files::read(folder.databaseFile()), live);
    EXPECT_FALSE(QFileInfo::exists(stale()));
    EXPECT_FALSE(QFileInfo::exists(data() + QStringLiteral("/qmx0.cld")));

    const qint64 before = QFileInfo(folder.databaseFile()).size();
    maintenance::compactDatabase(dm(), files::kKey);
    const qint64 after = QFileInfo(folder.databaseFile()).size();
    EXPECT_EQ(rows(QStringLiteral("select [时间],[操作员],[功能],[会员卡号],[摘要],[金额] from [操作日志]")),
              QStringList{QStringLiteral("2024-05-10 10:00:00|超级用户|数据压缩||数据压缩，文件大小 %1 KB → %2 KB|0")
                              .arg((before + 1023) / 1024)
                              .arg((after + 1023) / 1024)});
    EXPECT_LT(after, before);
}

// Failures at each step: the new file cannot be made, the live file cannot be moved
// aside. The original file is in place and open, unchanged, and no new file is left.
TEST_F(CompactionTest, AFailureAtAnyStepLeavesTheOriginalInPlace) {
    const QStringList visits = rows(QStringLiteral("select * from [会员登记] order by [编号]"));
    struct Case {
        const char* blocker; // a folder that stands where the step needs a file
        bool closed;         // the step comes after the connection was closed
    };
    for (const Case& c : {Case{"qmx1.cld", false}, Case{"qmx0.cld", true}}) {
        SCOPED_TRACE(c.blocker);
        const QString blocker = data() + QLatin1Char('/') + QLatin1String(c.blocker);
        QDir().mkpath(blocker + QStringLiteral("/keep"));
        conn().checkpoint();
        const QByteArray live = files::read(folder.databaseFile());
        bool reopened = false;
        EXPECT_THROW(maintenance::compactDatabase(dm(), files::kKey, &reopened), core::Error);
        EXPECT_EQ(reopened, c.closed);
        ASSERT_TRUE(conn().isOpen());
        EXPECT_EQ(files::read(folder.databaseFile()), live);
        EXPECT_EQ(rows(QStringLiteral("select * from [会员登记] order by [编号]")), visits);
        QDir(blocker).removeRecursively();
        EXPECT_FALSE(QFileInfo::exists(stale()));
        EXPECT_FALSE(QFileInfo::exists(data() + QStringLiteral("/qmx0.cld")));
    }
}

// A replace cut off between its two renames (the power failed) left only qmx0.cld: the
// next start puts it back.
TEST(LiveFile, AnInterruptedSwapIsPutBackAtStartUp) {
    testsupport::ProgramFolder folder;
    const QString live = folder.databaseFile();
    const QString aside = maintenance::asideFile(live);
    EXPECT_EQ(aside, folder.path() + QStringLiteral("/data/qmx0.cld"));
    const QByteArray bytes = files::read(live);
    ASSERT_TRUE(QFile::rename(live, aside));
    EXPECT_TRUE(maintenance::recoverInterruptedSwap(live));
    EXPECT_EQ(files::read(live), bytes);
    EXPECT_FALSE(QFileInfo::exists(aside));
    // With the live file in place an aside file is left alone.
    files::write(aside, "older");
    EXPECT_FALSE(maintenance::recoverInterruptedSwap(live));
    EXPECT_EQ(files::read(live), bytes);
}

} // namespace

namespace {

// The two renames of a replace and their undo when the new file then fails to open.
TEST(LiveFile, ASwapAndItsUndoPutEveryFileBack) {
    testsupport::ProgramFolder folder;
    const QString live = folder.databaseFile();
    const QString replacement = live + QStringLiteral(".new");
    const QByteArray old = files::read(live);
    files::write(replacement, "new file");
    maintenance::swapIn(live, replacement);
    EXPECT_EQ(files::read(live), QByteArray("new file"));
    EXPECT_EQ(files::read(maintenance::asideFile(live)), old);
    EXPECT_FALSE(QFileInfo::exists(replacement));
    maintenance::swapBack(live, replacement);
    EXPECT_EQ(files::read(live), old);
    EXPECT_EQ(files::read(replacement), QByteArray("new file"));
    EXPECT_FALSE(QFileInfo::exists(maintenance::asideFile(live)));

    // A replacement that is not there: the live file goes back before anything is lost.
    EXPECT_THROW(maintenance::swapIn(live, live + QStringLiteral(".missing")), core::Error);
    EXPECT_EQ(files::read(live), old);
    EXPECT_FALSE(QFileInfo::exists(maintenance::asideFile(live)));
}

} // namespace
