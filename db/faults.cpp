/*
 * Counts statements and commits and reports one armed failure when its count is reached; arming
 * goes through disarm() first, so the counts restart and one kind at a time is armed.
 */
#include "db/faults.h"

namespace db {

void FaultPlan::failStatement(int n) {
    disarm();
    m_failAt = n;
}

void FaultPlan::failCommit(int n) {
    disarm();
    m_failCommitAt = n;
}

void FaultPlan::disarm() {
    m_failAt = 0;
    m_failCommitAt = 0;
    m_commitsTried = 0;
    m_seen = 0;
    m_commits = 0;
    m_commitsBeforeFire = 0;
    m_fired = false;
    m_firedAt.clear();
}

bool FaultPlan::fire(const QString& what) {
    m_fired = true;
    m_firedAt = what;
    m_commitsBeforeFire = m_commits;
    m_failAt = 0;
    m_failCommitAt = 0;
    return true;
}

bool FaultPlan::failsStatement(const QString& sql) {
    ++m_seen;
    // After failStatement(2) the second call fires; fire() stands last in the chain, so a
    // statement that passes records nothing but its count.
    return m_failAt != 0 && m_seen == m_failAt && fire(sql);
}

bool FaultPlan::failsCommit() {
    ++m_commitsTried;
    return m_failCommitAt != 0 && m_commitsTried == m_failCommitAt && fire(QStringLiteral("COMMIT"));
}

} // namespace db
