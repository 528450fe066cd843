#include "maintenance/exitbackup.h"

#include "core/datetext.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/datamodule.h"
#include "maintenance/backup.h"
#include "maintenance/filecheck.h"

#include <QDir>
#include <QFile>

namespace maintenance {

QDate creationDateUtc(const QFileInfo& file) {
    const QDateTime born = file.birthTime();
    return (born.isValid() ? born : file.lastModified()).toUTC().date();
}

namespace {

// The first bytes of an encrypted database file are its random salt, chosen when the file
// was created and carried by every copy of it: they tell one club's database from another's.
QByteArray databaseSalt(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
}

// An encrypted database file is a whole number of pages of at least 1 KiB.
bool looksLikeDatabase(const QFileInfo& file) {
    return file.size() >= 1024 && file.size() % 1024 == 0;
}

// Where this exit's copy goes. The exit copies of several club folders may share one folder:
// a copy of the day's name made from another club's database is never replaced, and this
// club's copy then carries its database's salt in its name.
QString exitCopyPath(const QDir& dir, const QString& databaseFile, const QDate& today) {
    const QString day = QStringLiteral("qmx") + core::shortDateText(today);
    const QString own = dir.filePath(day + QStringLiteral(".clb"));
    const QByteArray salt = databaseSalt(databaseFile);
    const QFileInfo there(own);
    if (!there.exists() || !looksLikeDatabase(there) || salt.size() < 16 || databaseSalt(own) == salt) return own;
    return dir.filePath(day + QLatin1Char('-') + QString::fromLatin1(salt.left(4).toHex()) + QStringLiteral(".clb"));
}

bool laterDayCopyIn(const QDir& dir, const QDate& today) {
    for (const QString& name : dir.entryList({QStringLiteral("qmx??????.clb")}, QDir::Files)) {
        const QDate day = QDate::fromString(name.mid(3, 6), QStringLiteral("yyMMdd")).addYears(100);
        if (day.isValid() && day > today) return true;
    }
    return false;
}
} // namespace

ExitBackupResult runExitBackup(const QString& databaseFile, const QString& folder, const QDate& today,
                               const std::function<QDate(const QFileInfo&)>& createdOn) {
    ExitBackupResult result;
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder)) return result;

    const QString target = exitCopyPath(dir, databaseFile, today);
    // The copy is made from within the data folder; the previous current folder comes back.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QFileInfo(databaseFile).absolutePath());
    // Write beside the target first so that a failed copy never leaves half a file in
    // place of the day's good copy.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    // Committed changes still waiting in the write-ahead log (the engine could not fold
    // them back at close) mean the file alone is not the whole database: no copy then.
    const QFileInfo wal(databaseFile + QStringLiteral("-wal"));
    const bool consistent = !wal.exists() || wal.size() == 0;
    // A copy named for a later day than today means the clock was moved back: today's
    // name is then that of an earlier day, whose copy is never replaced by this day's data.
    const bool clockBack = QFileInfo::exists(target) && laterDayCopyIn(dir, today);
    if (consistent && !clockBack && QFile::copy(QFileInfo(databaseFile).fileName(), partial)) {
        QFile::remove(target);
        if (QFile::rename(partial, target)) result.copy = target;
    }
    QFile::remove(partial);
    QDir::setCurrent(previous);

    const QDate limit = today.addDays(-15);
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*.clb")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : entries) {
        if (!f.fileName().endsWith(QStringLiteral(".clb"), Qt::CaseInsensitive)) continue;
        if (createdOn(f) < limit && QFile::remove(f.absoluteFilePath())) result.deleted << f.fileName();
    }
    return result;
}

ExitBackupResult closeAndBackUp(db::DataModule& dm, const QString& folder, const QDate& today) {
    const QString file = dm.mainADOC.file();
    const QString problems = dm.mainADOC.isOpen() ? integrityProblems(dm.mainADOC, CheckDepth::Quick) : QString();
    // The copy is taken from a closed file, so it is a consistent database.
    dm.closeAll();
    dm.mainADOC.close();
    if (!problems.isEmpty()) {
        ExitBackupResult r;
        r.problems = problems;
        return r;
    }
    return runExitBackup(file.isEmpty() ? core::databaseFile() : file, folder, today);
}

QStringList backupFolders() {
    return {core::Settings(core::settingsFile()).backupFolder(), QDir::fromNativeSeparators(programBackupFolder())};
}

} // namespace maintenance
