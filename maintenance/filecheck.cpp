#include "maintenance/filecheck.h"

#include "core/errors.h"
#include "db/connection.h"
#include "db/engineerror.h"
#include "db/fileengine.h"
#include "db/schema.h"
#include "db/statement.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace maintenance {
namespace {

// The engine reports at most this many problems; the first is what the operator sees.
constexpr int kMaxProblems = 20;

// What the first bytes of a file that will not open say about it.
enum class Kind { Empty, Text, PlainDatabase, PartialPages, Other };

Kind kindOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return Kind::Other;
    const qint64 size = f.size();
    if (size == 0) return Kind::Empty;
    const QByteArray head = f.read(512);
    if (head.startsWith(QByteArray("SQLite format 3", 16))) return Kind::PlainDatabase;
    // Encrypted pages look like noise, and 512 bytes of noise are practically never valid UTF-8.
    if (!head.contains('\0')) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8.decode(head.left(head.size() - 4)); // a character cut at the end is fine
        if (!utf8.hasError() && !decoded.isEmpty()) return Kind::Text;
    }
    // The file is written in whole pages of 1024 bytes or a multiple.
    if (size % 1024 != 0) return Kind::PartialPages;
    return Kind::Other;
}

QString shownPath(const QString& file) { return QDir::toNativeSeparators(file); }

// The engine's answer, or the operator's message (form: %1 the file, %2 the engine's
// own text).
template <class F>
auto orFailed(F&& ask, const QString& form, const QString& path) {
    try {
        return ask();
    } catch (const db::EngineError& e) {
        throw core::Error(form.arg(path, e.engineText()));
    }
}

QString problemText(const QStringList& rows) { return db::integrityFailureText(rows); }

} // namespace

int checkDatabaseFile(const QString& file, const QString& key, CheckDepth depth, const QString& shownAs) {
    const QFileInfo info(file);
    const QString path = shownPath(shownAs.isEmpty() ? file : shownAs);
    if (!info.exists()) throw core::Error(QStringLiteral("文件不存在：%1").arg(path));
    if (info.isDir()) throw core::Error(QStringLiteral("“%1”是文件夹，不是数据库备份文件。").arg(path));
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw core::Error(QStringLiteral("无法读取文件 %1：%2").arg(path, f.errorString()));
    }

    // An empty file would open as an empty database; a copy cut short ends inside a page
    // (the file is always written in whole pages).
    const Kind kind = kindOf(file);
    if (kind == Kind::Empty) throw core::Error(QStringLiteral("文件是空的，不是数据库备份：%1").arg(path));
    if (kind == Kind::PartialPages)
        throw core::Error(QStringLiteral("文件不完整，可能是没有复制完的备份：%1").arg(path));

    // A read-only look: the engine takes no lock and makes no -wal or -shm beside the file.
    db::FileEngine db;
    bool opened = true;
    try {
        db.open(file, key, db::FileEngine::Mode::Snapshot);
    } catch (const db::EngineError&) {
        opened = false;
    }
    if (!opened) {
        switch (kind) {
        case Kind::Empty: throw core::Error(QStringLiteral("文件是空的，不是数据库备份：%1").arg(path));
        case Kind::Text: throw core::Error(QStringLiteral("这是一个文本文件，不是数据库备份：%1").arg(path));
        case Kind::PlainDatabase:
            throw core::Error(QStringLiteral("这是一个没有加密的数据库文件，不是本系统的数据：%1").arg(path));
        case Kind::PartialPages:
            throw core::Error(QStringLiteral("文件不完整，可能是没有复制完的备份：%1").arg(path));
        case Kind::Other: break;
        }
        throw core::Error(QStringLiteral("无法打开 %1：它不是本系统的数据库文件，或者是用另一个数据库密码加密的，或者已损坏。")
                              .arg(path));
    }

    const QString damaged = QStringLiteral("文件已损坏：%1\n%2");
    const int v = orFailed([&] { return db.schemaVersion(); }, damaged, path);
    if (v > db::schema::kVersion)
        throw core::Error(QStringLiteral("文件来自更新版本的程序（数据版本 %1，本程序的数据版本是 %2），本程序不能使用它：%3")
                              .arg(v)
                              .arg(db::schema::kVersion)
                              .arg(path));

    const QStringList problems =
        orFailed([&] { return db.integrityCheck(depth == CheckDepth::Full, kMaxProblems); },
                 QStringLiteral("文件已损坏，完整性检查没有通过：%1\n%2"), path);
    if (problems != QStringList{QStringLiteral("ok")})
        throw core::Error(QStringLiteral("文件已损坏，完整性检查没有通过：%1\n%2").arg(path, problemText(problems)));

    const QStringList names = orFailed([&] { return db.tableNames(); }, damaged, path);
    QStringList missing;
    for (const QString& t : db::schema::tableNamesAt(v))
        if (!names.contains(t)) missing << t;
    if (v < 1 || !missing.isEmpty())
        throw core::Error(QStringLiteral("文件中没有本系统的数据表%1，不是本系统的数据库：%2")
                              .arg(missing.isEmpty() ? QString() : QStringLiteral("（缺少 %1）").arg(missing.mid(0, 3).join(QStringLiteral("、"))),
                                   path));
    // A file of this very version has every column too (an older one is moved forward
    // when it is opened).
    if (v == db::schema::kVersion) {
        for (const db::schema::Table& t : db::schema::tables()) {
            QStringList expected;
            for (const db::schema::Column& c : t.columns) expected << QString::fromUtf8(c.name);
            const QStringList columns = orFailed([&] { return db.columnNames(QString::fromUtf8(t.name)); }, damaged, path);
            if (columns != expected)
                throw core::Error(QStringLiteral("文件中的数据表“%1”与本系统的不同，不是本系统的数据库：%2")
                                      .arg(QString::fromUtf8(t.name), path));
        }
    }
    return v;
}

QString integrityProblems(db::Connection& c, CheckDepth depth) {
    // A database server checks itself.
    db::FileEngine* file = c.fileEngine();
    if (!file) return {};
    QStringList rows;
    try {
        rows = file->integrityCheck(depth == CheckDepth::Full, kMaxProblems);
    } catch (const core::Error& e) {
        return e.message();
    }
    if (rows == QStringList{QStringLiteral("ok")}) return {};
    return rows.isEmpty() ? QStringLiteral("完整性检查没有结果") : problemText(rows);
}

QStringList newestBackups(const QStringList& folders, int limit) {
    QFileInfoList all;
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.clb")}, QDir::Files))
            if (!all.contains(f)) all << f;
    }
    std::sort(all.begin(), all.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    QStringList out;
    for (const QFileInfo& f : all.mid(0, limit)) out << f.absoluteFilePath();
    return out;
}

QString damagedDatabaseNotice(const QString& problems, const QStringList& backups) {
    QString text = QStringLiteral("数据库文件已损坏，完整性检查没有通过：\n%1\n\n"
                                  "请尽快用“系统维护”中的“数据恢复”恢复最近一次完好的备份。"
                                  "在数据恢复以前，退出系统时不会用损坏的数据覆盖已有的备份。")
                       .arg(problems);
    if (backups.isEmpty()) return text + QStringLiteral("\n\n没有找到备份文件（*.clb）。");
    text += QStringLiteral("\n\n最近的备份文件：");
    for (const QString& b : backups)
        text += QStringLiteral("\n%1（%2）")
                    .arg(QDir::toNativeSeparators(b),
                         QFileInfo(b).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    return text;
}

} // namespace maintenance
