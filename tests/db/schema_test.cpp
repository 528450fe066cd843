/*
 * Compares the layout and first rows of the database with what the program expects, then checks
 * the in-memory shadows of scratch tables and the permissions created for a new function. The
 * layout is read from SQLite's own catalogue, not from the code that creates it. The main. prefix
 * matters throughout: it names the table in the file, while a bare name finds a temporary table of
 * that name first.
 */
#include "core/password.h"
#include "db/schema.h"
#include "db/statement.h"
#include "tests/support/rulesfixture.h"

#include <QFile>

class SchemaTest : public testsupport::RulesTest {};

// Every table of the file with its columns in their stored order, and every index with its
// columns, against a reviewed golden list: a change to the schema shows up in review.
TEST_F(SchemaTest, EveryTableAndColumnInTheStatedOrder) {
    QStringList got;
    db::Statement tables(conn(), QStringLiteral("select name from main.sqlite_master where type='table' and "
                                                "name not like 'sqlite_%' order by name"));
    while (tables.next()) {
        const QString t = tables.value(0).toString();
        QStringList cols;
        // A table_info row starts with position, name and type, so sections 1 to 2 keep the name
        // and type: "0|x|TEXT|0|<null>|0" becomes "x|TEXT".
        for (const QString& r : rows(QStringLiteral("PRAGMA main.table_info([%1])").arg(t)))
            cols << r.section(QLatin1Char('|'), 1, 2);
        got << t + QStringLiteral(": ") + cols.join(QStringLiteral(", "));
    }
    // Then every index: unique or not, its name, table and columns.
    db::Statement indexes(conn(), QStringLiteral("select name, tbl_name, sql from main.sqlite_master where type='index' "
                                                 "and sql is not null order by name"));
    // Indexes that SQLite creates itself for a PRIMARY KEY or UNIQUE constraint have no sql text,
    // and the query leaves them out.
    while (indexes.next()) {
        const QString sql = indexes.value(2).toString();
        const bool unique = sql.startsWith(QStringLiteral("CREATE UNIQUE"), Qt::CaseInsensitive);
        // The text from the last opening parenthesis is the column list: "... on t(a,b)" gives
        // "(a,b)".
        got << QStringLiteral("%1index %2 on %3%4")
                   .arg(unique ? QStringLiteral("unique ") : QString(), indexes.value(0).toString(),
                        indexes.value(1).toString(), sql.mid(sql.lastIndexOf(QLatin1Char('('))));
    }
    QFile golden(QStringLiteral(TOLVA_SOURCE_DIR "/tests/db/schema.golden"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly | QIODevice::Text));
    // Skipping empty parts drops the piece after a final line break, which would otherwise count
    // as one more expected line.
    const QStringList expected = QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

TEST_F(SchemaTest, SeedRowsOfANewDatabase) {
    EXPECT_EQ(count(QStringLiteral("其它设置")), 1);
    EXPECT_EQ(count(QStringLiteral("用户信息")), 1);
    EXPECT_EQ(rows(QStringLiteral("select [操作人员] from [操作人员]")), QStringList{QStringLiteral("超级用户")});
    const QString hash = one(QStringLiteral("select [操作密码] from [操作人员]")).toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    // The hash includes a random salt, so it cannot be compared with a fixed text; the initial
    // password has to be verified against it.
    EXPECT_TRUE(core::verifyPassword(QString::fromLatin1(db::schema::kInitialSuperUserPassword), hash));
    EXPECT_EQ(QString::fromLatin1(db::schema::kInitialSuperUserPassword).size(), 4);

    EXPECT_EQ(count(QStringLiteral("操作权限集合表")), 40);
    // As many distinct names as rows means that no function is listed twice.
    EXPECT_EQ(one(QStringLiteral("select count(distinct [系统功能名称]) from [操作权限集合表]")).toInt(), 40);
    EXPECT_EQ(rows(QStringLiteral("select [商品编号],[商品名称],[是否兑换],[是否计库存] from [商品信息]")),
              QStringList{QStringLiteral("000000|积分换会籍|1|0")});
    EXPECT_EQ(rows(QStringLiteral("select [职务名称] from [职务] order by [编号]")),
              (QStringList{QStringLiteral("健身教练"), QStringLiteral("私人教练"), QStringLiteral("会籍顾问")}));
    EXPECT_EQ(db::schema::userVersion(conn()), db::schema::kVersion);
}

TEST_F(SchemaTest, ScratchTablesAreShadowedInMemory) {
    // The insert and the first count use the bare name and so meet the shadow; main. reaches past
    // it to the table in the file, which stays empty.
    dm().run(QStringLiteral("insert into [临时会员登记] ([序号]) values(1)"));
    EXPECT_EQ(count(QStringLiteral("临时会员登记")), 1);
    EXPECT_EQ(one(QStringLiteral("select count(*) from main.[临时会员登记]")).toInt(), 0);
    // Journal tables are not shadowed.
    dm().run(QStringLiteral("insert into [会员登记] ([会员卡号]) values('A')"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from main.[会员登记]")).toInt(), 1);
}

TEST_F(SchemaTest, AFunctionAddedLaterIsDeniedToExistingOperators) {
    // The operator has to exist before addFunction runs. The seeded 超级用户 exists too, yet the
    // expected list shows that it gets no row.
    dm().run(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values('甲','')"));
    db::schema::addFunction(conn(), QStringLiteral("前台操作"), QStringLiteral("新功能"));
    EXPECT_EQ(rows(QStringLiteral("select [操作人员],[操作权限] from [工作人员操作权限] where [系统功能名称]='新功能'")),
              QStringList{QStringLiteral("甲|0")});
}
