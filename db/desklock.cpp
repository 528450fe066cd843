#include "db/desklock.h"

#include "core/errors.h"

#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace db {

QString DeskLock::lockFileOf(const QString& databaseFile) { return databaseFile + QStringLiteral(".lock"); }

bool DeskLock::acquire(const QString& databaseFile) {
    release();
    const QByteArray path = lockFileOf(databaseFile).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // No lock file can be made where the database lies: the folder is read-only or
        // gone. The open of the database says which, in its own words; without a lock
        // file no other copy can hold one either.
        if (errno == EACCES || errno == EROFS || errno == ENOENT) return true;
        throw core::Error(QStringLiteral("无法建立锁文件 %1").arg(lockFileOf(databaseFile)));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void DeskLock::release() {
    if (m_fd < 0) return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

bool DeskLock::inUse(const QString& databaseFile) {
    if (!QFileInfo::exists(lockFileOf(databaseFile))) return false;
    DeskLock probe;
    return !probe.acquire(databaseFile);
}

QString DeskLock::inUseMessage(const QString& databaseFile) {
    return QStringLiteral("数据库文件 %1 正由另一个已经运行的程序使用。\n同一个数据库文件同时只能由一个程序打开："
                          "请先退出另一个程序（或另一台电脑上的程序），再启动本程序。")
        .arg(databaseFile);
}

} // namespace db
