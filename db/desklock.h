#pragma once
// One desk per database file: an operating-system lock on a small file beside the
// database ("qmx.cld.lock"), held for the program's life. The system lets go of it when
// the process ends, however it ends, so a crashed copy never blocks the next start.
#include <QString>

namespace db {

class DeskLock {
public:
    DeskLock() = default;
    ~DeskLock() { release(); }
    DeskLock(const DeskLock&) = delete;
    DeskLock& operator=(const DeskLock&) = delete;

    // Takes the lock of the database file; false when another program holds it.
    // Throws core::Error when the lock file cannot be made (a read-only folder).
    bool acquire(const QString& databaseFile);
    void release();
    bool held() const { return m_fd >= 0; }

    static QString lockFileOf(const QString& databaseFile);
    // Whether a running program holds the lock of this database.
    static bool inUse(const QString& databaseFile);
    // The refusal shown when another program holds it.
    static QString inUseMessage(const QString& databaseFile);

private:
    int m_fd = -1;
};

} // namespace db
