#pragma once
// The data module of the running program: the shared datasets of db::DataModule plus
// the connection to data/qmx.cld beside the program, keyed with the password setting.
#include "db/datamodule.h"
#include "db/desklock.h"

class TtolvaDMForm : public db::DataModule {
public:
    // Closes mainADOC and opens it on the program's database file, holding the file's
    // desk lock from then on. Throws core::Error in the operator's words when another
    // program has the file, or it is missing, read-only, damaged, not a database or
    // the key is wrong. With a server named in the settings file ([tolva] Database) it
    // connects to that database instead, in the operator's words when it cannot.
    // Before the open, a replace cut off half-way is repaired (maintenance/startupcheck.h);
    // keptAtStart() then names a previous live file it kept.
    void connectDatabase();
    const QString& keptAtStart() const { return m_keptAtStart; }

private:
    db::DeskLock m_lock;
    QString m_lockedFile;
    QString m_keptAtStart;
};
