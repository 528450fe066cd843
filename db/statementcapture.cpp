/*
 * Joins two streams into one report: values noted as they are bound, and the engine's trace call
 * when a statement starts. Both use the same statement key, and the shared Capture holds the
 * values between them. The Capture exists only while an observer is set.
 */
#include "db/statementcapture.h"

#include "db/connection.h"
#include "db/engine.h"

#include <unordered_map>

namespace db {

// What the capture keeps beside the connection: the observer, and the values bound to
// each live statement of the statement layer until it starts to run.
struct Connection::Capture {
    StatementObserver* observer = nullptr;
    std::unordered_map<const void*, std::vector<QVariant>> bound;
};

void Connection::setStatementObserver(StatementObserver* o) {
    if (!o) {
        // The trace holds a bare pointer to the Capture, so it is taken off the engine before the
        // delete.
        if (m_engine) m_engine->setTrace(nullptr);
        delete m_capture;
        m_capture = nullptr;
        return;
    }
    if (!m_capture) m_capture = new Capture;
    m_capture->observer = o;
    if (m_engine) traceStatements();
}

StatementObserver* Connection::statementObserver() const { return m_capture ? m_capture->observer : nullptr; }

void Connection::traceStatements() { m_engine->setTrace(captureTrace()); }

StatementTrace Connection::captureTrace() const {
    Capture* capture = m_capture;
    return [capture](const void* key, const QByteArray& sql, int parameters) {
        RanStatement r;
        r.sql = sql;
        // Parameters without a noted value stay null: with three parameters and only 1 and 3
        // bound, values[1] is null.
        r.values.resize(static_cast<size_t>(parameters));
        const auto it = capture->bound.find(key);
        if (it != capture->bound.end())
            for (size_t i = 0; i < r.values.size() && i < it->second.size(); ++i) r.values[i] = it->second[i];
        capture->observer->ran(r);
    };
}

void Connection::captureBound(const void* key, int index, const QVariant& v) {
    std::vector<QVariant>& values = m_capture->bound[key];
    // Index counts from 1 and must not be 0. Binding parameter 3 first grows the list to three and
    // fills slot 2.
    if (values.size() < static_cast<size_t>(index)) values.resize(static_cast<size_t>(index));
    values[static_cast<size_t>(index - 1)] = v;
}

// Values outlast a run and go only here, so a later statement with the same key does not inherit
// them.
void Connection::captureFinalized(const void* key) { m_capture->bound.erase(key); }

// The previous observer is read before this one replaces it. Nested logs must end in reverse
// order, or a dead one would be put back.
StatementLog::StatementLog(Connection& c) : m_c(c), m_previous(c.statementObserver()) { c.setStatementObserver(this); }

StatementLog::~StatementLog() { m_c.setStatementObserver(m_previous); }

QStringList StatementLog::sqlTexts() const {
    QStringList texts;
    for (const RanStatement& r : m_ran) texts << QString::fromUtf8(r.sql);
    return texts;
}

} // namespace db
