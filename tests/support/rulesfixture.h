#pragma once
// The fixture of the rules tests, which link tolva_rules only and run under a
// QCoreApplication: a temporary program folder with a fresh database, a fixed clock and
// the operator signed in as "超级用户". No widget header is reachable from here; the
// window tests extend it in fixture.h with the scripted prompts, modal windows and
// choosers.
#include "db/datamodule.h"
#include "tests/support/engines.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace testsupport {

// A fresh program folder with a fresh database of the engine (the file: data/qmx.cld
// copied from a database created once per process).
class ProgramFolder {
public:
    explicit ProgramFolder(TestEngine& engine = engineUnderTest());
    ~ProgramFolder();
    QString path() const { return m_dir.path(); }
    QString databaseFile() const;

private:
    QTemporaryDir m_dir;
    TestEngine& m_engine;
};

// The moment tests start at unless they set another: Friday 2024-05-10 10:00:00.
QDateTime defaultNow();

// A test with the data module open on a fresh database of the engine, the clock fixed at
// defaultNow() and the operator signed in as "超级用户".
class RulesTest : public ::testing::Test {
protected:
    explicit RulesTest(TestEngine& engine = engineUnderTest());
    ~RulesTest() override;

    void setNow(const QDateTime& t);
    db::DataModule& dm() { return m_dm; }
    db::Connection& conn() { return m_dm.mainADOC; }
    // Rows of a query, each as "a|b|c" (null as "<null>"): handy to compare tables.
    QStringList rows(const QString& sql, const QVariantMap& params = {});
    QVariant one(const QString& sql, const QVariantMap& params = {});
    long long count(const QString& table);

    TestEngine& testEngine;
    ProgramFolder folder;

private:
    db::DataModule m_dm;
};

// Inserts one row into `table`, its columns given by name; what is not named takes the
// column's default.
void insertRow(db::Connection& c, const QString& table, const QVariantMap& columns);

} // namespace testsupport
