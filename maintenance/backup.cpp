/*
 * Builds the backup under a temporary name and gives it the final name as the very last step, once
 * the copy has been checked and the log row committed. A core::Error on the way removes the
 * temporary file and is thrown again with a message for the user. checkpointFully is separate from
 * this path: backupDatabase copies through the open connection and does not call it, whereas
 * compaction does before it exports.
 */
#include "maintenance/backup.h"

#include "core/errors.h"
#include "core/paths.h"
#include "db/connection.h"
#include "db/datamodule.h"
#include "db/filecopy.h"
#include "db/fileengine.h"
#include "db/statement.h"
#include "maintenance/filecheck.h"
#include "maintenance/livefile.h"
#include "ops/actionlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace maintenance {

QString programBackupFolder() { return QDir::toNativeSeparators(core::programFolder() + QStringLiteral("/backup")); }

QString backupFileIn(const QString& folder) { return QDir(QDir::fromNativeSeparators(folder)).filePath(QStringLiteral("qmx.clb")); }

void checkpointFully(db::Connection& live) {
    // Changes inside an open transaction are not final yet, so the file cannot be brought to a
    // complete state now.
    if (live.transactionDepth() > 0)
        throw core::Error(QStringLiteral("还有操作没有完成，请稍后再试。"));
    // A database server has no log of the file's to fold in.
    if (db::FileEngine* file = live.fileEngine(); file && !file->checkpoint())
        throw core::Error(QStringLiteral("数据库正忙，日志中的数据没能全部写回数据库文件，请稍后再试。"));
}

QString backupDatabase(db::DataModule& dm, const QString& folder, const QString& key, const QDateTime& now) {
    db::requireFileEngine(dm.mainADOC, QStringLiteral("数据备份"));
    const QString trimmed = folder.trimmed();
    if (trimmed.isEmpty()) throw core::Error(QStringLiteral("备份路径不能为空！"));
    // The folder beside the program is the program's own: made when it is missing.
    const QString own = QDir::fromNativeSeparators(programBackupFolder());
    // cleanPath drops a trailing separator, so "X/backup/" still equals "X/backup". Other missing
    // folders are not made and fail the check below.
    if (QDir::cleanPath(QDir::fromNativeSeparators(trimmed)) == own) QDir().mkpath(own);
    const QFileInfo dir(QDir::fromNativeSeparators(trimmed));
    if (!dir.isDir())
        throw core::Error(QStringLiteral("备份路径不存在：%1").arg(QDir::toNativeSeparators(trimmed)));
    const QString target = backupFileIn(trimmed);
    // The temporary file sits in the target's folder, so the final rename stays on one volume.
    const QString partial = target + QStringLiteral(".part");

    try {
        db::copyDatabase(dm.mainADOC, partial, key);
        checkDatabaseFile(partial, key, CheckDepth::Quick, target);
        // The whole member file leaves the program: the log says when and where to.
        db::Transaction tx(dm.mainADOC);
        // Written to the live database after the copy was taken, so the backup itself does not
        // contain this row.
        ops::logAction(dm, {QStringLiteral("数据备份"), {},
                            QStringLiteral("备份数据到 %1").arg(QDir::toNativeSeparators(target)), {}, {}, {}, now});
        tx.commit();
        renameReplacing(partial, target);
    } catch (const core::Error& e) {
        QFile::remove(partial);
        throw core::Error(QStringLiteral("备份没有成功，原有的备份文件没有改动。\n%1").arg(e.message()));
    }
    return target;
}

} // namespace maintenance
