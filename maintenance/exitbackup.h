#pragma once
// The automatic copy of the database file taken at every exit from the main window:
// FOLDER/qmx + yymmdd + .clb, one per day, kept 15 days. Failures are silent.
#include <QDate>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class DataModule;
}

namespace maintenance {

// The calendar date a file was created on, in UTC as the file system reports it
// (the modification time where the file system keeps no creation time).
QDate creationDateUtc(const QFileInfo& file);

struct ExitBackupResult {
    QString copy;           // the copy written; empty when none was made
    QStringList deleted;    // old copies removed
    QString problems;       // what the check before the copy found wrong; empty when sound
};

// Copies `databaseFile` into `folder` (created when missing) as qmx<yymmdd>.clb,
// replacing a copy of the same day made from the same database (a copy of that name made
// from another club's database stays, and this copy is named qmx<yymmdd>-<salt>.clb; when a
// copy named for a later day is there the clock was moved back and nothing is replaced),
// then deletes every *.clb file of the folder created
// more than 15 days before `today`. The database must be closed: while a -wal with
// content lies beside it the file alone is not consistent, and no copy is made.
ExitBackupResult runExitBackup(const QString& databaseFile, const QString& folder, const QDate& today,
                               const std::function<QDate(const QFileInfo&)>& createdOn = creationDateUtc);

// The exit from the main window: a quick integrity check of the live file while it is still
// open, then the connection closed and, only when the file is sound, runExitBackup. A
// damaged file (a page changed on disk) makes no copy and removes no old one: the copies
// of the days before it are what the club restores from.
ExitBackupResult closeAndBackUp(db::DataModule& dm, const QString& folder, const QDate& today);

// Where backup copies are kept: the folder of the exit copies, then the folder beside the
// program that the backup window starts in.
QStringList backupFolders();

} // namespace maintenance
