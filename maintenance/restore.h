#pragma once
// 数据恢复: a chosen backup file becomes the live database, but only once it is proven.
#include <QDateTime>
#include <QString>

namespace db {
class DataModule;
}

namespace maintenance {

struct RestoreResult {
    QString keptFile;    // the previous live file, kept beside it
    QString keepProblem; // why it could not take its dated name (it stays as qmx0.cld); empty: none
};

// Copies `source` beside the live file, proves the copy (opens with `key`, full integrity
// check, this program's tables, not a newer schema), moves a copy of an earlier version
// forward, and only then closes the connection,
// moves the live file aside and the copy in its place, and reopens. The previous live
// file is kept in the data folder as qmx-恢复前-yyyymmdd-hhmmss.clb so a wrong restore
// can be undone. A chosen file that is the live file itself is refused. Throws core::Error with the reason; the live file is then as it was and
// the connection open on it. `reopened` is set when the connection was closed and opened
// again (the windows on the data must then reload).
RestoreResult restoreDatabase(db::DataModule& dm, const QString& source, const QString& key, const QDateTime& now,
                              bool* reopened = nullptr);

// The text the operator reads after a restore: the success message and where the
// previous data is kept.
QString restoredMessage(const RestoreResult& r);

} // namespace maintenance
