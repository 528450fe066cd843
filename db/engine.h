#pragma once
// The database engine behind the connection. Everything above db/ (the rules, the
// windows, the tools) talks to db::Connection and db::Statement only; they run on an
// Engine. The encrypted file is one engine (db/fileengine.h); an engine for a database
// server implements the same interface with its own Dialect (db/dialect.h).
//
// Texts reach an engine already in its own form: the connection translates the
// program's form (bracketed names, ":name" parameters) through the engine's dialect once
// per text and keeps the translation.
//
// Every failure is thrown as db::EngineError carrying an engine-neutral Failure kind,
// the engine's own text (for support) and the operator's message (db/engineerror.h).
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <string_view>

namespace db {

class Dialect;
class FileEngine;
struct Translation;

// What went wrong, whatever the engine. The rules and the messages decide on these.
enum class Failure {
    Other,          // anything else: the engine's text is the message
    Busy,           // another program or desk holds what this action needs
    DiskFull,       // no room to write
    Damaged,        // the database is corrupt
    WrongKey,       // the key or password does not open it
    NotADatabase,   // no database of any kind (or, for the file, a wrong key: the two look alike)
    Constraint,     // a unique, not-null or check rule refused the row
    LostConnection, // the engine went away in the middle
    Serialization,  // a concurrent writer won; the whole action may be run again
    ReadOnly,       // the database or its folder can be read only
    CantOpen,       // the database cannot be reached at all
    IoError,        // the medium failed under a read or write
};

// The kind of a column's value in the current row.
enum class ValueType { Null, Integer, Real, Text };

// One prepared statement. Parameters are numbered from 1 in the engine's text; a name
// used twice has one number.
class EngineStatement {
public:
    virtual ~EngineStatement() = default;

    virtual int parameterCount() const = 0;
    // The parameter's name with its leading colon (":hykh"), empty for a positional one.
    virtual QString parameterName(int index) const = 0;
    // 0 when the statement has no parameter of that name (given with its colon).
    virtual int parameterIndex(const QByteArray& name) const = 0;
    // value is null, a qlonglong, a double or a QString (db::Statement converts first).
    virtual void bind(int index, const QVariant& value) = 0;

    // True while a row is available.
    virtual bool step() = 0;
    virtual void reset() = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int i) const = 0;
    // null, qlonglong, double or QString.
    virtual QVariant value(int i) const = 0;
    // The same value without a QVariant, for readers that keep many rows: its kind, then
    // the number, or a text's UTF-8 bytes (valid until the next step).
    virtual ValueType type(int i) const = 0;
    virtual long long integer(int i) const = 0;
    virtual double real(int i) const = 0;
    virtual std::string_view utf8(int i) const = 0;

    // What the engine's statement trace (Engine::setTrace) names this statement by.
    virtual const void* traceKey() const = 0;
};

// Told of every statement the engine starts to run, scripts and transaction control
// included: the key of an EngineStatement (or another for a statement of a script), the
// text as the engine runs it, and its number of parameters.
using StatementTrace = std::function<void(const void* key, const QByteArray& sql, int parameters)>;

class Engine {
public:
    virtual ~Engine() = default;

    // The database's name in messages: the file, or the server and database.
    virtual QString location() const = 0;
    virtual const Dialect& dialect() const = 0;

    // The engine's settings for a working session, once the schema proved to be one
    // this program knows and before the first write.
    virtual void settle() = 0;
    virtual void close() = 0;

    // A text in the engine's form (Dialect::translate).
    virtual std::unique_ptr<EngineStatement> prepare(const Translation& sql) = 0;
    // One or more statements without parameters or result rows.
    virtual void execScript(const QByteArray& sql) = 0;

    // The write transaction of one operator action: begun so that no other writer can
    // change what it reads before it commits.
    virtual void beginWrite() = 0;
    virtual void commit() = 0;
    // Never throws: called while another failure is on its way.
    virtual void rollback() noexcept = 0;
    // Whether a transaction is open on the engine.
    virtual bool inTransaction() const = 0;

    // The key of the row the last insert made.
    virtual long long insertedId() const = 0;
    // Rows changed by the last insert, update or delete.
    virtual int changes() const = 0;

    // The engine's own text of a failure of this kind (an injected failure reads as a
    // real one).
    virtual QString failureText(Failure kind) const = 0;

    // The number of the program's schema the database holds (0: none), and its change
    // (inside the transaction that moves the schema).
    virtual int schemaVersion() = 0;
    virtual void setSchemaVersion(int version) = 0;

    // null stops the trace; while unset it costs nothing.
    virtual void setTrace(StatementTrace trace) = 0;

    // What only a file has (integrity check, compaction, rekey, backups by copy, log
    // checkpoints): null on an engine that is no file.
    virtual FileEngine* fileEngine() { return nullptr; }
};

} // namespace db
