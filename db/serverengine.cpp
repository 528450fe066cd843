#include "db/serverengine.h"

#include "core/errors.h"
#include "db/dialect.h"

#include <QRegularExpression>
#include <libpq-fe.h>
#include <poll.h>
#include <vector>

namespace db {

// The connection and what the last statement left: statements outlive neither the
// connection's close (they then fail in words) nor each other's results.
struct ServerSession {
    PGconn* conn = nullptr;
    QString location;
    long long lastId = 0;
    int changes = 0;
    StatementTrace trace;
};

namespace {

// The server's type numbers of the results the program reads (pg_type).
constexpr Oid kBool = 16;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kOid = 26;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;

// How long a connection attempt may wait on the server before it is given up.
constexpr int kConnectWaitMs = 15000;

QString trimmedText(const char* text) { return QString::fromUtf8(text ? text : "").trimmed(); }

QString serverMessage(Failure kind, const QString& text, const QString& where) {
    if (kind == Failure::DiskFull)
        return QStringLiteral("数据库服务器的磁盘已满，本次操作没有保存（%1）。\n请让服务器的管理员腾出空间后再试。\n（数据库引擎：%2）")
            .arg(where, text);
    return engineMessage(kind, text, where);
}

// The failure of the last command on the connection (`r` its result, or null when
// libpq gave none).
EngineError failureOf(const ServerSession& s, const PGresult* r) {
    const QByteArray state = r ? QByteArray(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QByteArray();
    QString text = r ? trimmedText(PQresultErrorMessage(r)) : QString();
    if (text.isEmpty() && s.conn) text = trimmedText(PQerrorMessage(s.conn));
    Failure kind = state.isEmpty() ? Failure::Other : serverFailureKind(state);
    if (!s.conn || PQstatus(s.conn) == CONNECTION_BAD) kind = Failure::LostConnection;
    return EngineError(kind, text, serverMessage(kind, text, s.location));
}

// Runs one command (or a script) without parameters; throws its failure.
void run(ServerSession& s, const QByteArray& sql, const void* key) {
    if (!s.conn) throw core::Error(QStringLiteral("数据库未打开"));
    if (s.trace) s.trace(key, sql, 0);
    PGresult* r = PQexec(s.conn, sql.constData());
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const EngineError e = failureOf(s, r);
        PQclear(r);
        throw e;
    }
    PQclear(r);
}

// The text of a value as the server reads it for a parameter of any type.
QByteArray parameterText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::LongLong: return QByteArray::number(v.toLongLong());
    case QMetaType::Double: return QByteArray::number(v.toDouble(), 'g', 17);
    default: return v.toString().toUtf8();
    }
}

class ServerStatement final : public EngineStatement {
public:
    ServerStatement(std::shared_ptr<ServerSession> s, const Translation& sql)
        : m_s(std::move(s)), m_sql(sql.sql), m_names(sql.parameters),
          m_values(static_cast<size_t>(sql.parameters.size())), m_null(static_cast<size_t>(sql.parameters.size()), true) {}
    ~ServerStatement() override { PQclear(m_result); }
    ServerStatement(const ServerStatement&) = delete;
    ServerStatement& operator=(const ServerStatement&) = delete;

    int parameterCount() const override { return static_cast<int>(m_names.size()); }
    QString parameterName(int index) const override {
        return index >= 1 && index <= m_names.size() ? m_names[index - 1] : QString();
    }
    int parameterIndex(const QByteArray& name) const override {
        return static_cast<int>(m_names.indexOf(QString::fromUtf8(name))) + 1;
    }
    void bind(int index, const QVariant& v) override {
        if (index < 1 || index > m_names.size()) return;
        const auto i = static_cast<size_t>(index - 1);
        m_null[i] = v.isNull() || !v.isValid();
        m_values[i] = m_null[i] ? QByteArray() : parameterText(v);
    }
    bool step() override {
        if (!m_result) execute();
        return ++m_row < m_rows;
    }
    void reset() override {
        PQclear(m_result);
        m_result = nullptr;
        m_rows = 0;
        m_row = -1;
    }
    int columnCount() const override {
        described();
        return m_result ? PQnfields(m_result) : 0;
    }
    QString columnName(int i) const override {
        described();
        return m_result ? QString::fromUtf8(PQfname(m_result, i)) : QString();
    }
    QVariant value(int i) const override {
        if (!m_result || m_row < 0 || m_row >= m_rows || PQgetisnull(m_result, m_row, i)) return QVariant();
        const char* text = PQgetvalue(m_result, m_row, i);
        switch (PQftype(m_result, i)) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid: return QVariant(QByteArray(text).toLongLong());
        case kFloat4:
        case kFloat8: return QVariant(QByteArray(text).toDouble());
        case kBool: return QVariant(text[0] == 't' ? 1LL : 0LL);
        case kNumeric: {
            // A whole number (a sum or count of integers) as an integer, as the file's
            // sum of an integer column gives; anything with a fraction (money) a double.
            const QByteArray t(text);
            bool whole = false;
            const qlonglong n = t.toLongLong(&whole);
            return whole ? QVariant(n) : QVariant(t.toDouble());
        }
        default: return QVariant(QString::fromUtf8(text, PQgetlength(m_result, m_row, i)));
        }
    }
    // The raw readers follow value(): the server sends every value as text, so only a
    // text column is read without converting it.
    ValueType type(int i) const override {
        const QVariant v = value(i);
        switch (v.typeId()) {
        case QMetaType::LongLong: return ValueType::Integer;
        case QMetaType::Double: return ValueType::Real;
        case QMetaType::QString: return ValueType::Text;
        default: return ValueType::Null;
        }
    }
    long long integer(int i) const override { return value(i).toLongLong(); }
    double real(int i) const override { return value(i).toDouble(); }
    std::string_view utf8(int i) const override {
        if (!m_result || m_row < 0 || m_row >= m_rows || PQgetisnull(m_result, m_row, i)) return {};
        return {PQgetvalue(m_result, m_row, i), static_cast<size_t>(PQgetlength(m_result, m_row, i))};
    }
    const void* traceKey() const override { return this; }

private:
    // The result's columns are known once it ran: asked before the first step (a dataset
    // names its columns first), the statement runs now and its first step reads the rows.
    void described() const {
        if (!m_result) const_cast<ServerStatement*>(this)->execute();
    }

    void execute() {
        ServerSession& s = *m_s;
        if (!s.conn) throw core::Error(QStringLiteral("数据库未打开"));
        if (s.trace) s.trace(this, m_sql, parameterCount());
        std::vector<const char*> values(m_values.size());
        for (size_t i = 0; i < m_values.size(); ++i) values[i] = m_null[i] ? nullptr : m_values[i].constData();
        PGresult* r = PQexecParams(s.conn, m_sql.constData(), parameterCount(), nullptr, values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const EngineError e = failureOf(s, r);
            PQclear(r);
            throw e;
        }
        const QByteArray command(PQcmdStatus(r));
        const bool insert = command.startsWith("INSERT");
        if (insert || command.startsWith("UPDATE") || command.startsWith("DELETE"))
            s.changes = QByteArray(PQcmdTuples(r)).toInt();
        m_result = r;
        m_row = -1;
        m_rows = PQntuples(r);
        // The key an insert returned (the dialect asks for it) is the engine's, not a row.
        if (insert) {
            if (m_rows > 0 && PQnfields(r) == 1 && !PQgetisnull(r, m_rows - 1, 0))
                s.lastId = QByteArray(PQgetvalue(r, m_rows - 1, 0)).toLongLong();
            m_rows = 0;
        }
    }

    std::shared_ptr<ServerSession> m_s;
    QByteArray m_sql;
    QStringList m_names;
    std::vector<QByteArray> m_values;
    std::vector<bool> m_null;
    PGresult* m_result = nullptr;
    int m_rows = 0;
    int m_row = -1;
};

// The SQLSTATE inside a connection failure's text: libpq keeps none apart for a
// connection, but writes it into the text in its verbose form ("FATAL:  28P01: ...").
QByteArray stateInText(const QString& text) {
    static const QRegularExpression re(QStringLiteral("(?:FATAL|ERROR|致命错误|错误):\\s+([0-9A-Z]{5}):"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

QString locationOf(PGconn* c) {
    const QString user = QString::fromUtf8(PQuser(c));
    const QString host = QString::fromUtf8(PQhost(c));
    const QString port = QString::fromUtf8(PQport(c));
    return QStringLiteral("postgresql://%1@%2%3/%4")
        .arg(user, host, port.isEmpty() ? QString() : QLatin1Char(':') + port, QString::fromUtf8(PQdb(c)));
}

[[noreturn]] void connectFailed(PGconn* c, const QString& waited) {
    const QString text = waited.isEmpty() ? trimmedText(c ? PQerrorMessage(c) : "out of memory") : waited;
    const QString where = c ? locationOf(c) : QString();
    const QString user = c ? QString::fromUtf8(PQuser(c)) : QString();
    const QString database = c ? QString::fromUtf8(PQdb(c)) : QString();
    const QByteArray state = stateInText(text);
    const bool needsPassword = c && PQconnectionNeedsPassword(c);
    PQfinish(c);
    Failure kind = Failure::CantOpen;
    QString message;
    if (state.startsWith("28") || needsPassword) {
        kind = Failure::WrongKey;
        message = QStringLiteral("数据库服务器不接受用户 %1 的密码：%2。\n请在设置文件 [tolva] 一节的 Password 项"
                                 "（或该用户的 ~/.pgpass）中填写这个用户在服务器上的密码。")
                      .arg(user, where);
    } else if (state == "3D000") {
        kind = Failure::NotADatabase;
        message = QStringLiteral("数据库服务器上没有数据库 %1：%2。\n请确认设置文件 [tolva] 一节的 Database 项中的数据库名，"
                                 "或先在服务器上建立这个数据库。")
                      .arg(database, where);
    } else {
        message = QStringLiteral("无法连接数据库服务器：%1。\n请确认服务器已经启动、网络畅通，"
                                 "并且设置文件 [tolva] 一节的 Database 项中的地址和端口无误。")
                      .arg(where);
    }
    throw EngineError(kind, text, message + QStringLiteral("\n（数据库引擎：%1）").arg(text));
}

} // namespace

Failure serverFailureKind(const QByteArray& s) {
    if (s == "40001" || s == "40P01") return Failure::Serialization;
    if (s.startsWith("23")) return Failure::Constraint;
    if (s.startsWith("08") || s == "57P01" || s == "57P02" || s == "57P03") return Failure::LostConnection;
    if (s == "53100") return Failure::DiskFull;
    if (s.startsWith("28")) return Failure::WrongKey;
    if (s == "3D000") return Failure::NotADatabase;
    if (s == "55P03" || s == "57014") return Failure::Busy;
    if (s == "25006") return Failure::ReadOnly;
    if (s == "58030") return Failure::IoError;
    if (s == "XX001" || s == "XX002") return Failure::Damaged;
    return Failure::Other;
}

ServerEngine::ServerEngine() : m_session(std::make_shared<ServerSession>()) {}

ServerEngine::~ServerEngine() { close(); }

void ServerEngine::open(const QString& url, const QString& password, const QString& desk) {
    close();
    const QByteArray u = url.toUtf8();
    const QByteArray pw = password.toUtf8();
    const QByteArray app = desk.left(60).toUtf8();
    std::vector<const char*> keys = {"dbname", "client_encoding", "application_name"};
    std::vector<const char*> values = {u.constData(), "UTF8", app.constData()};
    if (!pw.isEmpty()) {
        keys.push_back("password");
        values.push_back(pw.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* c = PQconnectStartParams(keys.data(), values.data(), 1);
    if (!c || PQstatus(c) == CONNECTION_BAD) connectFailed(c, QString());
    // The connection's failures carry their SQLSTATE in the text (see stateInText).
    PQsetErrorVerbosity(c, PQERRORS_VERBOSE);
    PostgresPollingStatusType polled = PGRES_POLLING_WRITING;
    while (polled != PGRES_POLLING_OK && polled != PGRES_POLLING_FAILED) {
        pollfd p{PQsocket(c), static_cast<short>(polled == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (p.fd < 0) break;
        const int ready = ::poll(&p, 1, kConnectWaitMs);
        if (ready == 0) connectFailed(c, QStringLiteral("timeout expired"));
        if (ready < 0 && errno != EINTR) break;
        polled = PQconnectPoll(c);
    }
    if (PQstatus(c) != CONNECTION_OK) connectFailed(c, QString());
    PQsetErrorVerbosity(c, PQERRORS_DEFAULT);
    // The server's notices ("index … does not exist, skipping") are no concern of a desk.
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    m_session->conn = c;
    m_session->location = locationOf(c);
    m_session->trace = m_trace;
}

bool ServerEngine::isOpen() const { return m_session->conn != nullptr; }

QString ServerEngine::location() const { return m_session->location; }

const Dialect& ServerEngine::dialect() const { return serverDialect(); }

void ServerEngine::settle() {}

void ServerEngine::close() {
    if (!m_session->conn) return;
    PQfinish(m_session->conn);
    // Statements still held see a closed connection; a new open gets a session of its own.
    m_session->conn = nullptr;
    m_session = std::make_shared<ServerSession>();
    m_session->trace = m_trace;
}

std::unique_ptr<EngineStatement> ServerEngine::prepare(const Translation& sql) {
    if (!m_session->conn) throw core::Error(QStringLiteral("数据库未打开"));
    return std::make_unique<ServerStatement>(m_session, sql);
}

void ServerEngine::execScript(const QByteArray& sql) { run(*m_session, sql, this); }

void ServerEngine::beginWrite() { run(*m_session, dialect().writeBegin().toUtf8(), this); }

void ServerEngine::commit() {
    ServerSession& s = *m_session;
    if (!s.conn) throw core::Error(QStringLiteral("数据库未打开"));
    // A transaction a failed statement broke cannot commit: the server would roll it
    // back and answer as if all went well.
    if (PQtransactionStatus(s.conn) == PQTRANS_INERROR) {
        rollback();
        const QString text = QStringLiteral("current transaction is aborted");
        throw EngineError(Failure::Other, text, engineMessage(Failure::Other, text, s.location));
    }
    if (s.trace) s.trace(this, QByteArrayLiteral("COMMIT"), 0);
    PGresult* r = PQexec(s.conn, "COMMIT");
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK && qstrcmp(PQcmdStatus(r), "COMMIT") == 0;
    if (!ok) {
        const EngineError e = failureOf(s, r);
        PQclear(r);
        throw e;
    }
    PQclear(r);
}

void ServerEngine::rollback() noexcept {
    PGconn* c = m_session->conn;
    if (!c || PQtransactionStatus(c) == PQTRANS_IDLE || PQtransactionStatus(c) == PQTRANS_UNKNOWN) return;
    PQclear(PQexec(c, "ROLLBACK"));
}

bool ServerEngine::inTransaction() const {
    PGconn* c = m_session->conn;
    if (!c) return false;
    const PGTransactionStatusType t = PQtransactionStatus(c);
    return t == PQTRANS_INTRANS || t == PQTRANS_INERROR || t == PQTRANS_ACTIVE;
}

long long ServerEngine::insertedId() const { return m_session->lastId; }

int ServerEngine::changes() const { return m_session->changes; }

QString ServerEngine::failureText(Failure kind) const {
    switch (kind) {
    case Failure::DiskFull: return QStringLiteral("could not extend file: No space left on device");
    case Failure::Serialization:
        return QStringLiteral("could not serialize access due to read/write dependencies among transactions");
    case Failure::LostConnection: return QStringLiteral("server closed the connection unexpectedly");
    case Failure::Constraint: return QStringLiteral("duplicate key value violates unique constraint");
    case Failure::Busy: return QStringLiteral("canceling statement due to lock timeout");
    default: return QStringLiteral("internal error");
    }
}

void ServerEngine::setTrace(StatementTrace trace) {
    m_trace = std::move(trace);
    m_session->trace = m_trace;
}

// The schema's number lives in a table of one row: the server has no number in the
// database's header as the file has.
int ServerEngine::schemaVersion() {
    const std::unique_ptr<EngineStatement> exists =
        prepare({QByteArrayLiteral("select to_regclass('\"架构版本\"') is not null"), {}});
    if (!exists->step() || exists->value(0).toLongLong() == 0) return 0;
    const std::unique_ptr<EngineStatement> st = prepare({QByteArrayLiteral("select max(\"版本\") from \"架构版本\""), {}});
    return st->step() ? st->value(0).toInt() : 0;
}

void ServerEngine::setSchemaVersion(int version) {
    execScript(QStringLiteral("create table if not exists \"架构版本\" (\"版本\" bigint not null);"
                              "delete from \"架构版本\"; insert into \"架构版本\" (\"版本\") values (%1);")
                   .arg(version)
                   .toUtf8());
}

} // namespace db
