// The program's locks on the live file hold however it copies the file. A child process
// makes a copy of its open database (a 数据备份, or the copy kept before an older file is
// moved forward at start-up); then another process opens and closes the file, the child
// commits a visit and is killed. The visit and its log row are there, and the child's
// write-ahead log never vanished from under it. The child is this test program run again.
#include "core/paths.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "frontdesk/cardlookup.h"
#include "frontdesk/checkin.h"
#include "maintenance/backup.h"
#include "tests/frontdesk/club.h"
#include "tests/support/firstversion.h"
#include "tests/support/fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <unistd.h>

namespace {

const QString kKey = QStringLiteral("vq53nd28ksop");

// The child: opens the file as the program does, makes its copy, says "ready", then
// commits one visit for every line it reads and says "committed" after each.
TEST(SecondHandleChild, CopiesThenCommitsOnRequest) {
    const QByteArray folder = qgetenv("TOLVA_HANDLE_FOLDER");
    if (folder.isEmpty()) GTEST_SKIP() << "run by SecondHandle.TheLocksHoldAfterTheProgramCopiesItsFile";
    const QString home = QString::fromLocal8Bit(folder);
    db::DataModule dm;
    dm.mainADOC.open(core::databaseFileIn(home), kKey); // moves an older file forward
    if (qgetenv("TOLVA_HANDLE_COPY") == "backup") {
        QDir(home).mkpath(QStringLiteral("backup"));
        maintenance::backupDatabase(dm, home + QStringLiteral("/backup"), kKey, QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char line[64];
    for (int n = 1; std::fgets(line, sizeof line, stdin); ++n) {
        members::Member m;
        m.card = QStringLiteral("C001");
        m.name = QStringLiteral("会员");
        m.type = QStringLiteral("月卡");
        frontdesk::recordVisit(dm, m, frontdesk::Admission{}, QStringLiteral("前台"),
                               QDateTime(QDate(2024, 5, 10), QTime(10, 0)).addSecs(n));
        std::printf("committed\n");
        std::fflush(stdout);
    }
}

// Reads the child's lines until `word` comes (or the child ends).
bool waitFor(QProcess& child, const QByteArray& word) {
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        while (child.canReadLine())
            if (child.readLine().trimmed() == word) return true;
        if (child.state() == QProcess::NotRunning) return false;
        child.waitForReadyRead(100);
    }
    return false;
}

// What the child's descriptors point at; a removed file shows as "… (deleted)".
QStringList openFilesOf(qint64 pid) {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    QStringList links;
    for (const QString& fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char buffer[4096];
        const QByteArray path = QFile::encodeName(fds + QLatin1Char('/') + fd);
        const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer - 1);
        if (n > 0) links << QString::fromLocal8Bit(buffer, static_cast<int>(n));
    }
    return links;
}

TEST(SecondHandle, TheLocksHoldAfterTheProgramCopiesItsFile) {
    for (const char* copy : {"backup", "upgrade"}) {
        SCOPED_TRACE(copy);
        testsupport::ProgramFolder folder;
        const QString file = folder.databaseFile();
        {
            db::Connection c;
            c.open(file, kKey);
            club::addType(c, {QStringLiteral("月卡"), 0, 30});
            club::addMember(c, QStringLiteral("C001"), QStringLiteral("会员"), QStringLiteral("月卡"));
            if (qstrcmp(copy, "upgrade") == 0) testsupport::makeFirstVersion(c);
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TOLVA_HANDLE_FOLDER"), folder.path());
        env.insert(QStringLiteral("TOLVA_HANDLE_COPY"), QString::fromLatin1(copy));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SecondHandleChild.*")});
        ASSERT_TRUE(waitFor(child, "ready")) << child.readAllStandardError().toStdString();

        // Another process (this one) opens the file and closes it again.
        {
            db::Connection other;
            other.open(file, kKey);
            EXPECT_EQ(db::scalar(other, QStringLiteral("select count(*) from [会员登记]")).toInt(), 0);
        }
        child.write("visit\n");
        ASSERT_TRUE(waitFor(child, "committed")) << child.readAllStandardError().toStdString();
        EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral("-wal")));
        EXPECT_TRUE(openFilesOf(child.processId()).filter(QStringLiteral("(deleted)")).isEmpty())
            << openFilesOf(child.processId()).join(QLatin1Char(' ')).toStdString();
        child.kill();
        child.waitForFinished(30000);

        db::Connection after;
        after.open(file, kKey);
        EXPECT_EQ(db::scalar(after, QStringLiteral("select count(*) from [会员登记] where [会员卡号]='C001'")).toInt(), 1);
        EXPECT_EQ(db::scalar(after, QStringLiteral("select count(*) from [操作日志] where [功能]='健身登记'")).toInt(), 1);
    }
}

} // namespace
