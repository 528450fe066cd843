/*
 * Moves the database file about by copies and renames so that a replacement can be undone. With
 * the connection closed, requireNoPendingLog comes first, then swapIn; swapBack reverses the swap
 * if the new file will not open. The progress of a swap is recorded only on disk: an aside file
 * with no live file means it stopped halfway, which recoverInterruptedSwap detects and
 * reopenAfterFailure repairs before opening. Renames all pass through renameReplacing, so they
 * share one error type and one test hook.
 */
#include "maintenance/livefile.h"

#include "core/errors.h"
#include "core/paths.h"
#include "db/connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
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

// Returns a reference to the one static hook, so setRenameFault assigns through it; an empty hook
// tests false and renames go ahead.
std::function<bool(const QString&, const QString&)>& renameFault() {
    static std::function<bool(const QString&, const QString&)> hook;
    return hook;
}

// Forces what was written to the file onto the disk (a file open for reading can be synced
// too: a copy that is read-only for its user is no full disk).
bool syncFile(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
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
    // The rename has already happened by now, so a folder that cannot be opened is not reported as
    // a failure.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}

QString logOf(const QString& live) { return live + QStringLiteral("-wal"); }
QString indexOf(const QString& live) { return live + QStringLiteral("-shm"); }

} // namespace

void copyFileToDisk(const QString& from, const QString& to) {
    // QFile::copy refuses to overwrite, so a stale target has to go first.
    if (QFileInfo::exists(to) && !QFile::remove(to))
        throw core::Error(QStringLiteral("无法删除旧文件 %1").arg(shown(to)));
    const qint64 size = QFileInfo(from).size();
    const auto diskFull = [&] {
        const QStorageInfo disk(QFileInfo(to).absolutePath());
        return disk.isValid() && disk.bytesAvailable() < size;
    };
    QFile source(from);
    if (!source.copy(to)) {
        const QString reason = source.errorString();
        // Removed before diskFull measures, so space held by a partial copy counts as free: a 100
        // MB source with 60 MB then available is reported as a full disk.
        QFile::remove(to);
        if (diskFull())
            throw core::Error(QStringLiteral("磁盘已满，无法把 %1 复制到 %2。\n请在该磁盘上腾出空间后再试。").arg(shown(from), shown(to)));
        throw core::Error(QStringLiteral("无法把 %1 复制到 %2：%3").arg(shown(from), shown(to), reason));
    }
    // A copy the disk has not taken in full must not count as written.
    if (QFileInfo(to).size() != size || !syncFile(to)) {
        const bool full = diskFull();
        QFile::remove(to);
        throw core::Error(full ? QStringLiteral("磁盘已满，无法把 %1 完整地写入磁盘。").arg(shown(to))
                               : QStringLiteral("无法把 %1 完整地写入磁盘，请检查磁盘是否还在、是否有坏道。").arg(shown(to)));
    }
}

void renameReplacing(const QString& from, const QString& to) {
    std::error_code ec;
    if (renameFault() && !renameFault()(from, to))
        ec = std::make_error_code(std::errc::io_error);
    else
        std::filesystem::rename(fsPath(from), fsPath(to), ec);
    // Real and injected failures both arrive here as an error code and leave as core::Error, the
    // type the callers catch.
    if (ec)
        throw core::Error(QStringLiteral("无法把 %1 改名为 %2：%3")
                              .arg(shown(from), shown(to), QString::fromLocal8Bit(ec.message().c_str())));
    syncFolder(QFileInfo(to).absolutePath());
}

// Only the last suffix is split off: a.b.cld becomes a.b0.cld, in the same folder.
QString asideFile(const QString& live) {
    const QFileInfo info(live);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("0.") + info.suffix());
}

void requireNoPendingLog(const QString& live) {
    const QFileInfo log(logOf(live));
    if (log.exists() && log.size() > 0)
        throw core::Error(QStringLiteral("数据库的日志文件 %1 中还有没有写回的数据，不能替换数据库文件。")
                              .arg(shown(log.filePath())));
    // SQLite finds these files by name, so leftovers would be paired with whichever file next
    // takes the live name.
    QFile::remove(logOf(live));
    QFile::remove(indexOf(live));
}

QString keptFileFor(const QString& live, const QDateTime& when) {
    const QDir dir = QFileInfo(live).dir();
    const QString stamp = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = dir.filePath(QStringLiteral("qmx-恢复前-%1.clb").arg(stamp));
    // renameReplacing would overwrite a kept file of the same second, so numbering goes on from -2
    // until a name is free.
    for (int n = 2; QFileInfo::exists(kept); ++n) kept = dir.filePath(QStringLiteral("qmx-恢复前-%1-%2.clb").arg(stamp).arg(n));
    return kept;
}

QString keepAsideFile(const QString& live) {
    const QString aside = asideFile(live);
    const QFileInfo info(aside);
    if (!info.isFile()) return {};
    const QString kept = keptFileFor(live, info.lastModified());
    renameReplacing(aside, kept);
    return kept;
}

QString shownKeptFile(const QString& kept) {
    const QString home = QDir::cleanPath(core::programFolder());
    // The added slash keeps a sibling folder from matching: with home /app, /app/data/x.clb is
    // shown as data/x.clb, while /app2/x.clb stays whole.
    const QString path = QDir::cleanPath(kept);
    return QDir::toNativeSeparators(path.startsWith(home + QLatin1Char('/')) ? path.mid(home.size() + 1) : path);
}

void swapIn(const QString& live, const QString& replacement) {
    // An aside file left by an earlier interrupted replace is a previous live file: kept.
    keepAsideFile(live);
    // Replaces whatever has the aside name, hence the keepAsideFile call before it.
    renameReplacing(live, asideFile(live));
    try {
        renameReplacing(replacement, live);
    } catch (...) {
        // If this rename throws too, its error replaces the first one and the live name stays
        // empty, the state recoverInterruptedSwap looks for.
        renameReplacing(asideFile(live), live);
        throw;
    }
}

void swapBack(const QString& live, const QString& replacement) {
    QFile::remove(logOf(live));
    QFile::remove(indexOf(live));
    // Must precede the next rename, which would otherwise overwrite the new file instead of
    // handing it back under its own name.
    renameReplacing(live, replacement);
    renameReplacing(asideFile(live), live);
}

bool recoverInterruptedSwap(const QString& live) {
    const QString aside = asideFile(live);
    // An existing live file is never replaced here, even when an aside file lies beside it.
    if (QFileInfo::exists(live) || !QFileInfo::exists(aside)) return false;
    try {
        renameReplacing(aside, live);
    } catch (const core::Error&) {
        return false;
    }
    return true;
}

// Returns the text for the caller to throw; a core::Error from the reopening is added to it rather
// than passed on.
QString reopenAfterFailure(db::Connection& c, const QString& live, const QString& key, const QString& message) {
    recoverInterruptedSwap(live);
    try {
        c.open(live, key);
    } catch (const core::Error& e) {
        return message + QStringLiteral("\n\n数据库现在没有打开（%1）。请退出本程序后重新启动，启动时会把数据库文件放回原处。")
                             .arg(e.message());
    }
    return message;
}

void setRenameFault(std::function<bool(const QString& from, const QString& to)> allow) {
    renameFault() = std::move(allow);
}

} // namespace maintenance
