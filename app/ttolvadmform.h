#pragma once
// The data module of the running program: the shared datasets of db::DataModule plus
// the connection to data/qmx.cld beside the program, keyed with the password setting.
#include "db/datamodule.h"

class TtolvaDMForm : public db::DataModule {
public:
    // Closes mainADOC and opens it on the program's database file. Throws core::Error
    // with the engine's text when the file is missing, not a database or the key is wrong.
    void connectDatabase();
};
