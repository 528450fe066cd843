#pragma once
// The one connection to the club's database. It runs on an engine (db/engine.h): the
// encrypted file by default. Nothing above db/ knows which engine runs; the program's SQL
// texts are translated by the engine's dialect once per text and the translation kept.
#include "db/dialect.h"
#include "db/engineerror.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class QVariant;

namespace db {

class Engine;
class FileEngine;
class FaultPlan;
class StatementObserver; // db/statementcapture.h

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file with the key and proves the key by reading the schema.
    // Throws core::Error in the operator's words when the file is missing, read-only, in
    // a read-only folder, on a full disk, damaged, not a database or the key is wrong
    // (keyOrigin, when given, says where the key was read: the message names it); the
    // file is left untouched.
    // A file of an older schema is moved forward; a copy of it as it was is kept beside
    // it (FILE.vN.bak) unless `copyOlder` is false (the file is itself a copy).
    void open(const QString& file, const QString& key, const QString& keyOrigin = QString(), bool copyOlder = true);
    // Works on an engine already open on a database: refuses one of no schema of this
    // program or of a newer one, settles the engine, moves an older schema forward (the
    // file engine keeps a copy of an older file first, with `key`; none when empty).
    void open(std::unique_ptr<Engine> engine, const QString& keyOrigin = QString(), const QString& key = QString());
    // Opens for reading only: nothing is written to the file, whatever its version (no
    // journal mode set, no migration). For checking a file another program may be using.
    void openReadOnly(const QString& file, const QString& key, const QString& keyOrigin = QString());
    // Creates a new, empty encrypted file (refuses an existing one).
    void create(const QString& file, const QString& key);
    // Makes the program's schema in the empty database the engine is open on (refuses
    // one that holds a schema already) and works on it.
    void create(std::unique_ptr<Engine> engine);
    void close();
    bool isOpen() const { return m_engine != nullptr; }
    // The database's name in messages (the file, for the file engine).
    const QString& file() const { return m_file; }

    // Runs one or more statements without parameters or results.
    void exec(const QString& sql);
    // The key of the row the last insert made.
    long long insertedId() const;
    int changes() const;
    // Whether the engine has a transaction open.
    bool inTransaction() const;

    // Nesting depth of the running transaction guards; 0 when no action is running.
    int transactionDepth() const { return m_txDepth; }

    // The file engine folds its log into the file (the file on disk then holds every
    // commit); other engines have nothing to do.
    void checkpoint();

    // The engine, null while closed; the file engine's own interface, null when the
    // engine is no file (or the connection is closed).
    Engine* engine() const { return m_engine.get(); }
    FileEngine* fileEngine() const;
    // The open engine's dialect (the file's while closed).
    const Dialect& dialect() const { return *m_dialect; }
    // The text in the engine's form, translated on its first use and kept.
    const Translation& translated(const QString& sql);

    // Tests arm a plan to make a chosen statement or commit fail; null in the program.
    void setFaultPlan(FaultPlan* plan) { m_faults = plan; }
    FaultPlan* faultPlan() const { return m_faults; }
    // Throws the engine's "disk full" when the armed plan fails this statement.
    void beforeStatement(const QString& sql) const {
        if (m_faults) injectedFailure(sql);
    }

    // Counts statements run (tests and benchmarks use it to see the work of an action).
    long long statementsRun() const { return m_statements; }
    void countStatement() { ++m_statements; }

    // The statement capture (db/statementcapture.h): the observer is told of every
    // statement as it starts to run; null stops it. Costs nothing while unset.
    void setStatementObserver(StatementObserver* o);
    StatementObserver* statementObserver() const;
    // The statement layer's part: the values it binds, and when a statement is finalized
    // (key: EngineStatement::traceKey()).
    void noteBound(const void* key, int index, const QVariant& v) {
        if (m_capture) captureBound(key, index, v);
    }
    void noteFinalized(const void* key) {
        if (m_capture) captureFinalized(key);
    }

private:
    friend class Transaction;
    void attach(std::unique_ptr<Engine> engine);
    // The engine's "disk full", as an armed plan makes a statement or commit fail.
    EngineError injectedDiskFull() const;
    void injectedFailure(const QString& sql) const;
    void createTempScratchTables();

    std::unique_ptr<Engine> m_engine;
    const Dialect* m_dialect;
    QString m_file;
    QHash<QString, Translation> m_translations;
    int m_txDepth = 0;
    long long m_statements = 0;
    FaultPlan* m_faults = nullptr;
    // Counts the opens: a guard whose connection was closed (and maybe reopened) since it
    // began has nothing left to commit or roll back.
    unsigned m_session = 0;

    struct Capture;
    Capture* m_capture = nullptr;
    void traceStatements();
    // What the capture has the engine call for each statement (an engine being opened too).
    StatementTrace captureTrace() const;
    void captureBound(const void* key, int index, const QVariant& v);
    void captureFinalized(const void* key);
};

// One operator action = one transaction. The outermost guard begins and commits;
// leaving the scope without commit() (an exception) rolls the whole action back.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    bool stale() const { return m_session != m_c.m_session || !m_c.isOpen(); }
    Connection& m_c;
    unsigned m_session;
    bool m_done = false;
};

// How often an action that keeps losing to other desks runs before the operator is told.
inline constexpr int kActionAttempts = 8;

// Runs one operator action, which opens its own transaction. An action that lost to
// another desk's commit (Failure::Serialization: the engine rolled it back whole) runs
// again from its first read, at most `attempts` times in all; only the last failure
// reaches the operator. Inside a running action it runs once: the outer one reruns.
// Returns how many times the action ran.
int runAction(Connection& c, const std::function<void()>& action, int attempts = kActionAttempts);

} // namespace db
