#pragma once
// Copies of the open database made by the engine itself. The live file is never opened
// with a second handle while its connection is open: on Linux closing any descriptor of a
// file drops every lock the process holds on it, the engine's own included, and the next
// process to open the file would then fold in and delete the write-ahead log under the
// running program.
#include <QString>

namespace db {

class Connection;

// Writes the open database as committed (the write-ahead log included) into `target`
// through the engine's backup: a new file keyed with `key` and the program's page size,
// so that it opens like any backup of this program; an existing `target` is replaced.
// Forced to disk before it returns. No action may be running. Throws core::Error in the
// operator's words (磁盘已满, no right to write there) with `target` removed.
void copyDatabase(Connection& source, const QString& target, const QString& key);

} // namespace db
