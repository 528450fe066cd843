#pragma once
// Runs a writing action again and again with an injected failure: first at its commit,
// then at each of its statements in turn, until a run meets no failure (the action's
// own success). After every failed run the database must hold exactly what it held
// before, the operator must have been told, and the windows must show the database.
#include "db/connection.h"
#include "tests/support/fixture.h"

#include <QStringList>
#include <functional>

namespace testsupport {

// Every table of the file and every TEMP table of the connection, row by row in rowid
// order, each cell with its stored type: "main.会员信息|integer:1|text:张三|null".
QStringList dumpDatabase(db::Connection& c);

struct FaultRuns {
    int statements = 0; // what the successful run ran
    int failedRuns = 0; // the commit and every statement
};

// Runs the button that does the write with the failure armed; the rest of the gesture
// (opening windows, filling boxes, choosing in lists) runs without it.
using Press = std::function<void(const std::function<void()>& button)>;

// `act` is the operator's whole gesture and calls `press` around the button that saves;
// `shown` checks with EXPECTs that the windows show what the database holds (no
// failure armed). The successful last run must change the database.
FaultRuns runWithEveryFault(db::Connection& c, const PromptScript& prompts, const std::function<void(const Press&)>& act,
                            const std::function<void()>& shown);

} // namespace testsupport
