/*
 * Sets up the surroundings of a rules test and puts them back afterwards. ProgramFolder has the
 * engine make its database in a temporary folder and points core at that folder; RulesTest then
 * fixes the clock, fills the session and opens the data module there. Clock, session and program
 * folder are state that core shares beyond one test, so the destructors reset all three.
 */
#include "tests/support/rulesfixture.h"

#include "core/clock.h"
#include "core/paths.h"
#include "core/session.h"
#include "db/schema.h"
#include "db/statement.h"


namespace testsupport {
namespace {

QString cellText(const QVariant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); }

} // namespace

ProgramFolder::ProgramFolder(TestEngine& engine) : m_engine(engine) {
    engine.freshDatabase(m_dir.path());
    core::setProgramFolder(m_dir.path());
}

// The engine removes its database while the folder still exists: m_dir is destroyed only after
// this body.
ProgramFolder::~ProgramFolder() {
    core::setProgramFolder(QString());
    m_engine.removeDatabase(m_dir.path());
}

QString ProgramFolder::databaseFile() const { return core::databaseFileIn(m_dir.path()); }

QDateTime defaultNow() { return QDateTime(QDate(2024, 5, 10), QTime(10, 0, 0)); }

RulesTest::RulesTest(TestEngine& e) : testEngine(e), folder(e) {
    core::setFixedNow(defaultNow());
    core::session().operatorName = QString::fromUtf8(db::schema::kSuperUser);
    core::session().clubName = QStringLiteral("健身俱乐部");
    testEngine.open(m_dm.mainADOC, folder.path());
}

// Closes the connection before the `folder` member is destroyed and has the engine remove the
// database.
RulesTest::~RulesTest() {
    m_dm.closeAll();
    m_dm.mainADOC.close();
    core::setFixedNow(QDateTime());
    core::session() = core::Session();
}

void RulesTest::setNow(const QDateTime& t) { core::setFixedNow(t); }

QStringList RulesTest::rows(const QString& sql, const QVariantMap& params) {
    db::Statement st(conn(), sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) st.bind(it.key(), it.value());
    QStringList out;
    while (st.next()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i) cells << cellText(st.value(i));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QVariant RulesTest::one(const QString& sql, const QVariantMap& params) { return db::scalar(conn(), sql, params); }

long long RulesTest::count(const QString& table) {
    return db::scalar(conn(), QStringLiteral("select count(*) from [%1]").arg(table)).toLongLong();
}

// Values are bound, while table and column names go into the SQL as given. Columns {a: 1, b: 2}
// become "insert into [t] ([a],[b]) values(:p0,:p1)"; numbering the parameters keeps column names
// out of the parameter names.
void insertRow(db::Connection& c, const QString& table, const QVariantMap& columns) {
    QStringList names, params;
    QVariantMap values;
    int i = 0;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it, ++i) {
        names << QLatin1Char('[') + it.key() + QLatin1Char(']');
        params << QStringLiteral(":p%1").arg(i);
        values.insert(QStringLiteral("p%1").arg(i), it.value());
    }
    db::execute(c,
                QStringLiteral("insert into [%1] (%2) values(%3)")
                    .arg(table, names.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
                values);
}

} // namespace testsupport
