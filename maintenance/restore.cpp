#include "maintenance/restore.h"

#include "core/errors.h"
#include "db/datamodule.h"
#include "db/fileengine.h"
#include "db/schema.h"
#include "maintenance/backup.h"
#include "maintenance/filecheck.h"
#include "maintenance/livefile.h"
#include "ops/actionlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace maintenance {
namespace {

// A copy of a backup of an earlier version (`version`) is moved forward as start-up moves
// the live file, before anything is replaced; its new tables are then proven too.
void moveForward(const QString& staged, int version, const QString& key, const QString& shownAs) {
    if (version >= db::schema::kVersion) return;
    {
        db::Connection c;
        c.open(staged, key, QString(), false);
    }
    checkDatabaseFile(staged, key, CheckDepth::Quick, shownAs);
}

// The same file under any name (a link, another path to it).
bool sameFile(const QString& a, const QString& b) {
    std::error_code ec;
    return std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()),
                                       std::filesystem::path(b.toStdU16String()), ec);
}

} // namespace

QString restoredMessage(const RestoreResult& r) {
    QString text = QStringLiteral("恭喜，您已经恢复数据成功！\n原有的数据保存在 %1。").arg(shownKeptFile(r.keptFile));
    if (!r.keepProblem.isEmpty())
        text += QStringLiteral("\n（没能改成带日期的文件名：%1。下次启动时会再改名。）").arg(r.keepProblem);
    return text;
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
    db::requireFileEngine(c, QStringLiteral("数据恢复"));
    if (info.canonicalFilePath() == QFileInfo(live).canonicalFilePath() || sameFile(file, live))
        throw core::Error(QStringLiteral("所选文件就是正在使用的数据库文件，不能用它恢复。"));
    if (c.transactionDepth() > 0) throw core::Error(QStringLiteral("还有操作没有完成，请稍后再试。"));

    // The copy beside the live file is what gets checked and then renamed into place: the
    // bytes proven are the bytes that go live, and the chosen file is only ever read.
    const QString staged = live + QStringLiteral(".restore");
    try {
        copyFileToDisk(file, staged);
        moveForward(staged, checkDatabaseFile(staged, key, CheckDepth::Full, file), key, file);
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
    dm.closeAll();
    c.close();
    if (reopened) *reopened = true;
    try {
        requireNoPendingLog(live);
        swapIn(live, staged);
    } catch (const core::Error& e) {
        QFile::remove(staged);
        throw core::Error(reopenAfterFailure(c, live, key, QStringLiteral("不能恢复，原有数据没有改动。\n%1").arg(e.message())));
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
        throw core::Error(reopenAfterFailure(c, live, key,
                                             (opened ? QStringLiteral("不能恢复，原有数据没有改动。\n%1%2")
                                                     : QStringLiteral("恢复的数据库打不开，已换回原有数据。\n%1%2"))
                                                 .arg(e.message(), undo)));
    }

    // The previous live file stays beside the restored one under a name that tells when.
    const QString aside = asideFile(live);
    const QString kept = keptFileFor(live, now);
    try {
        renameReplacing(aside, kept);
        result.keptFile = kept;
    } catch (const core::Error& e) {
        // It is never deleted as qmx0.cld either: the next start or replace renames it.
        result.keptFile = aside;
        result.keepProblem = e.message();
    }
    return result;
}

} // namespace maintenance
