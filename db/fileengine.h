#pragma once
// The encrypted database file (SQLCipher): the program's default engine, and the only
// place the program calls the engine library. Besides the Engine interface it has what
// only a file has: the integrity check, the compact copy, the change of key, the log
// checkpoint, a read-only look at a file nobody writes. (The desk lock beside the file
// is db/desklock.h.) Code that needs one of these asks the connection for its file
// engine (Connection::fileEngine()) and says in words when there is none.
#include "db/engine.h"
#include "db/engineerror.h"

#include <QStringList>

struct sqlite3;

namespace db {

class FileEngine final : public Engine {
public:
    enum class Mode {
        Existing, // read and write an existing file
        ReadOnly, // read an existing file that another program may be writing
        Create,   // a new file (the caller made sure none is there)
        Snapshot, // read only a file that nobody writes: no lock, no -wal or -shm made beside it
    };

    FileEngine() = default;
    ~FileEngine() override;
    FileEngine(const FileEngine&) = delete;
    FileEngine& operator=(const FileEngine&) = delete;

    // Opens the file with the key and proves the key by reading the schema. Throws
    // EngineError whose message is the engine's own text (the connection words it for
    // the operator); nothing is left open then.
    void open(const QString& file, const QString& key, Mode mode);
    bool isOpen() const { return m_db != nullptr; }
    const QString& file() const { return m_file; }

    QString location() const override { return m_file; }
    const Dialect& dialect() const override;
    void settle() override;
    void close() override;
    std::unique_ptr<EngineStatement> prepare(const Translation& sql) override;
    void execScript(const QByteArray& sql) override;
    void beginWrite() override;
    void commit() override;
    void rollback() noexcept override;
    bool inTransaction() const override;
    long long insertedId() const override;
    int changes() const override;
    QString failureText(Failure kind) const override;
    void setTrace(StatementTrace trace) override;
    FileEngine* fileEngine() override { return this; }

    // What only a file has.

    // The engine's check of the file: every page and index (full) or the structure
    // (quick); at most `limit` problems, {"ok"} when the file is sound.
    QStringList integrityCheck(bool full, int limit);
    // Writes the log back into the file and empties it; false when another reader kept
    // part of it in use.
    bool checkpoint();
    // Changes the file's key in place, under the rollback journal, and goes back to the log.
    void rekey(const QString& newKey);
    // Writes every table, index and row counter into `target` (an existing empty file)
    // under `key` with the schema version, then compares the row count of every table.
    // Throws core::Error naming the first table that differs.
    void exportCompactCopy(const QString& target, const QString& key);
    // Writes the database as committed (the log included) into `target`, a new file keyed
    // with `key` and the program's page size, through the engine's backup; forced to
    // disk. Throws core::Error in the operator's words (磁盘已满, no right to write there);
    // the caller removes what is left of `target`.
    void copyTo(const QString& target, const QString& key);
    // The schema version the file records, and the names of its tables and of a table's
    // columns, in order.
    int schemaVersion() override;
    void setSchemaVersion(int version) override;
    QStringList tableNames();
    QStringList columnNames(const QString& table);
    // A table's columns as written in its definition ("[名称] TEXT DEFAULT …"), in order,
    // and the statements that make its indexes.
    QStringList columnDefinitions(const QString& table);
    QStringList indexDefinitions(const QString& table);
    // Gives `table` a last column `key` (an auto number of `keyType`) filled with each
    // row's own row number, keeping its rows in order and its indexes; nothing when the
    // table has that column already.
    void addKeyColumn(const QString& table, const QString& key, const QString& keyType);
    // The page cache in KiB: larger while a big load writes indexes in random order.
    void setCacheSize(int kib);

private:
    [[nodiscard]] EngineError failure(int code) const;
    std::unique_ptr<EngineStatement> prepareText(const QByteArray& sql);
    void run(const char* sql);
    QStringList column(const QString& sql, int col = 0);

    sqlite3* m_db = nullptr;
    QString m_file;
    StatementTrace m_trace;
};

// The kind of a result code of the file engine (primary or extended).
Failure fileFailureKind(int code);

class Connection;
// The connection's file engine for `feature` (the menu item's name); throws core::Error
// saying so in words when the database is no file.
FileEngine& requireFileEngine(Connection& c, const QString& feature);

} // namespace db
