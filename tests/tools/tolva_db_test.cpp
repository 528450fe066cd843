// tolva-db run as a program: what it writes, what it refuses, and the exit codes.
#include "core/errors.h"
#include "db/connection.h"
#include "db/statement.h"
#include "tests/support/firstversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The key of a file that init made with neither a settings file nor --password; the tests open
// such files with it directly.
const QString kKey = QStringLiteral("vq53nd28ksop");

// The macro must expand to a quoted string, since it is joined to the rest of the path at compile
// time.
QString toolPath() {
    return QStringLiteral(TOLVA_BINARY_DIR "/tools/tolva-db");
}

// The code stays -1 for a run that timed out or crashed, so it cannot be mistaken for the 0, 1 or
// 2 the tests expect.
struct Result {
    int code = -1;
    QString out;
    QString err;
};

Result run(const QStringList& args) {
    QProcess p;
    p.start(toolPath(), args);
    Result r;
    // Allows three minutes. A program that could not be started also ends up here, because there
    // is nothing to wait for. After kill() the second wait lets the process end before the
    // QProcess object goes away.
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "tolva-db did not finish: " << args.join(QLatin1Char(' ')).toStdString();
        return r;
    }
    // exitCode() means something only after a normal exit, so a crash is turned into -1.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

long long count(db::Connection& c, const QString& sql) {
    return db::scalar(c, sql).toLongLong();
}

class TolvaDb : public ::testing::Test {
  protected:
    void SetUp() override {
        // The skip returns from SetUp, and googletest then leaves the test body out, so a build
        // without the tool reports skipped tests and not failures.
        if (!QFileInfo(toolPath()).isExecutable())
            GTEST_SKIP() << "tolva-db is not built at " << toolPath().toStdString();
        ASSERT_TRUE(dir.isValid());
    }
    // Only forms the path. The folder does not exist until init or the test itself makes it, and
    // the usage test relies on that.
    QString folder(const QString& name = QStringLiteral("club")) const {
        return dir.path() + QLatin1Char('/') + name;
    }
    QString file(const QString& name = QStringLiteral("club")) const {
        return folder(name) + QStringLiteral("/data/qmx.cld");
    }

    // Each test gets its own fixture object and so its own empty directory, removed with its
    // contents at the end. Connections local to a test body are closed before that.
    QTemporaryDir dir;
};

// The first connection lives in an inner block so that it is closed before the second init runs.
// That run must fail for the file's existence, not because the test still holds the file open.
TEST_F(TolvaDb, InitCreatesKeyedDatabaseAndNeverOverwritesIt) {
    const Result first = run({QStringLiteral("init"), folder()});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    {
        db::Connection c;
        c.open(file(), kKey);
        EXPECT_EQ(count(c, QStringLiteral("select count(*) from [操作人员] where [操作人员]='超级用户'")), 1);
        EXPECT_EQ(count(c, QStringLiteral("select count(*) from [其它设置]")), 1);
        EXPECT_EQ(count(c, QStringLiteral("select count(*) from [会员信息]")), 0);
        // The mark that must survive: an init that wrote the file anew would lose this name, and
        // the last check would see it.
        c.exec(QStringLiteral("update [用户信息] set [用户名称]='留下的俱乐部'"));
    }
    db::Connection wrong;
    EXPECT_THROW(wrong.open(file(), QStringLiteral("not-the-key")), core::Error);

    const Result second = run({QStringLiteral("init"), folder()});
    EXPECT_EQ(second.code, 1);
    EXPECT_TRUE(second.err.contains(QStringLiteral("数据库文件已存在"))) << second.err.toStdString();
    db::Connection c;
    c.open(file(), kKey);
    EXPECT_EQ(db::scalar(c, QStringLiteral("select [用户名称] from [用户信息]")).toString(),
              QStringLiteral("留下的俱乐部"));
}

// The file is created under the key from the settings file, so the usual key must not open it. Of
// the two checks, the one without --password finds the right key in the settings and passes; the
// one with --password must use the key it was given, although the settings hold the right one, and
// so fails.
TEST_F(TolvaDb, KeyComesFromTheSettingsFileUnlessGiven) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    {
        // The block ends the QSettings object, which writes the file out; init has to find the key
        // on disk.
        QSettings ini(folder() + QStringLiteral("/tolva.INI"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("tolva/Password"), QStringLiteral("club-key-7"));
    }
    ASSERT_EQ(run({QStringLiteral("init"), folder()}).code, 0);
    db::Connection c;
    // The same connection object is opened again on the next line, so a failed open must leave it
    // usable.
    EXPECT_THROW(c.open(file(), kKey), core::Error);
    EXPECT_NO_THROW(c.open(file(), QStringLiteral("club-key-7")));
    c.close();
    EXPECT_EQ(run({QStringLiteral("check"), folder()}).code, 0);
    EXPECT_EQ(run({QStringLiteral("check"), folder(), QStringLiteral("--password"), kKey}).code, 1);
}

// Goes through the outcomes of check in an order that matters: the sound file and the wrong key
// come first, and the damage to the same file comes last because nothing can use it afterwards.
// The text file gets a folder of its own to keep the first database whole until then. Each failure
// exits with 1, so only the message tells them apart.
TEST_F(TolvaDb, CheckSaysWhetherTheFileIsSound) {
    ASSERT_EQ(run({QStringLiteral("init"), folder()}).code, 0);

    const Result sound = run({QStringLiteral("check"), folder()});
    EXPECT_EQ(sound.code, 0) << sound.err.toStdString();
    EXPECT_TRUE(sound.out.contains(QStringLiteral("数据库完好"))) << sound.out.toStdString();
    EXPECT_TRUE(sound.out.contains(QStringLiteral("会员 0 名，来访 0 次"))) << sound.out.toStdString();

    const Result wrongKey =
        run({QStringLiteral("check"), folder(), QStringLiteral("--password"), QStringLiteral("x")});
    EXPECT_EQ(wrongKey.code, 1);
    EXPECT_TRUE(wrongKey.err.contains(QStringLiteral("数据库密码不对"))) << wrongKey.err.toStdString();
    EXPECT_TRUE(wrongKey.err.contains(QStringLiteral("file is encrypted or is not a database")))
        << wrongKey.err.toStdString();

    const Result missing = run({QStringLiteral("check"), folder(QStringLiteral("none"))});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("数据库文件不存在"))) << missing.err.toStdString();

    ASSERT_EQ(run({QStringLiteral("init"), folder(QStringLiteral("text"))}).code, 0);
    {
        // Replaces a real database with plain text: the line is 19 bytes in UTF-8, so 2000 copies
        // make 38000 bytes, more than nine pages of 4096.
        QFile f(file(QStringLiteral("text")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("这不是数据库\n").repeated(2000));
    }
    const Result notDb = run({QStringLiteral("check"), folder(QStringLiteral("text"))});
    EXPECT_EQ(notDb.code, 1);
    EXPECT_TRUE(notDb.err.contains(QStringLiteral("是一个文本文件，不是本系统的数据库文件"))) << notDb.err.toStdString();

    // Spoil one page in the middle of the file: the page no longer authenticates.
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 40 * 4096);
        // Offset 30 * 4096 + 100 is 122980, and 64 bytes from there stay inside one 4096-byte
        // page. The size check above puts that page well within the file, so the write replaces
        // bytes and does not lengthen it. The start of the file is left alone, so the expected
        // complaint is damage and not a wrong password.
        f.seek(30 * 4096 + 100);
        f.write(QByteArray(64, '\x5a'));
    }
    const Result corrupt = run({QStringLiteral("check"), folder()});
    EXPECT_EQ(corrupt.code, 1);
    EXPECT_TRUE(corrupt.err.contains(QStringLiteral("损坏"))) << corrupt.err.toStdString();
}

// A file of an earlier version is checked as it is: read only, not moved forward, no copy
// and no log file left beside it.
TEST_F(TolvaDb, CheckReadsAnOlderFileWithoutChangingAByte) {
    ASSERT_EQ(run({QStringLiteral("init"), folder()}).code, 0);
    {
        // The block closes the connection before the bytes are first read, so the test's own
        // writing is finished and a later difference can only come from check.
        db::Connection c;
        c.open(file(), kKey);
        testsupport::makeFirstVersion(c);
    }
    const auto bytes = [&] {
        QFile f(file());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QByteArray before = bytes();
    // Taken before check runs, so that a backup or log file left in the data folder shows up as an
    // extra name.
    const QStringList listing = QDir(folder() + QStringLiteral("/data")).entryList(QDir::Files);
    const Result r = run({QStringLiteral("check"), folder()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The 1 is the user_version that makeFirstVersion sets; a file moved forward before the report
    // would show another number.
    EXPECT_TRUE(r.out.contains(QStringLiteral("数据版本 1"))) << r.out.toStdString();
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(QDir(folder() + QStringLiteral("/data")).entryList(QDir::Files), listing);
}

TEST_F(TolvaDb, UsageErrorsExitWithTwoAndTouchNothing) {
    const QString f = folder();
    // Each entry is wrong in one way: no command, no folder, an unknown command, an argument too
    // many, an option that belongs to demo, an unknown option, a member count that is absent, not
    // a number or zero, and a password that is absent or empty. Exit code 2 keeps these apart from
    // 1, which means a proper command that failed.
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("init")},
        {QStringLiteral("create"), f},
        {QStringLiteral("init"), f, QStringLiteral("more")},
        {QStringLiteral("init"), f, QStringLiteral("--members"), QStringLiteral("5")},
        {QStringLiteral("init"), f, QStringLiteral("--force")},
        {QStringLiteral("demo"), f},
        {QStringLiteral("demo"), f, QStringLiteral("--members")},
        {QStringLiteral("demo"), f, QStringLiteral("--members"), QStringLiteral("ten")},
        {QStringLiteral("demo"), f, QStringLiteral("--members"), QStringLiteral("0")},
        {QStringLiteral("init"), f, QStringLiteral("--password")},
        {QStringLiteral("init"), f, QStringLiteral("--password"), QString()},
    };
    for (const QStringList& args : cases) {
        const Result r = run(args);
        EXPECT_EQ(r.code, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("用法"))) << args.join(QLatin1Char(' ')).toStdString();
    }
    // Several cases are an init with a usable folder and a mistake after it, so this holds only if
    // the whole command line is checked before anything is created.
    EXPECT_FALSE(QFileInfo::exists(f));
}

// demo neither creates a database nor adds to a filled one. The refused second run must also leave
// the data alone, so the last count is 5 and not 10.
TEST_F(TolvaDb, DemoNeedsAnExistingEmptyDatabase) {
    const Result none =
        run({QStringLiteral("demo"), folder(), QStringLiteral("--members"), QStringLiteral("5")});
    EXPECT_EQ(none.code, 1);
    EXPECT_FALSE(QFileInfo::exists(file()));

    ASSERT_EQ(run({QStringLiteral("init"), folder()}).code, 0);
    ASSERT_EQ(run({QStringLiteral("demo"), folder(), QStringLiteral("--members"), QStringLiteral("5")}).code,
              0);
    const Result again =
        run({QStringLiteral("demo"), folder(), QStringLiteral("--members"), QStringLiteral("5")});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("不为空"))) << again.err.toStdString();
    db::Connection c;
    c.open(file(), kKey);
    EXPECT_EQ(count(c, QStringLiteral("select count(*) from [会员信息]")), 5);
}

// Each query counts rows that break a rule the program keeps; a sound club has none.
TEST_F(TolvaDb, DemoClubKeepsTheProgramsRules) {
    ASSERT_EQ(run({QStringLiteral("init"), folder()}).code, 0);
    const Result demo =
        run({QStringLiteral("demo"), folder(), QStringLiteral("--members"), QStringLiteral("400")});
    ASSERT_EQ(demo.code, 0) << demo.err.toStdString();
    EXPECT_TRUE(demo.out.contains(QStringLiteral("会员 400 名"))) << demo.out.toStdString();

    db::Connection c;
    c.open(file(), kKey);
    // Serves both lists below with opposite meanings: in the first a query counts offending rows
    // and must give 0, in the second it counts wanted rows and must give more than 0.
    struct Rule {
        const char* what;
        // Moments are compared as text, which follows time order only while each has the fixed
        // form yyyy-mm-dd hh:nn:ss; one of the rules checks that form for visits. In '2024-05-10
        // 10:00:00', substr(...,12,5) is '10:00'. strftime('%w') gives '0' for Sunday and '6' for
        // Saturday.
        const char* sql;
    };
    // Some sums by example. Expiry: with 30 valid days, 2024-01-01 to 2024-03-01 is 60 days and 60
    // % 30 is 0, so renewals pass. Sales: 5 sold and movements of -5 add up to 0. Balance: 100
    // paid in plus 20 bonus less 50 spent must leave 70. Lessons: 10 bought equal 7 left in the
    // copy plus 3 taken. A money row without sales lines gets -1 as its sum, so even a row of 0 is
    // off by 1 and counted. The 0.005 margin absorbs floating-point noise but still catches a
    // difference of 0.01.
    const Rule rules[] = {
        {"member of a card type that does not exist",
         "select count(*) from [会员信息] where [会员类型] not in (select [类型名称] from [会员卡类型])"},
        {"mobile phone not 11 digits",
         "select count(*) from [会员信息] where length([移动电话])<>11 or [移动电话] glob '*[^0-9]*'"},
        {"birthday not mm-dd",
         "select count(*) from [会员信息] where [会员生日] not glob '[01][0-9]-[0-3][0-9]'"},
        {"member password set", "select count(*) from [会员信息] where [会员密码]<>''"},
        {"expiry without opening, or opening before joining",
         "select count(*) from [会员信息] where ([到期日期] is not null and [开卡日期] is null) or "
         "[开卡日期]<[加入时间]"},
        {"timed card whose expiry is not its days after some opening",
         "select count(*) from [会员信息] m join [会员卡类型] t on t.[类型名称]=m.[会员类型] where "
         "t.[有效天数]>0 and "
         "m.[开卡日期] is not null and (julianday(m.[到期日期])-julianday(m.[开卡日期])) % t.[有效天数] <> "
         "0"},
        {"moment not stored as yyyy-mm-dd hh:nn:ss",
         "select count(*) from [会员登记] where [登记时间] not glob "
         "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'"},
        {"visit of an unknown member or with another card type",
         "select count(*) from [会员登记] v where not exists (select 1 from [会员信息] m where "
         "m.[会员卡号]=v.[会员卡号] and m.[会员类型]=v.[会员类型] and m.[会员姓名]=v.[会员姓名])"},
        {"visit before the card was opened or on or after its expiry",
         "select count(*) from [会员登记] v join [会员信息] m on m.[会员卡号]=v.[会员卡号] where "
         "m.[开卡日期] is null or v.[登记时间]<m.[开卡日期] or (m.[到期日期] is not null and "
         "v.[登记时间]>=m.[到期日期])"},
        {"weekend card visit on a weekday", "select count(*) from [会员登记] where [会员类型]='周末卡' and "
                                            "strftime('%w',[登记时间]) not in ('0','6')"},
        {"early card visit outside 06:00 to 12:00",
         "select count(*) from [会员登记] where [会员类型]='早场卡' and substr([登记时间],12,5) not between "
         "'06:00' and '12:00'"},
        {"fewer swipes than visits",
         "select count(*) from [会员信息] m where [刷卡次数] < (select count(*) from [会员登记] v where "
         "v.[会员卡号]=m.[会员卡号])"},
        {"rented locker whose member does not carry it",
         "select count(*) from [衣柜设置] y where [状态]='已租' and not exists (select 1 from [会员信息] m "
         "where "
         "m.[会员卡号]=y.[会员卡号] and m.[会员姓名]=y.[会员姓名] and m.[衣柜编号]=y.[衣柜编号])"},
        {"member's locker not rented to the member",
         "select count(*) from [会员信息] m where [衣柜编号]<>'' and not exists (select 1 from [衣柜设置] y "
         "where "
         "y.[衣柜编号]=m.[衣柜编号] and y.[状态]='已租' and y.[会员卡号]=m.[会员卡号])"},
        {"rented locker without exactly one running rental ending on its date",
         "select count(*) from [衣柜设置] y where [状态]='已租' and (select count(*) from [衣柜出租] r where "
         "r.[衣柜编号]=y.[衣柜编号] and r.[出租状态]='租用' and r.[会员卡号]=y.[会员卡号] and "
         "r.[截止日期]=y.[到期日期])<>1"},
        {"running rental of a locker that is not rented",
         "select count(*) from [衣柜出租] r where [出租状态]='租用' and not exists (select 1 from [衣柜设置] "
         "y where "
         "y.[衣柜编号]=r.[衣柜编号] and y.[状态]='已租')"},
        {"free locker with a member or an end date", "select count(*) from [衣柜设置] where [状态]<>'已租' "
                                                     "and ([会员卡号]<>'' or [到期日期] is not null)"},
        {"stock not the sum of its movements", "select count(*) from [商品信息] g where [是否计库存]=1 and "
                                               "abs([数量]-(select coalesce(sum([数量]),0) from "
                                               "[商品进退单] t where t.[商品编号]=g.[商品编号]))>1e-9"},
        {"sold total not the quantity sold to members",
         "select count(*) from [商品信息] g where [是否计库存]=1 and abs([销售总数]-(select "
         "coalesce(sum([数量]),0) from "
         "[会员消费] x where x.[商品编号]=g.[商品编号]))>1e-9"},
        {"sales movements not the quantity sold",
         "select count(*) from [商品信息] g where abs(case when [是否计库存]=1 then [销售总数] else 0 end + "
         "(select "
         "coalesce(sum([数量]),0) from [商品进退单] t where t.[商品编号]=g.[商品编号] and "
         "t.[状态说明]='商品销售'))>1e-9"},
        {"stock below zero", "select count(*) from [商品信息] where [数量]<0"},
        {"movement of goods that are not stock counted",
         "select count(*) from [商品进退单] t join [商品信息] g on g.[商品编号]=t.[商品编号] where "
         "g.[是否计库存]=0"},
        {"money row not the sum of its checkout's lines",
         "select count(*) from [金额记录] j where abs([储值卡]+[现金]+[信用卡]-coalesce((select "
         "sum([总金额]) from "
         "[会员消费] x where x.[会员卡号]=j.[会员卡号] and x.[消费日期]=j.[日期]),-1))>0.005"},
        {"sales line without its money row",
         "select count(*) from [会员消费] x where not exists (select 1 from [金额记录] j where "
         "j.[会员卡号]=x.[会员卡号] and j.[日期]=x.[消费日期])"},
        {"payment mode not what the money row says",
         "select count(*) from [会员消费] x join [金额记录] j on j.[会员卡号]=x.[会员卡号] and "
         "j.[日期]=x.[消费日期] where "
         "case x.[付款方式] when '储值卡结帐' then j.[现金]<>0 or j.[信用卡]<>0 when '现金结帐' then "
         "j.[储值卡]<>0 or "
         "j.[信用卡]<>0 when '信用卡结帐' then j.[储值卡]<>0 or j.[现金]<>0 when '联合结帐' then 0 else 1 "
         "end"},
        {"spending total not the member's sales",
         "select count(*) from [会员信息] m where abs([消费总额]-(select coalesce(sum([总金额]),0) from "
         "[会员消费] x "
         "where x.[会员卡号]=m.[会员卡号]))>0.005"},
        {"balance not recharges less stored-value payments, or below zero",
         "select count(*) from [会员信息] m where [卡内余额]<0 or abs([卡内余额]-(select "
         "coalesce(sum([充值金额]+[优惠金额]),0) "
         "from [会员充值] p where p.[会员卡号]=m.[会员卡号] and p.[充值说明]='会员交费')+(select "
         "coalesce(sum([储值卡]),0) "
         "from [金额记录] j where j.[会员卡号]=m.[会员卡号]))>0.005"},
        {"card payment not for the member's card type",
         "select count(*) from [会员充值] p join [会员信息] m on m.[会员卡号]=p.[会员卡号] where "
         "p.[充值说明]<>'会员交费' and "
         "p.[充值说明] not in ('续费等级：'||m.[会员类型], '交费等级：'||m.[会员类型])"},
        {"lesson purchase without its copy, or a copy unlike its purchase",
         "select count(*) from [购买私教] p left join [购买私教副本] k on k.[编号]=p.[编号] where k.[编号] is null "
         "or k.[会员卡号]<>p.[会员卡号] or k.[教练姓名]<>p.[教练姓名] or k.[单价]<>p.[单价] or k.[状态]<>p.[状态] "
         "or k.[购买日期]<>p.[购买日期] or k.[数量]<0 or k.[数量]>p.[数量]"},
        {"lessons taken not what the purchases lost, per member and coach",
         "select count(*) from (select [会员卡号],[教练姓名],sum([数量]) as [买],(select sum(k.[数量]) from "
         "[购买私教副本] k where k.[会员卡号]=p.[会员卡号] and k.[教练姓名]=p.[教练姓名]) as [余],"
         "(select coalesce(sum(u.[消费数量]),0) from [私教消费] u where u.[会员卡号]=p.[会员卡号] and "
         "u.[教练]=p.[教练姓名]) as [用] from [购买私教] p group by [会员卡号],[教练姓名]) where [买]<>[余]+[用]"},
        {"lesson price or total wrong for its kind",
         "select count(*) from [购买私教] where ([状态]='赠送' and ([单价]<>0 or [总金额]<>0)) or ([状态]='购买' and "
         "([单价]<=0 or abs([总金额]-[单价]*[数量])>0.005)) or [状态] not in ('购买','赠送')"},
        {"lessons with someone who is not an active coach",
         "select count(*) from [购买私教] where [教练姓名] not in (select [姓名] from [员工设置] where [职务] in "
         "('健身教练','私人教练') and [状态]='正常')"},
        {"lesson taken before it was bought, or by a member who bought none",
         "select count(*) from [私教消费] u where not exists (select 1 from [购买私教] p where p.[会员卡号]=u.[会员卡号] "
         "and p.[教练姓名]=u.[教练] and p.[购买日期]<=u.[消费日期])"},
    };
    // EXPECT and not ASSERT, so one broken rule does not hide the others; `what` names the rule in
    // the failure.
    for (const Rule& r : rules)
        EXPECT_EQ(count(c, QString::fromUtf8(r.sql)), 0) << r.what;

    // The club has something of everything the rules above speak of.
    const Rule present[] = {
        {"counted card type", "select count(*) from [会员卡类型] where [有效次数]>0"},
        {"daily window card type",
         "select count(*) from [会员卡类型] where [时间段类型]=1 and [时间1]='06:00' and [时间2]='12:00'"},
        {"weekday card type", "select count(*) from [会员卡类型] where [时间段类型]=2 and [时间3]='0000011'"},
        {"coach",
         "select count(*) from [员工设置] where [职务] in ('健身教练','私人教练') and [状态]='正常'"},
        {"advisor", "select count(*) from [员工设置] where [职务]='会籍顾问'"},
        {"sub-category", "select count(*) from [商品类别] where [父结点]<>0"},
        {"goods for points",
         "select count(*) from [商品信息] where [是否兑换]=1 and [兑换积分]>0 and [商品编号]<>'000000'"},
        {"rented locker", "select count(*) from [衣柜设置] where [状态]='已租'"},
        {"goods sold", "select count(*) from [商品进退单] where [状态说明]='商品销售'"},
        {"purchase return",
         "select count(*) from [商品进退单] where [状态说明]='采购退货' and [数量]<0 and [总金额]>0"},
        {"stored-value checkout", "select count(*) from [金额记录] where [储值卡]>0"},
        {"weekend card visit", "select count(*) from [会员登记] where [会员类型]='周末卡'"},
        {"lessons bought", "select count(*) from [购买私教] where [状态]='购买'"},
        {"lessons given", "select count(*) from [购买私教] where [状态]='赠送'"},
        {"lesson taken", "select count(*) from [私教消费]"},
        {"pack used up", "select count(*) from [购买私教副本] where [数量]=0"},
    };
    // An empty table breaks no rule, so the zeros above prove something only if such rows exist. A
    // new rule about another kind of row needs an entry in this list too.
    for (const Rule& r : present)
        EXPECT_GT(count(c, QString::fromUtf8(r.sql)), 0) << r.what;
    // More than ten visits per member on average; exactly 4000 would fail.
    EXPECT_GT(count(c, QStringLiteral("select count(*) from [会员登记]")), 400 * 10);
}

// Builds two clubs of 60 members in separate folders, each from its own init and demo run, and
// compares them as text. Anything in these columns that depended on the clock, the folder or an
// unseeded random number could make them differ.
TEST_F(TolvaDb, SameSizeGivesTheSameClub) {
    // EXPECT is used in here because ASSERT returns without a value, which a lambda returning a
    // list does not allow.
    auto club = [this](const QString& name) {
        EXPECT_EQ(run({QStringLiteral("init"), folder(name)}).code, 0);
        EXPECT_EQ(
            run({QStringLiteral("demo"), folder(name), QStringLiteral("--members"), QStringLiteral("60")})
                .code,
            0);
        db::Connection c;
        c.open(file(name), kKey);
        QStringList rows;
        // Each query folds a table into one string, in the order the rows are met, so a changed
        // order counts as a difference too. In SQL a null makes the whole || chain null and
        // group_concat skips it, so columns added here should be ones that are filled.
        for (const char* sql :
             {"select "
              "group_concat([会员卡号]||[会员姓名]||[会员类型]||[移动电话]||[加入时间]||[卡内余额]||["
              "衣柜编号], ';') "
              "from [会员信息]",
              "select group_concat([会员卡号]||[登记时间], ';') from [会员登记]",
              "select group_concat([会员卡号]||[消费日期]||[商品编号]||[数量], ';') from [会员消费]"})
            rows << db::scalar(c, QString::fromUtf8(sql)).toString();
        return rows;
    };
    const QStringList a = club(QStringLiteral("a"));
    EXPECT_EQ(a, club(QStringLiteral("b")));
    // Index 1 is the visits string. Without this check two clubs with no visits at all would also
    // count as the same.
    EXPECT_FALSE(a.value(1).isEmpty());
}

} // namespace
