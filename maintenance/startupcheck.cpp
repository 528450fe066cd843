/*
 * Puts the files around the live database in order at start-up and checks the clock.
 * repairBeforeOpen works on files alone and has to run before the connection opens;
 * removeLeftovers belongs after the opening, and clockBehindNotice needs the open connection for
 * its query. Deletions go through removeFile, which gathers the paths in one list for the caller.
 * Both kinds of dated copies are reduced to pairs of day and path and then thinned by expire.
 */
#include "maintenance/startupcheck.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "maintenance/compaction.h"
#include "maintenance/exitbackup.h"
#include "maintenance/livefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace maintenance {
namespace {

// With `today` at 20 March the limit is 5 March: a copy from the 4th goes, one from the 5th stays.
constexpr int kKeptDays = 15;

const char* const kNewestAction = "select max([时间]) from [操作日志]";

// False covers a missing file as well as one that could not be deleted, so the list holds real
// deletions and a failure does not stop the clean-up.
bool removeFile(const QString& file, QStringList& removed) {
    if (!QFileInfo::exists(file) || !QFile::remove(file)) return false;
    removed << file;
    return true;
}

// Of one kind of kept copy: each made before the limit goes, the newest always stays.
void expire(QList<QPair<QDate, QString>> copies, const QDate& today, QStringList& removed) {
    // Pairs sort by day and then by path, so the last one is the newest; it leaves the list before
    // the loop and survives at whatever age.
    std::sort(copies.begin(), copies.end());
    if (!copies.isEmpty()) copies.removeLast();
    for (const auto& [made, file] : copies)
        if (made < today.addDays(-kKeptDays)) removeFile(file, removed);
}

} // namespace

QString repairBeforeOpen(const QString& live) {
    // Has to come first: if the aside file is the only one left, it must go back as the live file
    // before the next step could rename it.
    recoverInterruptedSwap(live);
    try {
        return keepAsideFile(live);
    } catch (const core::Error&) {
        return {}; // left as qmx0.cld, which nothing deletes: the next replace keeps it
    }
}

QString keptAtStartNotice(const QString& kept) {
    return QStringLiteral("上次的数据恢复或数据压缩没有做完，程序就停止了。\n"
                          "换下的原有数据库文件已改名保存为 %1。\n"
                          "现在使用的是换上的数据库文件；如需换回原有数据，请用“数据恢复”选择该文件。")
        .arg(shownKeptFile(kept));
}

QStringList removeLeftovers(const QString& live, const QStringList& backupFolders, const QDate& today) {
    QStringList removed;
    const QFileInfo info(live);
    const QDir data = info.dir();
    for (const QString& temporary : {compactFileFor(live), live + QStringLiteral(".restore"), live + QStringLiteral(".rekey")})
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) removeFile(temporary + QLatin1String(suffix), removed);
    for (const QString& folder : backupFolders) {
        // An empty path would make QDir search the current directory.
        if (folder.isEmpty()) continue;
        const QDir dir(folder);
        for (const QString& part : dir.entryList({QStringLiteral("qmx*.clb.part")}, QDir::Files))
            removeFile(dir.filePath(part), removed);
    }

    // The previous live files a restore kept, by the moment in their name.
    static const QRegularExpression keptName(QStringLiteral("^qmx-恢复前-(\\d{8})-\\d{6}(-\\d+)?\\.clb$"));
    QList<QPair<QDate, QString>> kept;
    for (const QString& name : data.entryList({QStringLiteral("qmx-恢复前-*.clb")}, QDir::Files)) {
        const QRegularExpressionMatch m = keptName.match(name);
        const QDate made = QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd"));
        // The wildcard above admits more names than the pattern does, and eight digits need not be
        // a date (20241341 has no month 13); such files are left alone.
        if (m.hasMatch() && made.isValid()) kept << qMakePair(made, data.filePath(name));
    }
    expire(kept, today, removed);
    // The copies kept before an upgrade, by the day they were made.
    QList<QPair<QDate, QString>> upgrades;
    for (const QFileInfo& f : data.entryInfoList({info.fileName() + QStringLiteral(".v*.bak")}, QDir::Files))
        upgrades << qMakePair(creationDateUtc(f), f.absoluteFilePath());
    expire(upgrades, today, removed);
    return removed;
}

QString clockBehindNotice(db::DataModule& dm, const QDateTime& now) {
    const QString newest = db::scalar(dm.mainADOC, QString::fromUtf8(kNewestAction)).toString();
    const QDateTime last = core::parseDateTime(newest);
    // max over an empty log is null; without a valid time there is no warning, nor for an action
    // at exactly `now`.
    if (!last.isValid() || last <= now) return {};
    return QStringLiteral("电脑的日期或时间可能不对：操作日志中最近一次操作的时间是 %1，比现在的时间 %2 还晚。\n"
                          "请先核对电脑的日期和时间，再继续使用本系统。")
        .arg(core::dateTimeText(last), core::dateTimeText(now));
}

} // namespace maintenance
