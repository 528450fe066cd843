#include "db/connection.h"

#include "core/errors.h"
#include "db/schema.h"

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

void Connection::openRaw(const QString& file, const QString& key, int flags) {
    close();
    sqlite3* h = nullptr;
    const QByteArray path = file.toUtf8();
    const int rc = sqlite3_open_v2(path.constData(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(h);
        throw core::Error(QStringLiteral("无法打开数据库文件 %1：%2").arg(file, msg));
    }
    const QByteArray k = key.toUtf8();
    sqlite3_key(h, k.constData(), static_cast<int>(k.size()));
    m_db = h;
    m_file = file;
    ++m_session;
    if (m_capture) traceStatements();
    try {
        // The page size must be set after every key, before the first read.
        exec(QStringLiteral("PRAGMA cipher_page_size = 4096;"));
        // Proves the key: a wrong key or a file that is no database fails here.
        exec(QStringLiteral("SELECT count(*) FROM sqlite_master;"));
    } catch (const core::Error& e) {
        sqlite3_close(m_db);
        m_db = nullptr;
        m_file.clear();
        throw core::Error(QStringLiteral("无法打开数据库文件 %1：%2").arg(file, e.message()));
    }
}

void Connection::open(const QString& file, const QString& key) {
    if (!QFileInfo::exists(file))
        throw core::Error(QStringLiteral("无法打开数据库文件 %1：文件不存在").arg(file));
    openRaw(file, key, SQLITE_OPEN_READWRITE);
    try {
        // Before the first write (journal mode, migrations): a file of no schema of ours
        // (an empty file, a foreign database) or of a newer one is refused untouched.
        try {
            schema::requireKnownVersion(*this);
        } catch (const core::Error& e) {
            throw core::Error(QStringLiteral("无法打开数据库文件 %1：%2").arg(file, e.message()));
        }
        applySettings();
        schema::migrate(*this);
        createTempScratchTables();
    } catch (...) {
        close();
        throw;
    }
}

void Connection::create(const QString& file, const QString& key) {
    if (QFileInfo::exists(file)) throw core::Error(QStringLiteral("数据库文件已存在：%1").arg(file));
    openRaw(file, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        applySettings();
        schema::create(*this);
        createTempScratchTables();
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
    if (!m_db) throw core::Error(QStringLiteral("数据库未打开"));
    char* err = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    ++m_statements;
    if (sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(m_db));
        sqlite3_free(err);
        throw core::Error(msg);
    }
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
            m_c.exec(QStringLiteral("COMMIT;"));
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
