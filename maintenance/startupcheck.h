#pragma once
// What start-up repairs in the program's files before and after the live file opens: a
// replace cut off half-way, the temporaries a kill leaves, kept copies past their time,
// and a clock that was moved back.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {
class DataModule;
}

namespace maintenance {

// Before the live file opens (its desk lock held). A replace cut off between its two
// renames left no live file but the aside one: it goes back. A replace cut off after its
// swap left the previous live file as qmx0.cld beside the new one: it is kept under its
// dated name. Returns that kept file (empty: none, or the rename failed).
QString repairBeforeOpen(const QString& live);

// What the operator is told about a previous live file kept at start-up.
QString keptAtStartNotice(const QString& kept);

// Once the live file has opened: removes the temporaries a killed backup, restore,
// compaction or key change leaves (qmx1.cld, qmx.cld.restore, qmx.cld.rekey with their
// journals beside the live file; qmx*.clb.part in the backup folders), and the kept copies
// of the data folder (qmx-恢复前-*.clb, the copies kept before an upgrade) made more than 15
// days before `today`, the newest of each kind always kept. Returns the files removed.
QStringList removeLeftovers(const QString& live, const QStringList& backupFolders, const QDate& today);

// A warning when the newest action in the log is later than `now` (the clock was moved
// back); empty when the clock looks right.
QString clockBehindNotice(db::DataModule& dm, const QDateTime& now);

} // namespace maintenance
