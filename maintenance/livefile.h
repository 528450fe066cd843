#pragma once
// The file operations of the windows that copy or replace the database file. The live
// file is only ever replaced by renames that can be undone: live -> aside, new -> live;
// the aside file goes (or is kept) only once the new live file has opened.
#include <QDateTime>
#include <QString>
#include <functional>

namespace db {
class Connection;
}

namespace maintenance {

// Copies `from` to `to` (replacing nothing: a stale `to` is removed first) and forces the
// copy to disk. Never for the
// live file while it is open (db/filecopy.h copies that). Throws core::Error naming the
// cause (disk full, no right to write).
void copyFileToDisk(const QString& from, const QString& to);

// Renames `from` to `to`, replacing `to` in one step where it exists; throws when it fails.
void renameReplacing(const QString& from, const QString& to);

// The file a live file is moved aside to while it is replaced (qmx.cld -> qmx0.cld).
QString asideFile(const QString& live);

// The name a previous live file is kept under beside the live one,
// qmx-恢复前-yyyymmdd-hhmmss.clb for the moment `when` (-2, -3 … added when taken).
QString keptFileFor(const QString& live, const QDateTime& when);

// A qmx0.cld beside the live file is a previous live file left by a replace cut off after
// its swap: it is renamed to its kept name (by the time it was last written), never
// deleted. Returns the kept file, empty when there was none; throws when the rename fails.
QString keepAsideFile(const QString& live);

// The name of a kept file shown to the operator: relative to the program's folder
// ("data/qmx-恢复前-….clb") when it lies inside it.
QString shownKeptFile(const QString& kept);

// Before the closed live file is moved: a write-ahead log with content beside it still
// holds committed rows (throws, nothing moved); an empty log and its index are removed.
void requireNoPendingLog(const QString& live);

// live -> aside, replacement -> live; an aside file already there is kept first
// (keepAsideFile). On failure everything is put back and it throws.
void swapIn(const QString& live, const QString& replacement);
// Undoes swapIn when the new live file then fails to open: live -> replacement, aside -> live.
void swapBack(const QString& live, const QString& replacement);

// At start-up: a replace interrupted between its two renames left no live file but the
// aside one; it goes back in place. True when it did.
bool recoverInterruptedSwap(const QString& live);

// After a replace failed with the connection closed: puts an interrupted swap back and
// reopens the live file. When even that fails the text says plainly that the program must
// be started again (start-up puts the files back); `message` is returned otherwise.
QString reopenAfterFailure(db::Connection& c, const QString& live, const QString& key, const QString& message);

// Tests make chosen renames fail (a disk pulled out between two renames): the hook is asked
// before each rename and refuses it by returning false. Empty in the program.
void setRenameFault(std::function<bool(const QString& from, const QString& to)> allow);

} // namespace maintenance
