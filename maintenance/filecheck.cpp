#include "maintenance/filecheck.h"

#include "core/errors.h"
#include "db/connection.h"
#include "db/engineerror.h"
#include "db/schema.h"
#include "db/statement.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <sqlcipher/sqlite3.h>

namespace maintenance {
namespace {

// The engine reports at most this many problems; the first is what the operator sees.
constexpr int kMaxProblems = 20;

QString checkPragma(CheckDepth depth) {
    return depth == CheckDepth::Full ? QStringLiteral("PRAGMA integrity_check(%1)").arg(kMaxProblems)
                                     : QStringLiteral("PRAGMA quick_check(%1)").arg(kMaxProblems);
}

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

// A read-only handle on a file that is not to be touched: "immutable" tells the engine
// that nobody writes to it, so it takes no lock and creates no -wal or -shm beside it.
// A live file (`live`) is read as it is: through its write-ahead log, beside the
// program's own connection that keeps writing it.
class ReadOnlyFile {
public:
    ReadOnlyFile(const QString& file, const QString& key, bool live = false) {
        const QByteArray uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded() +
                               (live ? "?mode=ro" : "?immutable=1");
        const int rc = sqlite3_open_v2(uri.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
            return;
        }
        const QByteArray k = key.toUtf8();
        sqlite3_key(m_db, k.constData(), static_cast<int>(k.size()));
        // The page cache of the program's own connection: the full check's index pass is
        // more than twice as slow with the engine's small default.
        // The live file's quick check reads each tree once and needs no big cache: the
        // program keeps running beside it.
        m_open = exec("PRAGMA cipher_page_size = 4096;") && exec("SELECT count(*) FROM sqlite_master;") &&
                 exec(live ? "PRAGMA cache_size = -8192; PRAGMA temp_store = MEMORY;"
                           : "PRAGMA cache_size = -65536; PRAGMA temp_store = MEMORY;");
    }
    ~ReadOnlyFile() { sqlite3_close_v2(m_db); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool open() const { return m_open; }
    const QString& error() const { return m_error; }

    bool exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
        m_error = QString::fromUtf8(err ? err : sqlite3_errmsg(m_db));
        sqlite3_free(err);
        return false;
    }
    // Every row's first column as text; false (and error()) when the engine stopped.
    bool column(const QString& sql, QStringList& out, int col = 0) {
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, utf8.constData(), -1, &st, nullptr) != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
        if (rc != SQLITE_DONE) m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_open = false;
    QString m_error;
};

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

    ReadOnlyFile db(file, key);
    if (!db.open()) {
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

    QStringList version;
    if (!db.column(QStringLiteral("PRAGMA user_version"), version) || version.isEmpty())
        throw core::Error(QStringLiteral("文件已损坏：%1\n%2").arg(path, db.error()));
    const int v = version.front().toInt();
    if (v > db::schema::kVersion)
        throw core::Error(QStringLiteral("文件来自更新版本的程序（数据版本 %1，本程序的数据版本是 %2），本程序不能使用它：%3")
                              .arg(v)
                              .arg(db::schema::kVersion)
                              .arg(path));

    QStringList problems;
    if (!db.column(checkPragma(depth), problems))
        throw core::Error(QStringLiteral("文件已损坏，完整性检查没有通过：%1\n%2").arg(path, db.error()));
    if (problems != QStringList{QStringLiteral("ok")})
        throw core::Error(QStringLiteral("文件已损坏，完整性检查没有通过：%1\n%2").arg(path, problemText(problems)));

    QStringList names;
    if (!db.column(QStringLiteral("select name from sqlite_master where type='table'"), names))
        throw core::Error(QStringLiteral("文件已损坏：%1\n%2").arg(path, db.error()));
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
            QStringList columns;
            QStringList expected;
            for (const db::schema::Column& c : t.columns) expected << QString::fromUtf8(c.name);
            if (!db.column(QStringLiteral("PRAGMA table_info([%1])").arg(QString::fromUtf8(t.name)), columns, 1))
                throw core::Error(QStringLiteral("文件已损坏：%1\n%2").arg(path, db.error()));
            if (columns != expected)
                throw core::Error(QStringLiteral("文件中的数据表“%1”与本系统的不同，不是本系统的数据库：%2")
                                      .arg(QString::fromUtf8(t.name), path));
        }
    }
    return v;
}

QString integrityProblems(db::Connection& c, CheckDepth depth) {
    QStringList rows;
    try {
        db::Statement st(c, checkPragma(depth));
        while (st.next()) rows << st.value(0).toString();
    } catch (const core::Error& e) {
        return e.message();
    }
    if (rows == QStringList{QStringLiteral("ok")}) return {};
    return rows.isEmpty() ? QStringLiteral("完整性检查没有结果") : problemText(rows);
}

namespace {
std::mutex g_checksMutex;
std::condition_variable g_checksEnded;
int g_checksRunning = 0;

QString liveFileProblems(const QString& file, const QString& key) {
    ReadOnlyFile db(file, key, true);
    if (!db.open()) return db.error();
    QStringList rows;
    if (!db.column(checkPragma(CheckDepth::Quick), rows)) return db.error();
    if (rows == QStringList{QStringLiteral("ok")}) return {};
    return rows.isEmpty() ? QStringLiteral("完整性检查没有结果") : problemText(rows);
}
} // namespace

LiveFileCheck::LiveFileCheck(const QString& file, const QString& key, QObject* context,
                             std::function<void(const QString&)> done) {
    {
        const std::lock_guard<std::mutex> lock(g_checksMutex);
        ++g_checksRunning;
    }
    auto problems = std::make_shared<QString>();
    m_thread.reset(QThread::create([file, key, problems] {
        *problems = liveFileProblems(file, key);
        {
            const std::lock_guard<std::mutex> lock(g_checksMutex);
            --g_checksRunning;
        }
        g_checksEnded.notify_all();
    }));
    // Emitted in the check's thread: queued to the context, and dropped with it.
    QObject::connect(m_thread.get(), &QThread::finished, context, [problems, done = std::move(done)] { done(*problems); });
    m_thread->start();
}

LiveFileCheck::~LiveFileCheck() { wait(); }

void LiveFileCheck::wait() { m_thread->wait(); }

void waitForLiveFileChecks() {
    std::unique_lock<std::mutex> lock(g_checksMutex);
    g_checksEnded.wait(lock, [] { return g_checksRunning == 0; });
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
