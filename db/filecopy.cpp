#include "db/filecopy.h"

#include "core/errors.h"
#include "db/connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace db {
namespace {

void removeWithJournal(const QString& file) {
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

// The copy's failure in the operator's words; the engine's text follows for support.
QString copyFailure(int code, int systemErrno, const QString& engineText, const QString& target) {
    const QString shown = QDir::toNativeSeparators(target);
    QString message;
    if ((code & 0xff) == SQLITE_FULL || systemErrno == ENOSPC)
        message = QStringLiteral("磁盘已满，无法写入 %1。\n请在该磁盘上腾出空间，或换一个位置后再试。").arg(shown);
    else if ((code & 0xff) == SQLITE_CANTOPEN || (code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_PERM ||
             systemErrno == EACCES || systemErrno == EPERM || systemErrno == EROFS)
        message = QStringLiteral("无法写入 %1：当前用户不能在该文件夹中建立文件，或者文件是只读的。").arg(shown);
    else if ((code & 0xff) == SQLITE_IOERR)
        message = QStringLiteral("写入 %1 时出错，请检查磁盘是否还在、是否有坏道。").arg(shown);
    else
        message = QStringLiteral("无法写入 %1。").arg(shown);
    return engineText.isEmpty() ? message : message + QStringLiteral("\n（数据库引擎：%1）").arg(engineText);
}

// The engine's commit syncs the copy already; this also covers a file system that
// delays the size change.
bool syncToDisk(const QString& file) {
    const QByteArray path = QFile::encodeName(file);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

void copyDatabase(Connection& source, const QString& target, const QString& key) {
    if (!source.isOpen()) throw core::Error(QStringLiteral("数据库未打开"));
    if (source.transactionDepth() > 0) throw core::Error(QStringLiteral("还有操作没有完成，请稍后再试。"));
    removeWithJournal(target);
    if (QFileInfo::exists(target))
        throw core::Error(QStringLiteral("无法删除旧文件 %1").arg(QDir::toNativeSeparators(target)));

    sqlite3* copy = nullptr;
    const auto fail = [&](int code) {
        const QString text = copy ? QString::fromUtf8(sqlite3_errmsg(copy)) : QString::fromUtf8(sqlite3_errstr(code));
        const int systemErrno = copy ? sqlite3_system_errno(copy) : 0;
        sqlite3_close_v2(copy);
        removeWithJournal(target);
        throw core::Error(copyFailure(code, systemErrno, text, target));
    };
    const QByteArray path = target.toUtf8();
    if (const int rc = sqlite3_open_v2(path.constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        rc != SQLITE_OK)
        fail(copy ? sqlite3_extended_errcode(copy) : rc);
    const QByteArray k = key.toUtf8();
    sqlite3_key(copy, k.constData(), static_cast<int>(k.size()));
    // The page size of every file of the program, set after the key as on every open.
    if (sqlite3_exec(copy, "PRAGMA cipher_page_size = 4096;", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sqlite3_extended_errcode(copy));
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source.handle(), "main");
    if (!backup) fail(sqlite3_extended_errcode(copy));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) fail(stepped == SQLITE_OK ? finished : stepped);
    if (finished != SQLITE_OK) fail(finished);
    if (const int rc = sqlite3_close(copy); rc != SQLITE_OK) fail(rc);
    copy = nullptr;
    if (!syncToDisk(target)) fail(SQLITE_IOERR);
}

} // namespace db
