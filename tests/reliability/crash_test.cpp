// A child process checks members in without pause and is killed (SIGKILL) at random
// moments; after every kill the file is sound, every visit the child reported
// committed is there, and no half check-in is visible (each member's counter equals
// its visit rows). The child is this test program run again on one test.
#include "core/clock.h"
#include "core/paths.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "frontdesk/cardlookup.h"
#include "frontdesk/checkin.h"
#include "tests/frontdesk/club.h"
#include "tests/support/fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <cstdio>

namespace {

const QString kKey = QStringLiteral("vq53nd28ksop");
constexpr int kMembers = 20;
constexpr int kKills = 8;

QString card(int i) { return QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')); }

// The child: swipes member after member, printing the number of each committed visit.
TEST(CrashChild, ChecksInUntilKilled) {
    const QByteArray folder = qgetenv("TOLVA_CRASH_FOLDER");
    if (folder.isEmpty()) GTEST_SKIP() << "run by Crash.KilledAtRandomMomentsLosesNothing";
    db::DataModule dm;
    dm.mainADOC.open(core::databaseFileIn(QString::fromLocal8Bit(folder)), kKey);
    for (long long n = 1;; ++n) {
        // The counters are counted on from the stored row inside the visit's transaction.
        members::Member m;
        m.card = card(static_cast<int>(n % kMembers));
        m.name = QStringLiteral("会员");
        m.type = QStringLiteral("月卡");
        frontdesk::Admission a;
        frontdesk::recordVisit(dm, m, a, QStringLiteral("前台"),
                               QDateTime(QDate(2024, 5, 10), QTime(10, 0)).addSecs(n));
        std::printf("%lld\n", n);
        std::fflush(stdout);
    }
}

TEST(Crash, KilledAtRandomMomentsLosesNothing) {
    testsupport::ProgramFolder folder;
    {
        db::Connection c;
        c.open(folder.databaseFile(), kKey);
        club::addType(c, {QStringLiteral("月卡"), 0, 30});
        for (int i = 0; i < kMembers; ++i) club::addMember(c, card(i), QStringLiteral("会员"), QStringLiteral("月卡"));
    }
    QRandomGenerator random(7);
    long long committed = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TOLVA_CRASH_FOLDER"), folder.path());
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CrashChild.*")});
        // Killed after a random number of committed visits: mid-way through the next.
        const long long waitFor = 1 + random.bounded(25);
        long long seen = 0;
        QDeadlineTimer deadline(60000);
        while (seen < waitFor && child.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            child.waitForReadyRead(100);
            while (child.canReadLine()) {
                seen = child.readLine().trimmed().toLongLong();
            }
        }
        ASSERT_GE(seen, waitFor) << "the child stopped: " << child.readAllStandardError().toStdString();
        child.kill();
        child.waitForFinished(30000);
        while (child.canReadLine()) {
            const long long n = child.readLine().trimmed().toLongLong();
            if (n > 0) seen = n;
        }
        committed += seen;

        db::Connection c;
        c.open(folder.databaseFile(), kKey);
        EXPECT_EQ(db::scalar(c, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        const long long visits = db::scalar(c, QStringLiteral("select count(*) from [会员登记]")).toLongLong();
        // Every reported visit is there; at most the one being written when killed more.
        EXPECT_GE(visits, committed);
        EXPECT_LE(visits, committed + 1);
        committed = visits;
        EXPECT_EQ(db::scalar(c, QStringLiteral("select count(*) from [会员信息] m where m.[刷卡次数] <> "
                                               "(select count(*) from [会员登记] v where v.[会员卡号]=m.[会员卡号])"))
                      .toLongLong(),
                  0)
            << "a visit row without its counter, or the reverse";
    }
}

} // namespace
