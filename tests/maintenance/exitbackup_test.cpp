/*
 * Each test gives the exit backup a database path, a folder for copies and a fixed date, then
 * reads the folder back to see which copy was written, replaced, deleted or refused. Temporary
 * directories keep the tests apart, and passing the date in makes the names predictable:
 * 2024-05-10 becomes qmx240510.clb. Most tests use a few bytes of text as the database, because
 * only the handling of files is checked; the test with two clubs builds encrypted databases
 * instead. An empty copy path in the result means that no copy was made.
 */
#include "maintenance/exitbackup.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

namespace {
// WriteOnly empties an existing file first, so a second call replaces the content instead of
// adding to it. The file is closed when f goes out of scope, so the bytes are on disk before the
// backup runs. A failed ASSERT leaves only this helper, and the calling test goes on.
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}
// A file that cannot be opened reads as empty, so comparing the result with a text that is not
// empty also proves that the file exists.
QByteArray readFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
// A club's encrypted database holding one row that names the club.
void makeClubDatabase(const QString& file, const QByteArray& club) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &h), SQLITE_OK);
    // The key has to be set before the first statement touches the file, and 12 is its length in
    // bytes. SQLCipher writes a random salt at the head of each new database, so the files of two
    // clubs differ from their first bytes.
    sqlite3_key(h, "vq53nd28ksop", 12);
    // Called again on the same path, this keeps the table and adds a row: after the second call
    // club A's file holds A and A2. It is still the same database with changed content, as after
    // another day's work at the desk.
    const QByteArray sql = "create table if not exists club(name text); insert into club values('" + club + "');";
    EXPECT_EQ(sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
}
} // namespace

TEST(ExitBackup, AnotherClubsCopyOfTheDayIsNeverReplaced) {
    // Two club folders share one folder of exit copies and both leave on the same day.
    QTemporaryDir dir;
    const QString clubA = dir.filePath(QStringLiteral("a/data/qmx.cld"));
    const QString clubB = dir.filePath(QStringLiteral("b/data/qmx.cld"));
    makeClubDatabase(clubA, "A");
    makeClubDatabase(clubB, "B");
    const QString backups = dir.filePath(QStringLiteral("pabak"));
    const QDate today(2024, 5, 10);
    const QString dayName = backups + QStringLiteral("/qmx240510.clb");

    // Club A leaves first and gets the plain name of the day. Club B finds that name taken by
    // another club's data and must get a different name that still begins with qmx240510 and ends
    // in .clb.
    const auto a1 = maintenance::runExitBackup(clubA, backups, today);
    EXPECT_EQ(a1.copy, dayName);
    const auto b1 = maintenance::runExitBackup(clubB, backups, today);
    EXPECT_NE(b1.copy, dayName);
    EXPECT_TRUE(b1.copy.startsWith(backups + QStringLiteral("/qmx240510")) && b1.copy.endsWith(QStringLiteral(".clb")))
        << b1.copy.toStdString();
    EXPECT_EQ(readFile(dayName), readFile(clubA)) << "club A's copy of the day stays club A's";
    EXPECT_EQ(readFile(b1.copy), readFile(clubB));

    // Later exits of each club replace that club's own copy of the day, and only it.
    makeClubDatabase(clubA, "A2");
    makeClubDatabase(clubB, "B2");
    // Club B leaves first this time, while the plain name still holds club A's older copy. B must
    // find its own copy again under the second name, so the choice cannot depend on who leaves
    // first.
    struct Exit {
        QString database, copy;
    } exits[] = {{clubB, b1.copy}, {clubA, dayName}};
    for (const Exit& e : exits) EXPECT_EQ(maintenance::runExitBackup(e.database, backups, today).copy, e.copy);
    // Four exits have left two files: each club's second exit replaced its own copy and added
    // none.
    EXPECT_EQ(QDir(backups).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(readFile(dayName), readFile(clubA));
    EXPECT_EQ(readFile(b1.copy), readFile(clubB));
}

TEST(ExitBackup, OneCopyPerDayHoldingTheLaterExit) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("data/qmx.cld"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    // Neither pabak nor nested exists yet, so the backup has to create both levels itself.
    const QString backups = dir.filePath(QStringLiteral("pabak/nested"));
    const QDate today(2024, 5, 10);

    writeFile(db, "first exit");
    auto r = maintenance::runExitBackup(db, backups, today);
    EXPECT_EQ(r.copy, backups + QStringLiteral("/qmx240510.clb"));
    writeFile(db, "second exit");
    maintenance::runExitBackup(db, backups, today);
    // The whole listing is compared, so a second copy under another name would fail here as well
    // as a missing one.
    EXPECT_EQ(QDir(backups).entryList(QDir::Files), QStringList{QStringLiteral("qmx240510.clb")});
    EXPECT_EQ(readFile(r.copy), QByteArray("second exit"));
}

TEST(ExitBackup, KeepsFifteenDaysAndNeverTouchesOtherFiles) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("qmx.cld"));
    writeFile(db, "db");
    const QString backups = dir.filePath(QStringLiteral("pabak"));
    QDir().mkpath(backups);
    const QDate today(2024, 5, 10);
    // Maps each file name to the day it is said to be created. All these files are really written
    // a moment ago, so their true dates could not show the limit between 15 and 16 days.
    const QMap<QString, QDate> created = {
        {QStringLiteral("qmx240425.clb"), today.addDays(-15)}, // exactly 15 days: kept
        {QStringLiteral("qmx240424.clb"), today.addDays(-16)}, // 16 days: deleted
        {QStringLiteral("manual.clb"), today.addDays(-40)},    // any *.clb counts
        {QStringLiteral("notes.txt"), today.addDays(-40)},     // other extensions never
        {QStringLiteral("qmx240101.clb.old"), today.addDays(-40)},
    };
    for (auto it = created.cbegin(); it != created.cend(); ++it) writeFile(backups + QLatin1Char('/') + it.key(), "x");
    QDir(backups).mkdir(QStringLiteral("old.clb")); // folders are skipped

    // The backup asks this function for a file's age instead of the file system. A name missing
    // from the map counts as created today, which covers the copy made by this very run.
    auto createdOn = [&](const QFileInfo& f) { return created.value(f.fileName(), today); };
    const auto r = maintenance::runExitBackup(db, backups, today, createdOn);
    // The two are qmx240424.clb, one day over the limit, and manual.clb, which goes although its
    // name has no date in it.
    EXPECT_EQ(r.deleted.size(), 2);
    QStringList left = QDir(backups).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("notes.txt"), QStringLiteral("old.clb"), QStringLiteral("qmx240101.clb.old"),
                                 QStringLiteral("qmx240425.clb"), QStringLiteral("qmx240510.clb")}));
}

TEST(ExitBackup, AFolderThatCannotBeCreatedSkipsSilently) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("qmx.cld"));
    writeFile(db, "db");
    // An ordinary file stands where a parent folder would be needed, so creating the folder fails
    // whatever rights the user running the test has. The exit must go on without an exception,
    // with an empty copy path.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    writeFile(blocker, "not a folder");
    const auto r = maintenance::runExitBackup(db, blocker + QStringLiteral("/pabak"), QDate(2024, 5, 10));
    EXPECT_TRUE(r.copy.isEmpty());
}

TEST(ExitBackup, NoCopyWhileTheWriteAheadLogStillHoldsChanges) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("qmx.cld"));
    writeFile(db, "db");
    const QString backups = dir.filePath(QStringLiteral("pabak"));
    // The file alone would miss what the log holds: no copy rather than a broken one.
    writeFile(db + QStringLiteral("-wal"), "frames");
    // What counts is that the log is not empty: the text is no real log, yet it is enough to stop
    // the copy.
    EXPECT_TRUE(maintenance::runExitBackup(db, backups, QDate(2024, 5, 10)).copy.isEmpty());
    EXPECT_FALSE(QFile::exists(backups + QStringLiteral("/qmx240510.clb")));
    // An empty log is what the engine leaves when everything is folded back.
    writeFile(db + QStringLiteral("-wal"), "");
    EXPECT_FALSE(maintenance::runExitBackup(db, backups, QDate(2024, 5, 10)).copy.isEmpty());
}

// The clock was moved back: today's name is that of an earlier day, and the copy of that
// day is never replaced (a copy named for a later day shows the clock went back).
TEST(ExitBackup, AClockMovedBackNeverReplacesAnEarlierDaysCopy) {
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("qmx.cld"));
    const QString backups = dir.filePath(QStringLiteral("pabak"));
    QDir().mkpath(backups);
    writeFile(db, "data after the clock went back");
    writeFile(backups + QStringLiteral("/qmx240510.clb"), "the real tenth");
    writeFile(backups + QStringLiteral("/qmx240514.clb"), "the fourteenth");
    // The copy of the 14th is the only sign of the changed clock. Without a later copy the same
    // call would replace the file of the 10th, as a second exit on one day does.
    const auto r = maintenance::runExitBackup(db, backups, QDate(2024, 5, 10));
    EXPECT_TRUE(r.copy.isEmpty());
    EXPECT_EQ(readFile(backups + QStringLiteral("/qmx240510.clb")), QByteArray("the real tenth"));
    EXPECT_EQ(readFile(backups + QStringLiteral("/qmx240514.clb")), QByteArray("the fourteenth"));
}
