#include "maintenance/livefile.h"

#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace maintenance {
namespace {

std::filesystem::path fsPath(const QString& s) { return std::filesystem::path(s.toStdU16String()); }

QString shown(const QString& file) { return QDir::toNativeSeparators(file); }

// Forces what was written to the file onto the disk.
bool syncFile(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite)) return false;
#ifdef Q_OS_WIN
    return _commit(f.handle()) == 0;
#else
    return ::fsync(f.handle()) == 0;
#endif
}

// A rename is only durable once the folder that lists it is on disk too.
void syncFolder(const QString& folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
#else
    const QByteArray path = QFile::encodeName(folder);
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}

QString logOf(const QString& live) { return live + QStringLiteral("-wal"); }
QString indexOf(const QString& live) { return live + QStringLiteral("-shm"); }

} // namespace

void copyFileToDisk(const QString& from, const QString& to) {
    if (QFileInfo::exists(to) && !QFile::remove(to))
        throw core::Error(QStringLiteral("无法删除旧文件 %1").arg(shown(to)));
    QFile source(from);
    if (!source.copy(to)) {
        const QString reason = source.errorString();
        QFile::remove(to);
        throw core::Error(QStringLiteral("无法把 %1 复制到 %2：%3").arg(shown(from), shown(to), reason));
    }
    // A copy the disk has not taken in full must not count as written.
    if (QFileInfo(to).size() != QFileInfo(from).size() || !syncFile(to)) {
        QFile::remove(to);
        throw core::Error(QStringLiteral("无法把 %1 完整地写入磁盘（磁盘可能已满）").arg(shown(to)));
    }
}

void renameReplacing(const QString& from, const QString& to) {
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec)
        throw core::Error(QStringLiteral("无法把 %1 改名为 %2：%3")
                              .arg(shown(from), shown(to), QString::fromLocal8Bit(ec.message().c_str())));
    syncFolder(QFileInfo(to).absolutePath());
}

QString asideFile(const QString& live) {
    const QFileInfo info(live);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("0.") + info.suffix());
}

void requireNoPendingLog(const QString& live) {
    const QFileInfo log(logOf(live));
    if (log.exists() && log.size() > 0)
        throw core::Error(QStringLiteral("数据库的日志文件 %1 中还有没有写回的数据，不能替换数据库文件。")
                              .arg(shown(log.filePath())));
    QFile::remove(logOf(live));
    QFile::remove(indexOf(live));
}

void swapIn(const QString& live, const QString& replacement) {
    const QString aside = asideFile(live);
    // An aside file left by an earlier interrupted replace is older than the live file.
    if (QFileInfo::exists(aside) && !QFile::remove(aside))
        throw core::Error(QStringLiteral("无法删除旧文件 %1").arg(shown(aside)));
    renameReplacing(live, aside);
    try {
        renameReplacing(replacement, live);
    } catch (...) {
        renameReplacing(aside, live);
        throw;
    }
}

void swapBack(const QString& live, const QString& replacement) {
    QFile::remove(logOf(live));
    QFile::remove(indexOf(live));
    renameReplacing(live, replacement);
    renameReplacing(asideFile(live), live);
}

bool recoverInterruptedSwap(const QString& live) {
    const QString aside = asideFile(live);
    if (QFileInfo::exists(live) || !QFileInfo::exists(aside)) return false;
    try {
        renameReplacing(aside, live);
    } catch (const core::Error&) {
        return false;
    }
    return true;
}

} // namespace maintenance
