#pragma once
// 数据备份: a consistent copy of the open database as qmx.clb in a chosen folder.
#include <QString>

#include <QDateTime>

namespace db {
class Connection;
class DataModule;
}

namespace maintenance {

// The folder beside the program that the backup and restore windows start in (native
// separators, no trailing one).
QString programBackupFolder();

// The backup file of a folder as the backup window names it: FOLDER/qmx.clb.
QString backupFileIn(const QString& folder);

// Copies the open database through the engine to FOLDER/qmx.clb.part (the live file is
// never opened a second time), proves the copy (opens with `key`, quick integrity check,
// this program's tables), logs that the member file left the program, and only then
// renames it over FOLDER/qmx.clb, so a failed copy never costs the previous backup. No
// action may be running; the connection stays open. Returns the backup file; throws
// core::Error with the reason, leaving any previous qmx.clb as it was. A missing folder is
// refused, except the program's own backup folder, which is made.
QString backupDatabase(db::DataModule& dm, const QString& folder, const QString& key, const QDateTime& now);

// Folds the write-ahead log into the file; throws when it could not all be written back.
void checkpointFully(db::Connection& live);

} // namespace maintenance
