// The server engine on the server the test command started: how it connects and fails
// to, what its values come back as, the schema it holds, and its failures' kinds.
#include "core/errors.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/paths.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/schema.h"
#include "db/serverengine.h"
#include "db/statement.h"
#include "tests/support/rulesfixture.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QFile>

using testsupport::RulesTest;

namespace {

// What a failed open reported, copied out of the exception so that it outlives the handler.
struct Refusal {
    db::Failure kind;
    QString message;
    QString engineText;
};

// Tries one connection on an engine of its own, which is gone again on return. An open that
// succeeds comes back as Other with "<opened>", so a test expecting a specific kind fails on it as
// well.
Refusal refusal(const QString& url, const QString& password) {
    db::ServerEngine e;
    try {
        e.open(url, password, QStringLiteral("test"));
    } catch (const db::EngineError& x) {
        return {x.kind(), x.message(), x.engineText()};
    }
    return {db::Failure::Other, QStringLiteral("<opened>"), {}};
}

// Everything after the first "host=" in the server's address, or an empty string when there is
// none: an address ending in "host=/tmp/x" gives "/tmp/x".
QString socketFolder() { return qEnvironmentVariable("TOLVA_TEST_SERVER").section(QStringLiteral("host="), 1); }

// The address names the user but carries no password; that goes to open() separately. The three
// values are filled in by one arg() call, so a percent sign inside one of them is not taken for a
// placeholder.
QString passwordUserUrl(const QString& database) {
    return QStringLiteral("postgresql://%1@/%2?host=%3")
        .arg(qEnvironmentVariable("TOLVA_TEST_SERVER_PASSWORD_USER"), database, socketFolder());
}

} // namespace

TEST(ServerFailureKinds, FromTheSqlState) {
    // The whole five-character code decides, not its class: 53100 is DiskFull while 53300 falls to
    // Other. A deadlock, 40P01, counts as Serialization just as 40001 does.
    const struct {
        const char* state;
        db::Failure kind;
    } cases[] = {
        {"40001", db::Failure::Serialization}, {"40P01", db::Failure::Serialization}, {"23505", db::Failure::Constraint},
        {"23502", db::Failure::Constraint},    {"08006", db::Failure::LostConnection}, {"57P01", db::Failure::LostConnection},
        {"53100", db::Failure::DiskFull},      {"28P01", db::Failure::WrongKey},       {"3D000", db::Failure::NotADatabase},
        {"55P03", db::Failure::Busy},          {"42601", db::Failure::Other},          {"53300", db::Failure::Other},
    };
    // The code is added to the message so that a failing row can be told from the others.
    for (const auto& c : cases) EXPECT_EQ(db::serverFailureKind(c.state), c.kind) << c.state;
}

TEST(ServerConnect, RefusesInTheOperatorsWordsAndNeverShowsThePassword) {
    // Without the variable socketFolder() is empty and the addresses below would point nowhere
    // useful, so the test stops here.
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("TOLVA_TEST_SERVER")) << "the test command starts the server";
    // Unusual enough that finding it in the message can only mean the password itself was put
    // there.
    const QString wrong = QStringLiteral("not-the-password-8c1f");
    const Refusal badPassword = refusal(passwordUserUrl(QStringLiteral("postgres")), wrong);
    EXPECT_EQ(badPassword.kind, db::Failure::WrongKey);
    // Only the beginning of the message is fixed; what follows it is left open.
    EXPECT_TRUE(badPassword.message.startsWith(QStringLiteral("数据库服务器不接受用户 tolva_pw 的密码"))) << badPassword.message.toStdString();
    EXPECT_FALSE(badPassword.message.contains(wrong));

    // An empty password must be reported as the same kind as a wrong one.
    const Refusal noPassword = refusal(passwordUserUrl(QStringLiteral("postgres")), QString());
    EXPECT_EQ(noPassword.kind, db::Failure::WrongKey) << noPassword.message.toStdString();

    const Refusal noDatabase = refusal(testsupport::testServerUrl(QStringLiteral("no_such_club")), QString());
    EXPECT_EQ(noDatabase.kind, db::Failure::NotADatabase);
    EXPECT_TRUE(noDatabase.message.startsWith(QStringLiteral("数据库服务器上没有数据库 no_such_club"))) << noDatabase.message.toStdString();

    // The folder exists but holds no server socket, so the attempt fails before any login and the
    // kind is CantOpen rather than WrongKey.
    QTemporaryDir nowhere;
    const Refusal unreachable = refusal(QStringLiteral("postgresql://tolva@/postgres?host=%1").arg(nowhere.path()), QString());
    EXPECT_EQ(unreachable.kind, db::Failure::CantOpen);
    EXPECT_TRUE(unreachable.message.startsWith(QStringLiteral("无法连接数据库服务器"))) << unreachable.message.toStdString();
}

TEST(ServerConnect, TakesThePasswordFromTheSettingsOrThePassFile) {
    const QString password = qEnvironmentVariable("TOLVA_TEST_SERVER_PASSWORD");
    ASSERT_FALSE(password.isEmpty());
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("tolva.INI"));
    {
        // The inner block matters: QSettings writes its changes out when it is destroyed, so the
        // file is complete before core::Settings reads it.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("tolva/Database"), passwordUserUrl(QStringLiteral("postgres")));
        s.setValue(QStringLiteral("tolva/Password"), password);
    }
    const core::Settings settings(ini);
    db::ServerEngine fromSettings;
    fromSettings.open(settings.database(), settings.serverPassword(), settings.desk());
    EXPECT_TRUE(fromSettings.isOpen());
    // location() is text that may be shown, so the password must not turn up in it.
    EXPECT_FALSE(fromSettings.location().contains(password)) << fromSettings.location().toStdString();

    // No Password in the settings: libpq's pass file has it.
    const QString passFile = dir.filePath(QStringLiteral("pgpass"));
    QFile f(passFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A pass file line is host:port:database:user:password, and the three stars match any server
    // and database.
    f.write(QStringLiteral("*:*:*:%1:%2\n").arg(qEnvironmentVariable("TOLVA_TEST_SERVER_PASSWORD_USER"), password).toUtf8());
    // Closed before connecting so that the line has really reached the file when libpq reads it.
    f.close();
    // On Unix libpq ignores a pass file that group or others can access, so it is limited to its
    // owner.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The variable holds for the whole process, so it is set just for this open and removed after
    // it.
    qputenv("PGPASSFILE", passFile.toLocal8Bit());
    db::ServerEngine fromPassFile;
    // With an empty password argument, a successful open shows that the pass file supplied it.
    fromPassFile.open(passwordUserUrl(QStringLiteral("postgres")), QString(), QStringLiteral("test"));
    qunsetenv("PGPASSFILE");
    EXPECT_TRUE(fromPassFile.isOpen());
}

// The server's own tests on a fresh database of the schema, as every rules test gets one.
class ServerDatabase : public RulesTest {};

TEST_F(ServerDatabase, HoldsEveryTableOfTheSchemaInItsOrderWithExactMoneyAndTheCCollation) {
    // The queries below read PostgreSQL's own catalogs, so going on with another engine would make
    // no sense.
    ASSERT_EQ(QString::fromLatin1(testEngine.name()), QStringLiteral("server"));
    EXPECT_EQ(db::schema::userVersion(conn()), db::schema::kVersion);
    EXPECT_EQ(one(QStringLiteral("select datcollate from pg_database where datname=current_database()")).toString(),
              QStringLiteral("C"));
    for (const db::schema::Table& t : db::schema::tables()) {
        // Builds "name|type" for each column. The type is cut before " generated" and " primary",
        // because information_schema reports the bare type without those clauses.
        QStringList expected;
        for (const db::schema::Column& c : t.columns)
            expected << QString::fromUtf8(c.name) + QLatin1Char('|') +
                            conn().dialect().columnType(c.type).section(QStringLiteral(" generated"), 0, 0).section(
                                QStringLiteral(" primary"), 0, 0);
        // data_type says just "numeric", so precision and scale are added back to compare money
        // columns exactly. Sorting by ordinal_position makes a wrong column order fail too.
        const QStringList got = rows(QStringLiteral(
            "select column_name, case when data_type='numeric' then 'numeric(' || numeric_precision || ',' || numeric_scale || ')' "
            "else data_type end from information_schema.columns where table_schema='public' and table_name=:t order by ordinal_position"),
            {{QStringLiteral("t"), QString::fromUtf8(t.name)}});
        EXPECT_EQ(got, expected) << t.name;
    }
    EXPECT_EQ(count(QStringLiteral("操作权限集合表")), static_cast<long long>(db::schema::functions().size()));
    // A fresh database holds exactly one operator; the rollback test below counts on that.
    EXPECT_EQ(rows(QStringLiteral("select [操作人员] from [操作人员]")), QStringList{QStringLiteral("超级用户")});
}

TEST_F(ServerDatabase, GivesTheValuesTheFileGives) {
    testsupport::insertRow(conn(), QStringLiteral("会员信息"),
                           {{QStringLiteral("会员卡号"), QStringLiteral("0001")},
                            {QStringLiteral("卡内余额"), QVariant::fromValue(core::Money::fromCents(1250))},
                            {QStringLiteral("会员积分"), 2.5},
                            {QStringLiteral("刷卡次数"), 7},
                            {QStringLiteral("加入时间"), QDate(2024, 5, 10)}});
    // 会员姓名 was not inserted, so it covers null. The comparison and the window count cover a
    // boolean and a computed number.
    db::Statement st(conn(), QStringLiteral("select [会员卡号],[卡内余额],[会员积分],[刷卡次数],[加入时间],[会员姓名],"
                                            "[卡内余额]>=:je,count(*) over () from [会员信息] where [会员卡号]=:k"));
    // The bound amount equals the stored 12.50, so the comparison is tested right at its limit and
    // must give 1.
    st.bind(QStringLiteral("k"), QStringLiteral("0001")).bind(QStringLiteral("je"), QVariant::fromValue(core::Money::fromCents(1250)));
    ASSERT_TRUE(st.next());
    // A date stored from a QDate comes back as text with a midnight time, money as a double, a
    // boolean as the integer 1 and null as an invalid QVariant.
    const struct {
        QMetaType::Type type;
        QVariant value;
    } expected[] = {
        {QMetaType::QString, QStringLiteral("0001")}, {QMetaType::Double, 12.5}, {QMetaType::Double, 2.5},
        {QMetaType::LongLong, 7LL}, {QMetaType::QString, QStringLiteral("2024-05-10 00:00:00")},
        {QMetaType::UnknownType, QVariant()}, {QMetaType::LongLong, 1LL}, {QMetaType::LongLong, 1LL},
    };
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        // The type is checked apart from the value because QVariant can call an integer and a
        // double equal.
        EXPECT_EQ(st.value(i).typeId(), expected[i].type) << i;
        EXPECT_EQ(st.value(i), expected[i].value) << i;
    }
    EXPECT_FALSE(st.next());
    EXPECT_EQ(one(QStringLiteral("select sum([刷卡次数]) from [会员信息]")), QVariant(7LL));
}

TEST_F(ServerDatabase, ReturnsTheInsertedKeyAndTheChangedRows) {
    EXPECT_EQ(db::execute(conn(), QStringLiteral("insert into [职务] ([职务名称]) values(:m)"), {{QStringLiteral("m"), QStringLiteral("前台")}}),
              1);
    // Read straight after the insert, before another statement runs on this connection, then used
    // to find the row again.
    const long long id = conn().insertedId();
    EXPECT_EQ(one(QStringLiteral("select [职务名称] from [职务] where [编号]=:id"), {{QStringLiteral("id"), id}}).toString(),
              QStringLiteral("前台"));
    // There is no where clause, so every row counts: the new one and three that were there before
    // it.
    EXPECT_EQ(db::execute(conn(), QStringLiteral("update [职务] set [职务名称]=[职务名称] || 'x'")), 4);
    EXPECT_EQ(db::execute(conn(), QStringLiteral("delete from [职务] where [编号]=:id"), {{QStringLiteral("id"), id}}), 1);
}

TEST_F(ServerDatabase, NamesTheKindOfAFailedStatementAndRollsTheActionBack) {
    // Gives the kind of the EngineError an action threw, or Other when it threw none, so expecting
    // a specific kind also fails when nothing goes wrong.
    const auto failure = [&](const std::function<void()>& action) {
        try {
            action();
        } catch (const db::EngineError& e) {
            return e.kind();
        }
        return db::Failure::Other;
    };
    const auto addOperator = [&](const QString& name) {
        db::execute(conn(), QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:n,'')"), {{QStringLiteral("n"), name}});
    };
    // The second insert repeats the name and throws before the commit, so `tx` is destroyed
    // uncommitted and must undo the first insert.
    EXPECT_EQ(failure([&] {
                  db::Transaction tx(conn());
                  addOperator(QStringLiteral("甲"));
                  addOperator(QStringLiteral("甲"));
                  tx.commit();
              }),
              db::Failure::Constraint);
    EXPECT_FALSE(conn().inTransaction());
    // The one row left is the operator a fresh database starts with.
    EXPECT_EQ(count(QStringLiteral("操作人员")), 1) << "the action's first row went with it";

    // Two desks read the same balance and each writes what it computed from it: the one
    // that commits second loses, as a serialization failure, not as a lost update.
    testsupport::insertRow(conn(), QStringLiteral("会员信息"),
                           {{QStringLiteral("会员卡号"), QStringLiteral("0001")}, {QStringLiteral("卡内余额"), 100}});
    db::Connection other;
    testEngine.open(other, folder.path());
    const QString read = QStringLiteral("select [卡内余额] from [会员信息] where [会员卡号]='0001'");
    const QString write = QStringLiteral("update [会员信息] set [卡内余额]=:v where [会员卡号]='0001'");
    // Both transactions are open and both have read 100 before either writes; without that overlap
    // there would be no conflict.
    db::Transaction first(conn());
    const double mine = db::scalar(conn(), read).toDouble();
    EXPECT_EQ(failure([&] {
                  db::Transaction second(other);
                  const double theirs = db::scalar(other, read).toDouble();
                  // Stores 70 and commits before the other desk writes. Both desks run on this one
                  // thread, so if `first` still held the row, the second update would wait for a
                  // commit that could never come.
                  db::execute(conn(), write, {{QStringLiteral("v"), mine - 30}});
                  first.commit();
                  db::execute(other, write, {{QStringLiteral("v"), theirs - 50}});
                  second.commit();
              }),
              db::Failure::Serialization);
    // 100 - 30 = 70. A lost update would have left 50.
    EXPECT_EQ(one(read).toDouble(), 70.0);
}
