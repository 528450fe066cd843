#include "db/connection.h"

#include "core/errors.h"
#include "db/engine.h"
#include "db/engineerror.h"
#include "db/faults.h"
#include "db/fileengine.h"
#include "db/schema.h"

#include <QFile>
#include <QFileInfo>

namespace db {
namespace {

// The open's failure in the operator's words: from the engine's kind and the file itself.
[[noreturn]] void openFailed(const EngineError& e, const QString& file, const QString& keyOrigin) {
    throw EngineError(e.kind(), e.engineText(), openMessage(e.kind(), e.engineText(), file, keyOrigin));
}

// Texts the program makes on the fly (one per table, per filter) would fill the cache
// without end; past this many it starts again.
constexpr qsizetype kMostTranslations = 4096;

} // namespace

Connection::Connection() : m_dialect(&fileDialect()) {}

Connection::~Connection() {
    close();
    setStatementObserver(nullptr);
}

FileEngine* Connection::fileEngine() const { return m_engine ? m_engine->fileEngine() : nullptr; }

EngineError Connection::injectedDiskFull() const {
    const QString text = m_engine ? m_engine->failureText(Failure::DiskFull) : QString();
    return EngineError(Failure::DiskFull, text, engineMessage(Failure::DiskFull, text, m_file));
}

void Connection::injectedFailure(const QString& sql) const {
    if (m_faults->failsStatement(sql)) throw injectedDiskFull();
}

const Translation& Connection::translated(const QString& sql) {
    auto it = m_translations.constFind(sql);
    if (it != m_translations.constEnd()) return *it;
    if (m_translations.size() >= kMostTranslations) m_translations.clear();
    return *m_translations.insert(sql, m_dialect->translate(sql));
}

void Connection::attach(std::unique_ptr<Engine> engine) {
    m_engine = std::move(engine);
    m_dialect = &m_engine->dialect();
    m_file = m_engine->location();
    m_translations.clear();
    ++m_session;
    if (m_capture) traceStatements();
}

void Connection::open(const QString& file, const QString& key, const QString& keyOrigin, bool copyOlder) {
    close();
    if (!QFileInfo::exists(file)) throw core::Error(QStringLiteral("找不到数据库文件：%1").arg(file));
    auto engine = std::make_unique<FileEngine>();
    if (m_capture) engine->setTrace(captureTrace());
    try {
        engine->open(file, key, FileEngine::Mode::Existing);
    } catch (const EngineError& e) {
        openFailed(e, file, keyOrigin);
    }
    open(std::move(engine), keyOrigin, copyOlder ? key : QString());
}

void Connection::openReadOnly(const QString& file, const QString& key, const QString& keyOrigin) {
    close();
    if (!QFileInfo::exists(file)) throw core::Error(QStringLiteral("找不到数据库文件：%1").arg(file));
    auto engine = std::make_unique<FileEngine>();
    if (m_capture) engine->setTrace(captureTrace());
    try {
        engine->open(file, key, FileEngine::Mode::ReadOnly);
    } catch (const EngineError& e) {
        openFailed(e, file, keyOrigin);
    }
    attach(std::move(engine));
}

void Connection::open(std::unique_ptr<Engine> engine, const QString& keyOrigin, const QString& key) {
    close();
    attach(std::move(engine));
    const QString where = m_file;
    try {
        // Before the first write (the engine's settings, migrations): a database of no
        // schema of ours (an empty file, a foreign database) or of a newer one is refused
        // untouched.
        try {
            schema::requireKnownVersion(*this);
        } catch (const EngineError&) {
            throw;
        } catch (const core::Error& e) {
            throw core::Error(QStringLiteral("无法打开数据库文件 %1：%2").arg(where, e.message()));
        }
        m_engine->settle();
        schema::migrate(*this, key);
        createTempScratchTables();
    } catch (const EngineError& e) {
        const bool file = fileEngine() != nullptr;
        close();
        // A server's failures come in the operator's words from its engine already.
        if (!file) throw;
        openFailed(e, where, keyOrigin);
    } catch (...) {
        close();
        throw;
    }
}

void Connection::create(const QString& file, const QString& key) {
    close();
    if (QFileInfo::exists(file)) throw core::Error(QStringLiteral("数据库文件已存在：%1").arg(file));
    auto engine = std::make_unique<FileEngine>();
    if (m_capture) engine->setTrace(captureTrace());
    try {
        engine->open(file, key, FileEngine::Mode::Create);
        attach(std::move(engine));
        m_engine->settle();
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

void Connection::create(std::unique_ptr<Engine> engine) {
    close();
    attach(std::move(engine));
    const QString where = m_file;
    try {
        if (m_engine->schemaVersion() != 0)
            throw core::Error(QStringLiteral("数据库 %1 里已经有本系统的表，没有再建立。").arg(where));
        m_engine->settle();
        schema::create(*this);
        createTempScratchTables();
    } catch (...) {
        close();
        throw;
    }
}

void Connection::createTempScratchTables() {
    // The scratch tables live in the database too, but every connection shadows them with
    // TEMP tables of the same shape, so filling them at a card swipe writes nothing to disk.
    exec(schema::tempScratchTablesSql(*m_dialect));
}

void Connection::close() {
    if (!m_engine) return;
    m_engine->close();
    m_engine.reset();
    m_file.clear();
    m_txDepth = 0;
}

void Connection::exec(const QString& sql) {
    if (!m_engine) throw core::Error(QStringLiteral("数据库没有打开，请退出本程序后重新启动。"));
    beforeStatement(sql);
    ++m_statements;
    m_engine->execScript(translated(sql).sql);
}

long long Connection::insertedId() const { return m_engine ? m_engine->insertedId() : 0; }

int Connection::changes() const { return m_engine ? m_engine->changes() : 0; }

bool Connection::inTransaction() const { return m_engine && m_engine->inTransaction(); }

void Connection::checkpoint() {
    if (FileEngine* f = fileEngine()) f->checkpoint();
}

int runAction(Connection& c, const std::function<void()>& action, int attempts) {
    for (int run = 1;; ++run) {
        try {
            action();
            return run;
        } catch (const EngineError& e) {
            if (e.kind() != Failure::Serialization || run >= attempts || c.transactionDepth() > 0) throw;
        }
    }
}

Transaction::Transaction(Connection& c) : m_c(c), m_session(c.m_session) {
    if (m_c.m_txDepth == 0) {
        if (!m_c.m_engine) throw core::Error(QStringLiteral("数据库没有打开，请退出本程序后重新启动。"));
        m_c.beforeStatement(m_c.m_dialect->writeBegin());
        ++m_c.m_statements;
        m_c.m_engine->beginWrite();
    }
    ++m_c.m_txDepth;
}

void Transaction::commit() {
    if (m_done) return;
    m_done = true;
    // Closing the connection ended the transaction: the engine rolled the action back.
    if (stale()) throw core::Error(QStringLiteral("数据库连接已关闭，本次操作没有保存。"));
    if (--m_c.m_txDepth == 0) {
        try {
            if (m_c.m_faults && m_c.m_faults->failsCommit()) throw m_c.injectedDiskFull();
            ++m_c.m_statements;
            m_c.m_engine->commit();
            if (m_c.m_faults) m_c.m_faults->committed();
        } catch (...) {
            if (m_c.isOpen()) m_c.m_engine->rollback();
            throw;
        }
    }
}

Transaction::~Transaction() {
    if (m_done || stale()) return;
    // An inner guard left by an exception lets the outermost one roll back.
    if (--m_c.m_txDepth == 0 && m_c.isOpen()) m_c.m_engine->rollback();
}

} // namespace db
