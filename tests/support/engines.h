#pragma once
// The database engine a test runs on. The rules fixture (RulesTest), the window fixtures
// and the whole-program fixture (ProgramTest, the fault table's) take one as their
// parameter, so every suite runs unchanged on each engine the test command names:
// `--engine=NAME` on a test program's command line (CTest passes it, one run of the
// program per engine in TOLVA_TEST_ENGINES), else TOLVA_TEST_ENGINE, else the file.
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace testsupport {

class TestEngine {
public:
    virtual ~TestEngine() = default;
    virtual const char* name() const = 0;
    // Makes a fresh database with the empty schema where the program started in
    // `programFolder` finds it (the file: data/qmx.cld in that folder).
    virtual void freshDatabase(const QString& programFolder) = 0;
    // Opens the connection on the database of `programFolder`.
    virtual void open(db::Connection& c, const QString& programFolder) = 0;
    // Drops what freshDatabase made outside the folder (the server's database); the
    // folder itself goes with the test.
    virtual void removeDatabase(const QString& programFolder) { (void)programFolder; }
};

// The database server the test command started (scripts/with-server.sh): a fresh
// database for every test, made from a template that holds the empty schema, named in
// the program folder's settings file as a club names its server. Without the server the
// test fails, saying so.
TestEngine& serverTestEngine();
// The connection URL of the test server's database `name` ("postgres": the server's own).
QString testServerUrl(const QString& name);

// The encrypted file: a template made once per test process, copied for every test.
TestEngine& fileTestEngine();

// The engine of this test process.
TestEngine& engineUnderTest();
// Takes `--engine=NAME` out of the command line; false (with the reason on stderr) for
// an engine this build has no test engine for.
bool chooseEngine(int* argc, char** argv);

} // namespace testsupport
