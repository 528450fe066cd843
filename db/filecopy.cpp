/*
 * Replaces the target with a copy written by the source's engine, refusing a closed or busy source
 * first and clearing the target again when the copy fails.
 */
#include "db/filecopy.h"

#include "core/errors.h"
#include "db/connection.h"
#include "db/fileengine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace db {
namespace {

void removeWithJournal(const QString& file) {
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

} // namespace

void copyDatabase(Connection& source, const QString& target, const QString& key) {
    if (!source.isOpen()) throw core::Error(QStringLiteral("数据库未打开"));
    if (source.transactionDepth() > 0) throw core::Error(QStringLiteral("还有操作没有完成，请稍后再试。"));
    FileEngine& file = requireFileEngine(source, QStringLiteral("数据备份"));
    removeWithJournal(target);
    // The results of the removals are not looked at, so this test catches a file that would not
    // go.
    if (QFileInfo::exists(target))
        throw core::Error(QStringLiteral("无法删除旧文件 %1").arg(QDir::toNativeSeparators(target)));
    try {
        file.copyTo(target, key);
    } catch (...) {
        removeWithJournal(target);
        throw;
    }
}

} // namespace db
