#pragma once
// Statement capture: what a connection runs, in the order it runs it, with the values
// bound. Benchmarks replay an action's statements bare on the engine; tests read what an
// action ran. Nothing is recorded while no observer is set.
#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {

class Connection;

// One statement as the connection started to run it.
struct RanStatement {
    QByteArray sql;               // the text as the engine runs it (UTF-8), in its dialect
    std::vector<QVariant> values; // [i - 1] is parameter i: qlonglong, double, QString or null
};

// Told of every statement the connection starts to step: those of the statement layer,
// each statement of a script run by Connection::exec, the transaction guards' BEGIN,
// COMMIT and ROLLBACK. A statement stepped again after its end is told again. Trigger
// bodies are part of their statement and not told apart. An observer must not run
// statements on the connection it observes.
class StatementObserver {
public:
    virtual ~StatementObserver() = default;
    virtual void ran(const RanStatement& s) = 0;
};

// Collects what the connection runs while it lives (it replaces any observer set before
// and puts it back at the end).
class StatementLog : public StatementObserver {
public:
    explicit StatementLog(Connection& c);
    ~StatementLog() override;
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    void ran(const RanStatement& s) override { m_ran.push_back(s); }
    const std::vector<RanStatement>& statements() const { return m_ran; }
    // The texts alone, in order.
    QStringList sqlTexts() const;
    void clear() { m_ran.clear(); }

private:
    Connection& m_c;
    StatementObserver* m_previous;
    std::vector<RanStatement> m_ran;
};

} // namespace db
