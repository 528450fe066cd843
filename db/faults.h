#pragma once
// Injected failures: a test arms a plan on the connection and the connection makes the
// chosen statement of the next action fail, or that action's commit, exactly as the
// engine fails a write on a full disk. The program never arms one: the connection then
// tests one null pointer per statement.
#include <QString>

namespace db {

class FaultPlan {
public:
    // The nth statement run from now fails (1: the next one).
    void failStatement(int n);
    // The nth commit of an outermost transaction from now fails (1: the next one).
    void failCommit(int n = 1);
    void disarm();

    // Whether the armed failure happened, and what failed (the statement's text or "COMMIT").
    bool fired() const { return m_fired; }
    const QString& firedAt() const { return m_firedAt; }
    // Whether an action's transaction had already committed when the failure came (a
    // read after the write): the write stands.
    bool firedAfterCommit() const { return m_fired && m_commitsBeforeFire > 0; }
    // Statements run and commits made since the plan was last armed.
    int statementsSeen() const { return m_seen; }
    int commitsSeen() const { return m_commits; }

    // Called by the connection: true when this statement (or commit) is to fail; the
    // connection then throws the engine's "disk full".
    bool failsStatement(const QString& sql);
    bool failsCommit();
    void committed() { ++m_commits; }

private:
    bool fire(const QString& what);
    int m_failAt = 0;
    int m_failCommitAt = 0;
    int m_commitsTried = 0;
    int m_seen = 0;
    int m_commits = 0;
    int m_commitsBeforeFire = 0;
    bool m_fired = false;
    QString m_firedAt;
};

} // namespace db
