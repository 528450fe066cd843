#pragma once
// 数据压缩: the database rewritten into a new, compact file that replaces the live one
// only once it is proven.
#include <QString>

namespace db {
class DataModule;
}

namespace maintenance {

// The new file of a compaction, beside the live one: data/qmx1.cld.
QString compactFileFor(const QString& live);

// Removes a qmx1.cld left by an earlier run, writes the whole database into a new qmx1.cld
// (same key), compares every table's row count with the live file's, closes the
// connection, proves the new file (opens with `key`, quick integrity check, this
// program's tables), then renames: live -> qmx0.cld, qmx1.cld -> live; reopens; removes
// qmx0.cld. On any failure the original file is back in place, the connection open on it,
// no qmx1.cld left, and core::Error says why. `reopened` as for a restore.
void compactDatabase(db::DataModule& dm, const QString& key, bool* reopened = nullptr);

} // namespace maintenance
