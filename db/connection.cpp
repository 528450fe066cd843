#include "db/connection.h"

#include "core/errors.h"
#include "db/engineerror.h"
#include "db/faults.h"
#include "db/schema.h"

#include <QFile>
#include <cerrno>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

namespace db {

Connection::~Connection() {
    close();
    setStatementObserver(nullptr);
}

QString Connection::lastError() const {
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("数据库未打开");
}

EngineError Connection::failure(int code) const {
    const QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    // A full disk met while growing the shared-memory or journal file comes back as an
    // I/O error; the system's own error number tells it apart.
    if ((code & 0xff) == SQLITE_IOERR && m_db && sqlite3_system_errno(m_db) == ENOSPC) code = SQLITE_FULL;
    // A function that writes (the export of a compaction) reports a full disk as a plain
    // error carrying the engine's disk-full text.
    if ((code & 0xff) == SQLITE_ERROR && text == QString::fromUtf8(sqlite3_errstr(SQLITE_FULL))) code = SQLITE_FULL;
    return EngineError(code, text, engineMessage(code, text, m_file));
}

void Connection::injectedFailure(const QString& sql) const {
    if (m_faults->failsStatement(sql)) {
        const QString text = QString::fromUtf8(sqlite3_errstr(SQLITE_FULL));
        throw EngineError(SQLITE_FULL, text, engineMessage(SQLITE_FULL, text, m_file));
    }
}

namespace {
constexpr qint64 kPageSize = 4096;

// The open's failure in the operator's words: from the engine's code and the file itself.
[[noreturn]] void openFailed(const EngineError& e, const QString& file, const QString& keyOrigin) {
    throw EngineError(e.code(), e.engineText(), openMessage(e.code(), e.engineText(), file, keyOrigin));
}
} // namespace

void Connection::openRaw(const QString& file, const QString& key, int flags, const QString& keyOrigin) {
    close();
    sqlite3* h = nullptr;
    const QByteArray path = file.toUtf8();
    const int rc = sqlite3_open_v2(path.constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int code = h ? sqlite3_extended_errcode(h) : rc;
        sqlite3_close(h);
        openFailed(EngineError(code, msg, msg), file, keyOrigin);
    }
    // A file the operating system lets us read only: every later write would fail.
    if ((flags & SQLITE_OPEN_READWRITE) && sqlite3_db_readonly(h, "main") == 1) {
        sqlite3_close(h);
        openFailed(EngineError(SQLITE_READONLY, QString(), QString()), file, keyOrigin);
    }
    const QByteArray k = key.toUtf8();
    sqlite3_key(h, k.constData(), static_cast<int>(k.size()));
    m_db = h;
    m_file = file;
    ++m_session;
    if (m_capture) traceStatements();
    try {
        // The page size must be set after every key, before the first read.
        runSql(QStringLiteral("PRAGMA cipher_page_size = 4096;"));
        // Proves the key: a wrong key or a file that is no database fails here.
        runSql(QStringLiteral("SELECT count(*) FROM sqlite_master;"));
    } catch (const EngineError& e) {
        close();
        openFailed(e, file, keyOrigin);
    }
}

void Connection::open(const QString& file, const QString& key, const QString& keyOrigin, bool copyOlder) {
    if (!QFileInfo::exists(file)) throw core::Error(QStringLiteral("找不到数据库文件：%1").arg(file));
    // Every file is whole pages long: anything else was cut short (a copy broken off)
    // and is refused before the engine meets the missing pages halfway through an action.
    if (QFileInfo(file).size() % kPageSize != 0)
        throw EngineError(SQLITE_NOTADB, QString(), notADatabaseMessage(file, QString(), keyOrigin));
    openRaw(file, key, SQLITE_OPEN_READWRITE, keyOrigin);
    try {
        // Before the first write (journal mode, migrations): a file of no schema of ours
        // (an empty file, a foreign database) or of a newer one is refused untouched.
        try {
            schema::requireKnownVersion(*this);
        } catch (const EngineError&) {
            throw;
        } catch (const core::Error& e) {
            throw core::Error(QStringLiteral("无法打开数据库文件 %1：%2").arg(file, e.message()));
        }
        applySettings();
        schema::migrate(*this, copyOlder ? key : QString());
        createTempScratchTables();
    } catch (const EngineError& e) {
        close();
        openFailed(e, file, keyOrigin);
    } catch (...) {
        close();
        throw;
    }
}

void Connection::openReadOnly(const QString& file, const QString& key, const QString& keyOrigin) {
    if (!QFileInfo::exists(file)) throw core::Error(QStringLiteral("找不到数据库文件：%1").arg(file));
    if (QFileInfo(file).size() % kPageSize != 0)
        throw EngineError(SQLITE_NOTADB, QString(), notADatabaseMessage(file, QString(), keyOrigin));
    openRaw(file, key, SQLITE_OPEN_READONLY, keyOrigin);
}

void Connection::create(const QString& file, const QString& key) {
    if (QFileInfo::exists(file)) throw core::Error(QStringLiteral("数据库文件已存在：%1").arg(file));
    openRaw(file, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, QString());
    try {
        applySettings();
        schema::create(*this);
        createTempScratchTables();
    } catch (const EngineError& e) {
        close();
        // Nothing half-made stays behind a failed creation.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(file + QLatin1String(suffix));
        openFailed(e, file, QString());
    } catch (...) {
        close();
        throw;
    }
}

void Connection::applySettings() {
    exec(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
                        "PRAGMA temp_store = MEMORY; PRAGMA cache_size = -65536;"));
}

void Connection::createTempScratchTables() {
    // The scratch tables live in the file too, but every connection shadows them with
    // TEMP tables of the same shape, so filling them at a card swipe writes nothing to disk.
    exec(schema::tempScratchTablesSql());
}

void Connection::close() {
    if (!m_db) return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_file.clear();
    m_txDepth = 0;
}

void Connection::exec(const QString& sql) {
    if (!m_db) throw core::Error(QStringLiteral("数据库没有打开，请退出本程序后重新启动。"));
    beforeStatement(sql);
    runSql(sql);
}

void Connection::runSql(const QString& sql) {
    if (!m_db) throw core::Error(QStringLiteral("数据库没有打开，请退出本程序后重新启动。"));
    const QByteArray utf8 = sql.toUtf8();
    ++m_statements;
    if (sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw failure(sqlite3_extended_errcode(m_db));
}

long long Connection::lastInsertRowId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

int Connection::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

void Connection::checkpoint() {
    if (m_db) exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
}

Transaction::Transaction(Connection& c) : m_c(c), m_session(c.m_session) {
    if (m_c.m_txDepth == 0) m_c.exec(QStringLiteral("BEGIN IMMEDIATE;"));
    ++m_c.m_txDepth;
}

void Transaction::commit() {
    if (m_done) return;
    m_done = true;
    // Closing the connection ended the transaction: the engine rolled the action back.
    if (stale()) throw core::Error(QStringLiteral("数据库连接已关闭，本次操作没有保存。"));
    if (--m_c.m_txDepth == 0) {
        try {
            if (m_c.m_faults && m_c.m_faults->failsCommit()) {
                const QString text = QString::fromUtf8(sqlite3_errstr(SQLITE_FULL));
                throw EngineError(SQLITE_FULL, text, engineMessage(SQLITE_FULL, text, m_c.m_file));
            }
            m_c.runSql(QStringLiteral("COMMIT;"));
            if (m_c.m_faults) m_c.m_faults->committed();
        } catch (...) {
            if (m_c.isOpen()) sqlite3_exec(m_c.handle(), "ROLLBACK;", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

Transaction::~Transaction() {
    if (m_done || stale()) return;
    // An inner guard left by an exception lets the outermost one roll back.
    if (--m_c.m_txDepth == 0 && m_c.isOpen())
        sqlite3_exec(m_c.handle(), "ROLLBACK;", nullptr, nullptr, nullptr);
}

} // namespace db
