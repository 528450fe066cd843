#pragma once
// 数据恢复: a chosen backup file becomes the live database, but only once it is proven.
#include <QDateTime>
#include <QString>

namespace db {
class DataModule;
}

namespace maintenance {

struct RestoreResult {
    QString keptFile; // the previous live file, kept beside it
};

// Copies `source` beside the live file, proves the copy (opens with `key`, full integrity
// check, this program's tables, not a newer schema) and only then closes the connection,
// moves the live file aside and the copy in its place, and reopens. The previous live
// file is kept in the data folder as qmx-恢复前-yyyymmdd-hhmmss.clb so a wrong restore
// can be undone. Throws core::Error with the reason; the live file is then as it was and
// the connection open on it. `reopened` is set when the connection was closed and opened
// again (the windows on the data must then reload).
RestoreResult restoreDatabase(db::DataModule& dm, const QString& source, const QString& key, const QDateTime& now,
                              bool* reopened = nullptr);

// The name the previous live file is kept under.
QString keptFileName(const QDateTime& now);

} // namespace maintenance
