#include "db/statementcapture.h"

#include "db/connection.h"

#include <sqlcipher/sqlite3.h>
#include <unordered_map>

namespace db {

// What the capture keeps beside the connection: the observer, and the values bound to
// each live statement of the statement layer until it starts to run.
struct Connection::Capture {
    StatementObserver* observer = nullptr;
    std::unordered_map<sqlite3_stmt*, std::vector<QVariant>> bound;
};

void Connection::setStatementObserver(StatementObserver* o) {
    if (!o) {
        if (m_db) sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        delete m_capture;
        m_capture = nullptr;
        return;
    }
    if (!m_capture) m_capture = new Capture;
    m_capture->observer = o;
    if (m_db) traceStatements();
}

StatementObserver* Connection::statementObserver() const { return m_capture ? m_capture->observer : nullptr; }

void Connection::traceStatements() {
    sqlite3_trace_v2(
        m_db, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* p, void* x) -> int {
            auto* capture = static_cast<Capture*>(context);
            auto* st = static_cast<sqlite3_stmt*>(p);
            // A trigger's body is reported as "-- <trigger>": it runs inside its statement.
            const char* text = static_cast<const char*>(x);
            if (text && text[0] == '-' && text[1] == '-') return 0;
            RanStatement r;
            r.sql = QByteArray(sqlite3_sql(st));
            r.values.resize(static_cast<size_t>(sqlite3_bind_parameter_count(st)));
            const auto it = capture->bound.find(st);
            if (it != capture->bound.end())
                for (size_t i = 0; i < r.values.size() && i < it->second.size(); ++i) r.values[i] = it->second[i];
            capture->observer->ran(r);
            return 0;
        },
        m_capture);
}

void Connection::captureBound(sqlite3_stmt* st, int index, const QVariant& v) {
    std::vector<QVariant>& values = m_capture->bound[st];
    if (values.size() < static_cast<size_t>(index)) values.resize(static_cast<size_t>(index));
    values[static_cast<size_t>(index - 1)] = v;
}

void Connection::captureFinalized(sqlite3_stmt* st) { m_capture->bound.erase(st); }

StatementLog::StatementLog(Connection& c) : m_c(c), m_previous(c.statementObserver()) { c.setStatementObserver(this); }

StatementLog::~StatementLog() { m_c.setStatementObserver(m_previous); }

QStringList StatementLog::sqlTexts() const {
    QStringList texts;
    for (const RanStatement& r : m_ran) texts << QString::fromUtf8(r.sql);
    return texts;
}

} // namespace db
