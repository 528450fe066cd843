#pragma once
// Proving a database file sound before it is trusted: a backup just written, a file about
// to be restored, the new file of a compaction, the live file before the exit copy.
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace maintenance {

// Quick: every page of every table and index read and its structure checked (the
// engine's quick_check; on this encrypted file a page changed on disk fails its check
// when read). Full: also every index entry matched against its row (integrity_check).
enum class CheckDepth { Quick, Full };

// Opens `file` read-only with `key` and proves it a sound database of this program: the
// key opens it, the integrity check passes, its schema is not newer than this program's
// and every table of the schema is there. Writes nothing, neither to the file nor beside
// it. Throws core::Error whose text names the cause in the operator's words (a folder, an
// empty or text file, a copy cut short, another key, a newer program, damage); the file is
// named as `shownAs` when given (the file the operator chose, not the copy checked).
// Returns the file's schema version (older ones have the tables of their version).
int checkDatabaseFile(const QString& file, const QString& key, CheckDepth depth, const QString& shownAs = {});

// What the engine finds wrong with the open connection's file; empty when it is sound.
// An engine error while reading (a damaged page) is reported as a problem, not thrown.
QString integrityProblems(db::Connection& c, CheckDepth depth);

// The newest *.clb files of the folders, newest first, at most `limit` of them.
QStringList newestBackups(const QStringList& folders, int limit);

// What the operator is told when the live file failed its check: what is wrong, that no
// exit copy will replace a good one, and where the last copies are.
QString damagedDatabaseNotice(const QString& problems, const QStringList& backups);

} // namespace maintenance
