#include "core/errors.h"
#include "db/connection.h"
#include "db/fileengine.h"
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

namespace {
// The tables that had no key but the engine's row number up to the sixth version.
const char* const kKeylessBefore7[] = {"会员信息", "会员充值", "金额记录", "操作人员", "工作人员操作权限",
                                       "操作权限集合表", "其它设置", "用户信息", "商品进退单", "会员消费",
                                       "会员私教汇总", "会员提醒"};

QStringList dump(db::Connection& c, const QString& sql) {
    db::Statement st(c, sql);
    QStringList out;
    while (st.next()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i)
            cells << (st.value(i).isNull() ? QStringLiteral("<null>") : st.value(i).toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Every table of the file with its columns (name, type, default), by name.
QStringList tableShapes(db::Connection& c) {
    QStringList out;
    for (const QString& t : dump(c, QStringLiteral("select name from main.sqlite_master where type='table' and "
                                                   "name not like 'sqlite_%' order by name")))
        out << t + QStringLiteral(": ") + dump(c, QStringLiteral("PRAGMA main.table_info([%1])").arg(t)).join(QLatin1Char(','));
    return out;
}

// The file's tables put back into the sixth version's shape: the tables above without
// 编号, each row stored under its 编号 as the engine's row number, indexes as they were.
void toSixthVersion(db::Connection& c) {
    for (const char* table : kKeylessBefore7) {
        const QString t = QString::fromUtf8(table);
        QString create = db::scalar(c, QStringLiteral("select sql from main.sqlite_master where type='table' and name=:t"),
                                    {{QStringLiteral("t"), t}})
                             .toString();
        const QString key = QStringLiteral(", [编号] INTEGER PRIMARY KEY AUTOINCREMENT");
        ASSERT_TRUE(create.contains(key)) << create.toStdString();
        create.remove(key).replace(QStringLiteral("CREATE TABLE ["), QStringLiteral("CREATE TABLE main.["));
        QStringList columns;
        for (const QString& r : dump(c, QStringLiteral("PRAGMA main.table_info([%1])").arg(t)))
            if (r.section(QLatin1Char('|'), 1, 1) != QStringLiteral("编号"))
                columns << QLatin1Char('[') + r.section(QLatin1Char('|'), 1, 1) + QLatin1Char(']');
        const QStringList indexSql = dump(c, QStringLiteral("select sql from main.sqlite_master where type='index' and "
                                                            "tbl_name='%1' and sql is not null").arg(t));
        c.exec(QStringLiteral("ALTER TABLE main.[%1] RENAME TO [%1_7]; %2; INSERT INTO main.[%1] (rowid,%3) "
                              "SELECT [编号],%3 FROM main.[%1_7]; DROP TABLE main.[%1_7]; %4;")
                   .arg(t, create, columns.join(QLatin1Char(',')), indexSql.join(QStringLiteral("; "))));
    }
    c.exec(QStringLiteral("PRAGMA user_version = 6;"));
}
} // namespace

// A file of the sixth version: every table without a key of its own gets 编号, filled with
// the row's old row number (gaps where rows were deleted stay), with every row, sum and
// index kept; afterwards its tables are exactly those of a new file, and new rows take
// numbers after the highest, never one given before.
TEST(Connection, MovesASixthVersionFileForwardWithAKeyOnEveryTable) {
    ProgramFolder fresh;
    QStringList shapes, expectedIndexes;
    {
        db::Connection c;
        c.open(fresh.databaseFile(), QStringLiteral("vq53nd28ksop"));
        shapes = tableShapes(c);
        expectedIndexes = indexes(c);
    }
    const QStringList sums = {
        QStringLiteral("select count(*),sum([卡内余额]),sum([会员积分]),sum([刷卡次数]) from [会员信息]"),
        QStringLiteral("select count(*),sum([充值金额]),sum([优惠金额]) from [会员充值]"),
        QStringLiteral("select count(*),sum([储值卡]),sum([现金]),sum([信用卡]) from [金额记录]"),
        QStringLiteral("select count(*),sum([数量]),sum([总金额]) from [商品进退单]"),
        QStringLiteral("select count(*),sum([数量]),sum([总金额]) from [会员消费]"),
        QStringLiteral("select count(*),sum([数量]) from [会员私教汇总]"),
        QStringLiteral("select count(*),sum([操作权限]) from [工作人员操作权限]"),
    };
    ProgramFolder folder;
    QStringList before, beforeSums;
    {
        db::Connection c;
        c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
        c.exec(QStringLiteral(
            "insert into [会员信息] ([会员卡号],[会员姓名],[卡内余额],[会员积分],[刷卡次数]) values"
            "('K1','甲',100.5,3,7),('K2','乙',0,0,0),('K3','丙',20.25,null,2); "
            "delete from [会员信息] where [会员卡号]='K2'; "
            "insert into [会员充值] ([充值日期],[会员卡号],[充值金额],[优惠金额],[充值说明]) values"
            "('2024-05-01 09:00:00','K1',100,10,'会员交费'),('2024-05-02 09:00:00','K3',20.25,0,'会员交费'); "
            "insert into [金额记录] ([会员卡号],[储值卡],[现金],[信用卡],[日期]) values"
            "('K1',9.5,0,0,'2024-05-03 10:00:00'),('K3',0,12.3,1,'2024-05-03 11:00:00'); "
            "insert into [商品进退单] ([日期],[状态说明],[商品编号],[数量],[总金额]) values"
            "('2024-05-01 00:00:00','采购进货','A01',10,80),('2024-05-03 00:00:00','商品销售','A01',-1,-9.5); "
            "insert into [会员消费] ([消费日期],[会员卡号],[商品编号],[数量],[总金额]) values"
            "('2024-05-03 10:00:00','K1','A01',1,9.5),('2024-05-03 10:00:00','K1','B01',2,4),"
            "('2024-05-03 11:00:00','K3','A02',3,12.3); "
            "delete from [会员消费] where [商品编号]='B01'; "
            "insert into [会员私教汇总] ([会员卡号],[会员姓名],[教练姓名],[数量]) values('K1','甲','王',5),('K3','丙',null,2); "
            "insert into [操作人员] ([操作人员],[操作密码]) values('前台',''); "
            "insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) values"
            "('前台','前台操作','健身登记',1),('前台','前台操作','增加消费',0); "
            "insert into main.[会员提醒] ([提醒类型],[提醒时间],[提醒内容]) values('生日提醒','05-12','会员生日提醒');"));
        for (const char* t : kKeylessBefore7)
            before << dump(c, QStringLiteral("select * from main.[%1] order by [编号]").arg(QString::fromUtf8(t)));
        toSixthVersion(c);
        for (const QString& s : sums) beforeSums << dump(c, s);
    }
    db::Connection c;
    c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
    EXPECT_EQ(db::schema::userVersion(c), db::schema::kVersion);
    EXPECT_TRUE(QFile::exists(folder.databaseFile() + QStringLiteral(".v6.bak")));
    QStringList after, afterSums;
    for (const char* t : kKeylessBefore7)
        after << dump(c, QStringLiteral("select * from main.[%1] order by [编号]").arg(QString::fromUtf8(t)));
    for (const QString& s : sums) afterSums << dump(c, s);
    EXPECT_EQ(after, before);
    EXPECT_EQ(afterSums, beforeSums);
    EXPECT_EQ(dump(c, QStringLiteral("select [编号],[会员卡号] from [会员信息] order by [编号]")),
              (QStringList{QStringLiteral("1|K1"), QStringLiteral("3|K3")}));
    EXPECT_EQ(tableShapes(c), shapes);
    EXPECT_EQ(indexes(c), expectedIndexes);

    // A new row is numbered after the highest; the number of a deleted last row is not given again.
    db::execute(c, QStringLiteral("insert into [会员消费] ([会员卡号]) values('K9')"));
    EXPECT_EQ(db::scalar(c, QStringLiteral("select [编号] from [会员消费] where [会员卡号]='K9'")).toInt(), 4);
    db::execute(c, QStringLiteral("delete from [会员消费] where [会员卡号]='K9'"));
    db::execute(c, QStringLiteral("insert into [会员消费] ([会员卡号]) values('K9')"));
    EXPECT_EQ(db::scalar(c, QStringLiteral("select [编号] from [会员消费] where [会员卡号]='K9'")).toInt(), 5);
}

// What only a file has is asked of the connection's file engine; without one (no file
// open, or an engine that is no file) the operator is told in words.
TEST(Connection, WhatOnlyAFileHasNeedsTheFileEngineAndSaysSoWithoutOne) {
    ProgramFolder folder;
    db::Connection c;
    EXPECT_EQ(c.fileEngine(), nullptr);
    try {
        db::requireFileEngine(c, QStringLiteral("数据压缩"));
        ADD_FAILURE() << "no file engine, no refusal";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("“数据压缩”只用于本机的数据库文件；当前的数据库不是数据库文件，请用数据库服务器自己的工具。"));
    }
    c.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
    db::FileEngine& file = db::requireFileEngine(c, QStringLiteral("数据压缩"));
    EXPECT_EQ(file.file(), folder.databaseFile());
    EXPECT_EQ(file.integrityCheck(false, 5), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(file.schemaVersion(), db::schema::kVersion);
}
