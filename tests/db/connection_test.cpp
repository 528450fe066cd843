#include "core/errors.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/statement.h"
#include "tests/support/firstversion.h"
#include "tests/support/rulesfixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

using testsupport::ProgramFolder;

namespace {
QByteArray digest(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString openError(const QString& file, const QString& key) {
    db::Connection c;
    try {
        c.open(file, key);
    } catch (const core::Error& e) {
        return e.message();
    }
    return {};
}

// Every index of the file with its definition, by name.
QStringList indexes(db::Connection& c) {
    db::Statement st(c, QStringLiteral("select name, sql from main.sqlite_master where type='index' and sql is not null "
                                       "order by name"));
    QStringList out;
    while (st.next()) out << st.value(0).toString() + QLatin1Char('|') + st.value(1).toString();
    return out;
}
} // namespace

TEST(Connection, RefusesWrongKeyMissingFileAndNonDatabaseInItsOwnWords) {
    ProgramFolder folder;
    const QString file = folder.databaseFile();
    const QByteArray before = digest(file);

    const QString wrongKey = openError(file, QStringLiteral("not-the-key"));
    EXPECT_TRUE(wrongKey.startsWith(QStringLiteral("数据库密码不对"))) << wrongKey.toStdString();
    // The engine's text follows for support.
    EXPECT_TRUE(wrongKey.contains(QStringLiteral("file is encrypted or is not a database"))) << wrongKey.toStdString();
    EXPECT_EQ(digest(file), before) << "a refused open must leave the file untouched";

    EXPECT_TRUE(openError(folder.path() + QStringLiteral("/data/none.cld"), QStringLiteral("k"))
                    .startsWith(QStringLiteral("找不到数据库文件")));

    const QString junk = folder.path() + QStringLiteral("/data/junk.cld");
    QFile f(junk);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(8192, 'x'));
    f.close();
    EXPECT_TRUE(openError(junk, QStringLiteral("vq53nd28ksop")).contains(QStringLiteral("不是本系统的数据库文件")));

    EXPECT_TRUE(openError(file, QStringLiteral("vq53nd28ksop")).isEmpty());
}

TEST(Connection, AnEmptyFileIsRefusedAndLeftEmpty) {
    // An empty file opens as an empty database under any key: the refusal must come
    // before the journal mode or anything else is written into it.
    ProgramFolder folder;
    const QString empty = folder.path() + QStringLiteral("/data/empty.cld");
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString error = openError(empty, QStringLiteral("vq53nd28ksop"));
    EXPECT_TRUE(error.contains(QStringLiteral("empty.cld"))) << error.toStdString();
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    EXPECT_FALSE(QFile::exists(empty + QStringLiteral("-wal")));
}

TEST(Connection, FileIsEncryptedAndWritesAreDurableAcrossReopen) {
    ProgramFolder folder;
    {
        db::Connection c;
        c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
        db::execute(c, QStringLiteral("insert into [职务] ([职务名称]) values(:m)"), {{QStringLiteral("m"), QStringLiteral("前台")}});
    }
    QFile f(folder.databaseFile());
    f.open(QIODevice::ReadOnly);
    const QByteArray raw = f.readAll();
    EXPECT_FALSE(raw.startsWith("SQLite format 3"));
    EXPECT_FALSE(raw.contains(QStringLiteral("会员信息").toUtf8()));

    db::Connection c;
    c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
    EXPECT_EQ(db::scalar(c, QStringLiteral("select count(*) from [职务] where [职务名称]='前台'")).toInt(), 1);
}

TEST(Connection, RefusesAFileOfANewerSchema) {
    ProgramFolder folder;
    {
        db::Connection c;
        c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
        c.exec(QStringLiteral("PRAGMA user_version = %1;").arg(db::schema::kVersion + 1));
    }
    EXPECT_TRUE(openError(folder.databaseFile(), QStringLiteral("vq53nd28ksop")).contains(QStringLiteral("新")));
}

// A file of the first version gains the action log and the leave flag when it is opened, with its rows kept
// and a copy of the old file beside it.
// Version 4 indexes the locker rentals by the day they were taken (the business report).
TEST(Connection, MovesAFourthVersionFileForwardWithTheStatisticsIndex) {
    ProgramFolder folder;
    {
        db::Connection c;
        c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
        c.exec(QStringLiteral("drop index [ix_衣柜出租_登记日期]; PRAGMA user_version = 4;"));
    }
    db::Connection c;
    c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
    EXPECT_EQ(db::schema::userVersion(c), db::schema::kVersion);
    EXPECT_EQ(db::scalar(c, QStringLiteral("select count(*) from sqlite_master where type='index' and "
                                           "name='ix_衣柜出租_登记日期'"))
                  .toInt(),
              1);
    db::Statement plan(c, QStringLiteral("explain query plan select sum([租金]) from [衣柜出租] where "
                                         "[登记日期]>='2024-01-01 00:00:00' and [登记日期]<='2024-12-31 23:59:59'"));
    ASSERT_TRUE(plan.next());
    EXPECT_TRUE(plan.value(3).toString().contains(QStringLiteral("ix_衣柜出租_登记日期"))) << plan.value(3).toString().toStdString();
}

TEST(Connection, MovesAFirstVersionFileForward) {
    ProgramFolder folder;
    {
        db::Connection c;
        c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
        testsupport::makeFirstVersion(c);
    }
    db::Connection c;
    c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
    EXPECT_EQ(db::schema::userVersion(c), db::schema::kVersion);
    EXPECT_EQ(db::scalar(c, QStringLiteral("select count(*) from [操作日志]")).toInt(), 0);
    EXPECT_EQ(db::scalar(c, QStringLiteral("select count(*) from [职务] where [职务名称]='前台'")).toInt(), 1);
    // A leave recorded after the card was opened moved its expiry.
    EXPECT_EQ(db::scalar(c, QStringLiteral("select [顺延到期] from [会员请假]")).toInt(), 1);
    // An older exchange of membership days added what its points were worth at the
    // file's ratio (1000 points for 30 days); other goods added none.
    EXPECT_EQ(db::scalar(c, QStringLiteral("select group_concat([会籍天数]) from [兑换商品]")).toString(),
              QStringLiteral("75,0"));
    EXPECT_TRUE(QFile::exists(folder.databaseFile() + QStringLiteral(".v1.bak")));
}

// A file of the fourth version gains the goods summaries' indexes and the log viewer's in
// place of the log's date index: afterwards it holds exactly the indexes of a new file, and
// its rows are kept.
TEST(Connection, MovesAFourthVersionFileForwardToTheIndexesOfANewFile) {
    ProgramFolder fresh;
    QStringList expected;
    {
        db::Connection c;
        c.open(fresh.databaseFile(), QStringLiteral("vq53nd28ksop"));
        expected = indexes(c);
    }
    ProgramFolder folder;
    {
        db::Connection c;
        c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
        c.exec(QStringLiteral("drop index [ix_商品进退单_状态日期]; drop index [ix_会员消费_编号日期数量]; "
                              "drop index [ix_操作日志_时间列表]; create index [ix_操作日志_时间] on [操作日志]([时间]); "
                              "insert into [操作日志] ([时间],[功能]) values('2024-05-01 10:00:00','健身登记'); "
                              "insert into [会员消费] ([商品编号],[消费日期],[数量]) values('A01','2024-05-01 10:00:00',2); "
                              "PRAGMA user_version = 4;"));
        EXPECT_EQ(indexes(c).size(), expected.size() - 2);
        EXPECT_FALSE(indexes(c).filter(QStringLiteral("ix_操作日志_时间|")).isEmpty());
    }
    db::Connection c;
    c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
    EXPECT_EQ(db::schema::userVersion(c), db::schema::kVersion);
    EXPECT_EQ(indexes(c), expected);
    EXPECT_EQ(db::scalar(c, QStringLiteral("select sum([数量]) from [会员消费] where [商品编号]='A01'")).toInt(), 2);
    EXPECT_EQ(db::scalar(c, QStringLiteral("select count(*) from [操作日志]")).toInt(), 1);
    EXPECT_TRUE(QFile::exists(folder.databaseFile() + QStringLiteral(".v4.bak")));
}
