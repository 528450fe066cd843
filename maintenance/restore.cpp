#include "maintenance/restore.h"

#include "core/errors.h"
#include "db/datamodule.h"
#include "maintenance/backup.h"
#include "maintenance/filecheck.h"
#include "maintenance/livefile.h"
#include "ops/actionlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace maintenance {

QString keptFileName(const QDateTime& now) {
    return QStringLiteral("qmx-恢复前-%1.clb").arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

RestoreResult restoreDatabase(db::DataModule& dm, const QString& source, const QString& key, const QDateTime& now,
                              bool* reopened) {
    if (reopened) *reopened = false;
    db::Connection& c = dm.mainADOC;
    const QString file = QDir::fromNativeSeparators(source.trimmed());
    if (file.isEmpty()) throw core::Error(QStringLiteral("恢复文件名称不能为空！"));
    const QFileInfo info(file);
    if (info.isDir())
        throw core::Error(QStringLiteral("“%1”是文件夹，请点击“选择文件”选择要恢复的备份文件（*.clb）。")
                              .arg(QDir::toNativeSeparators(file)));
    if (!info.exists()) throw core::Error(QStringLiteral("恢复文件不存在：%1").arg(QDir::toNativeSeparators(file)));
    const QString live = c.file();
    if (live.isEmpty()) throw core::Error(QStringLiteral("数据库未打开"));
    if (info.canonicalFilePath() == QFileInfo(live).canonicalFilePath())
        throw core::Error(QStringLiteral("所选文件就是正在使用的数据库文件，不能用它恢复。"));
    if (c.transactionDepth() > 0) throw core::Error(QStringLiteral("还有操作没有完成，请稍后再试。"));

    // The copy beside the live file is what gets checked and then renamed into place: the
    // bytes proven are the bytes that go live, and the chosen file is only ever read.
    const QString staged = live + QStringLiteral(".restore");
    try {
        copyFileToDisk(file, staged);
        checkDatabaseFile(staged, key, CheckDepth::Full, file);
    } catch (const core::Error& e) {
        QFile::remove(staged);
        throw core::Error(QStringLiteral("不能恢复，原有数据没有改动。\n%1").arg(e.message()));
    }

    RestoreResult result;
    try {
        checkpointFully(c);
    } catch (const core::Error& e) {
        QFile::remove(staged);
        throw core::Error(QStringLiteral("不能恢复，原有数据没有改动。\n%1").arg(e.message()));
    }
    waitForLiveFileChecks(); // no other connection reads the file it replaces
    dm.closeAll();
    c.close();
    if (reopened) *reopened = true;
    const auto reopenLive = [&] {
        recoverInterruptedSwap(live);
        try {
            c.open(live, key);
        } catch (const core::Error&) {
        }
    };
    try {
        requireNoPendingLog(live);
        swapIn(live, staged);
    } catch (const core::Error& e) {
        QFile::remove(staged);
        reopenLive();
        throw core::Error(QStringLiteral("不能恢复，原有数据没有改动。\n%1").arg(e.message()));
    }
    bool opened = false;
    try {
        c.open(live, key);
        opened = true;
        // The restored file records who restored it, from where: the row goes into the
        // file that is live from now on. Without it the restore is undone like a file
        // that does not open.
        db::Transaction tx(c);
        ops::logAction(dm, {QStringLiteral("数据恢复"), {},
                            QStringLiteral("从备份文件 %1 恢复数据").arg(QDir::toNativeSeparators(file)), {}, {}, {}, now});
        tx.commit();
    } catch (const core::Error& e) {
        c.close();
        QString undo;
        try {
            swapBack(live, staged);
        } catch (const core::Error& u) {
            undo = QStringLiteral("\n") + u.message();
        }
        QFile::remove(staged);
        reopenLive();
        throw core::Error((opened ? QStringLiteral("不能恢复，原有数据没有改动。\n%1%2")
                                  : QStringLiteral("恢复的数据库打不开，已换回原有数据。\n%1%2"))
                              .arg(e.message(), undo));
    }

    // The previous live file stays beside the restored one under a name that tells when.
    const QString aside = asideFile(live);
    QString kept = QFileInfo(live).dir().filePath(keptFileName(now));
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = QFileInfo(live).dir().filePath(keptFileName(now).replace(QStringLiteral(".clb"), QStringLiteral("-%1.clb").arg(n)));
    try {
        renameReplacing(aside, kept);
        result.keptFile = kept;
    } catch (const core::Error&) {
        result.keptFile = aside;
    }
    return result;
}

} // namespace maintenance
