/*
 * Replaces the live database file with a compact copy of itself. The copy is exported beside the
 * live file while the connection is open, then checked, swapped in, opened and logged with the
 * connection closed in between. A failure before the close only removes the copy, as the live file
 * is untouched. A core::Error after it goes through reopenAfterFailure, preceded by swapBack if
 * the new file was already in place. The original is kept aside until the log row is committed.
 */
#include "maintenance/compaction.h"

#include "core/errors.h"
#include "db/datamodule.h"
#include "db/fileengine.h"
#include "db/schema.h"
#include "db/statement.h"
#include "maintenance/backup.h"
#include "maintenance/filecheck.h"
#include "maintenance/livefile.h"
#include "ops/actionlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace maintenance {
namespace {

// "1234 KB": file sizes as the log shows them.
QString sizeText(qint64 bytes) { return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024); }

// Takes the journal files along, since ones left from an earlier attempt could be mistaken for
// those of a new copy with the same name. Files that do not exist are simply passed over.
void removeWithSidecars(const QString& file) {
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(file + suffix);
}

// Writes the compact copy through the open connection and compares it table by table.
void exportTo(db::FileEngine& file, const QString& target, const QString& key) {
    // The connection may open existing files only: the new file starts as an empty one.
    QFile empty(target);
    if (!empty.open(QIODevice::WriteOnly))
        throw core::Error(QStringLiteral("无法建立文件 %1：%2").arg(QDir::toNativeSeparators(target), empty.errorString()));
    empty.close();
    file.exportCompactCopy(target, key);
}

} // namespace

// Puts a 1 before the last suffix in the same folder: "qmx.clb" gives "qmx1.clb", and "a.b.clb"
// gives "a.b1.clb".
QString compactFileFor(const QString& live) {
    const QFileInfo info(live);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("1.") + info.suffix());
}

void compactDatabase(db::DataModule& dm, const QString& key, bool* reopened) {
    if (reopened) *reopened = false;
    db::Connection& c = dm.mainADOC;
    const QString live = c.file();
    if (live.isEmpty()) throw core::Error(QStringLiteral("数据库未打开"));
    db::FileEngine& file = requireFileEngine(c, QStringLiteral("数据压缩"));
    const QString target = compactFileFor(live);

    removeWithSidecars(target);
    // The removal ignores its results, so this is where a file that could not be deleted is
    // noticed.
    if (QFileInfo::exists(target))
        throw core::Error(QStringLiteral("无法删除上次留下的文件 %1").arg(QDir::toNativeSeparators(target)));
    try {
        // Comes before the export so that the live file is complete by itself; it throws while a
        // transaction is open.
        checkpointFully(c);
        exportTo(file, target, key);
    } catch (...) {
        removeWithSidecars(target);
        throw;
    }

    // Datasets are closed before the connection they read through.
    dm.closeAll();
    c.close();
    // Measured before the swap, because afterwards the same path names the compact file. The log
    // rounds up: 1500 bytes show as 2 KB.
    const qint64 before = QFileInfo(live).size();
    // From here on the caller's datasets are closed, so the flag is true even if an error follows.
    if (reopened) *reopened = true;
    try {
        checkDatabaseFile(target, key, CheckDepth::Quick);
        // A log still lying beside the live file would belong to the old contents, not to the copy
        // about to take its name.
        requireNoPendingLog(live);
        swapIn(live, target);
    } catch (const core::Error& e) {
        removeWithSidecars(target);
        throw core::Error(reopenAfterFailure(c, live, key, e.message()));
    }
    // Separates the two failures below: false means the new file did not open, true that it opened
    // but the log row could not be written.
    bool opened = false;
    try {
        c.open(live, key);
        opened = true;
        // The compacted file records who compacted it; without the row the original
        // file goes back, as when the new one does not open.
        db::Transaction tx(c);
        ops::logAction(dm, {QStringLiteral("数据压缩"), {},
                            QStringLiteral("数据压缩，") +
                                ops::changed(QStringLiteral("文件大小"), sizeText(before), sizeText(QFileInfo(live).size())),
                            {}, {}, {}, {}});
        tx.commit();
    } catch (const core::Error& e) {
        // The connection must let go of the new file before it is exchanged; the transaction has
        // already ended with the try block.
        c.close();
        QString undo;
        try {
            // A failing swapBack is caught so that the reopening below is still attempted; its
            // text becomes a second line of the message.
            swapBack(live, target);
        } catch (const core::Error& u) {
            undo = QStringLiteral("\n") + u.message();
        }
        removeWithSidecars(target);
        throw core::Error(reopenAfterFailure(
            c, live, key,
            (opened ? QStringLiteral("压缩后的数据库不能写入，已换回原有数据库文件。\n%1%2")
                    : QStringLiteral("压缩后的数据库打不开，已换回原有数据库文件。\n%1%2"))
                .arg(e.message(), undo)));
    }
    // The original is given up only now, after the new file has opened and taken a committed
    // write.
    QFile::remove(asideFile(live));
}

} // namespace maintenance
