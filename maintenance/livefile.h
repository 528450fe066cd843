#pragma once
// The file operations of the windows that copy or replace the database file. The live
// file is only ever replaced by renames that can be undone: live -> aside, new -> live;
// the aside file goes (or is kept) only once the new live file has opened.
#include <QString>

namespace maintenance {

// Copies `from` to `to` (replacing nothing: a stale `to` is removed first) and forces the
// copy to disk. Throws core::Error naming the cause (disk full, no right to write).
void copyFileToDisk(const QString& from, const QString& to);

// Renames `from` to `to`, replacing `to` in one step where it exists; throws when it fails.
void renameReplacing(const QString& from, const QString& to);

// The file a live file is moved aside to while it is replaced (qmx.cld -> qmx0.cld).
QString asideFile(const QString& live);

// Before the closed live file is moved: a write-ahead log with content beside it still
// holds committed rows (throws, nothing moved); an empty log and its index are removed.
void requireNoPendingLog(const QString& live);

// live -> aside, replacement -> live. On failure everything is put back and it throws.
void swapIn(const QString& live, const QString& replacement);
// Undoes swapIn when the new live file then fails to open: live -> replacement, aside -> live.
void swapBack(const QString& live, const QString& replacement);

// At start-up: a replace interrupted between its two renames left no live file but the
// aside one; it goes back in place. True when it did.
bool recoverInterruptedSwap(const QString& live);

} // namespace maintenance
