#pragma once
// The one connection to the encrypted database file.
#include "db/engineerror.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;
class QVariant;
namespace db {
class StatementObserver; // db/statementcapture.h
}

namespace db {

class FaultPlan;

class Connection {
public:
    Connection() = default;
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
    // Opens for reading only: nothing is written to the file, whatever its version (no
    // journal mode set, no migration). For checking a file another program may be using.
    void openReadOnly(const QString& file, const QString& key, const QString& keyOrigin = QString());
    // Creates a new, empty encrypted file (refuses an existing one).
    void create(const QString& file, const QString& key);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString& file() const { return m_file; }

    // Runs one or more statements without parameters or results.
    void exec(const QString& sql);
    long long lastInsertRowId() const;
    int changes() const;

    // Nesting depth of the running transaction guards; 0 when no action is running.
    int transactionDepth() const { return m_txDepth; }

    // Copies the whole database into a consistent state on disk (WAL folded in).
    void checkpoint();

    sqlite3* handle() const { return m_db; }
    QString lastError() const;

    // The failure for the engine's result code, in the operator's words with this file.
    [[nodiscard]] EngineError failure(int code) const;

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
    // The statement layer's part: the values it binds, and when a statement is finalized.
    void noteBound(sqlite3_stmt* st, int index, const QVariant& v) {
        if (m_capture) captureBound(st, index, v);
    }
    void noteFinalized(sqlite3_stmt* st) {
        if (m_capture) captureFinalized(st);
    }

private:
    friend class Transaction;
    void openRaw(const QString& file, const QString& key, int flags, const QString& keyOrigin);
    void runSql(const QString& sql);
    void injectedFailure(const QString& sql) const;
    void applySettings();
    void createTempScratchTables();

    sqlite3* m_db = nullptr;
    QString m_file;
    int m_txDepth = 0;
    long long m_statements = 0;
    FaultPlan* m_faults = nullptr;
    // Counts the opens: a guard whose connection was closed (and maybe reopened) since it
    // began has nothing left to commit or roll back.
    unsigned m_session = 0;

    struct Capture;
    Capture* m_capture = nullptr;
    void traceStatements();
    void captureBound(sqlite3_stmt* st, int index, const QVariant& v);
    void captureFinalized(sqlite3_stmt* st);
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

} // namespace db
