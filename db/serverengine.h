#pragma once
// A PostgreSQL database (libpq): the engine of a club whose desks share one database.
// Texts reach it in the server dialect (db/dialect.h: names in double quotes, $n
// parameters, inserts returning their key). Values go in and come back as text, turned
// into what the file engine gives for the same column: integers qlonglong, numbers and
// money double, texts QString, null a null QVariant.
//
// A write runs under SERIALIZABLE: as on the file, what an action read stays true until
// it commits, and a writer that lost to another desk fails with Failure::Serialization
// (its action may then be run again whole) instead of writing over it.
#include "db/engine.h"
#include "db/engineerror.h"

#include <memory>

namespace db {

struct ServerSession; // the connection, shared with the statements made on it

class ServerEngine final : public Engine {
public:
    ServerEngine();
    ~ServerEngine() override;
    ServerEngine(const ServerEngine&) = delete;
    ServerEngine& operator=(const ServerEngine&) = delete;

    // Connects to `url` (postgresql://user@host:port/dbname, or any libpq connection
    // string). `password` empty: libpq's own sources (~/.pgpass, PGPASSWORD). TLS as the
    // URL's sslmode says, libpq's "prefer" when it says nothing. `desk` becomes the
    // server's application_name. Throws EngineError in the operator's words (the server
    // unreachable, a wrong password, no such database); the password is never in it.
    void open(const QString& url, const QString& password, const QString& desk);
    bool isOpen() const;

    QString location() const override;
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
    int schemaVersion() override;
    void setSchemaVersion(int version) override;

private:
    std::shared_ptr<ServerSession> m_session;
    StatementTrace m_trace;
};

// The kind of a server failure from its SQLSTATE (five characters).
Failure serverFailureKind(const QByteArray& sqlState);

} // namespace db
