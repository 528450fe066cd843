// tolva-db: creates an empty club database, fills a demo club into one, and checks a file.
//
//   tolva-db init  FOLDER               [--password P]
//   tolva-db demo  FOLDER --members N   [--password P]
//   tolva-db check FOLDER               [--password P]
//
// FOLDER is a program folder: the database is FOLDER/data/qmx.cld. Without --password the
// key is the password setting of FOLDER/tolva.INI (the program's default when unset).
// Exit codes: 0 done, 1 failed (the reason is printed), 2 usage error.
#include "core/errors.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/statement.h"
#include "tools/demo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

const char* const kUsage =
    "用法：\n"
    "  tolva-db init FOLDER [--password P]              新建空数据库 FOLDER/data/qmx.cld\n"
    "  tolva-db demo FOLDER --members N [--password P]  在空数据库中生成 N 名会员的演示俱乐部\n"
    "  tolva-db check FOLDER [--password P]             检查数据库文件是否完好\n"
    "不给 --password 时使用 FOLDER/tolva.INI 中的数据库密码（未设置时为程序的默认密码）。\n";

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

struct Options {
    QString command;
    QString folder;
    QString password;
    bool passwordGiven = false;
    int members = -1;
};

int usage(const QString& problem) {
    if (!problem.isEmpty()) err() << problem << '\n';
    err() << QString::fromUtf8(kUsage);
    err().flush();
    return kUsageError;
}

int fail(const QString& reason) {
    err() << reason << Qt::endl;
    return kFailed;
}

// Returns kDone when the arguments make one of the three forms.
int parse(const QStringList& args, Options* o) {
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QStringLiteral("--password") || a == QStringLiteral("--members")) {
            if (i + 1 >= args.size()) return usage(QStringLiteral("%1 后缺少取值").arg(a));
            const QString value = args[++i];
            if (a == QStringLiteral("--password")) {
                if (value.isEmpty()) return usage(QStringLiteral("--password 不能为空"));
                o->password = value;
                o->passwordGiven = true;
            } else {
                bool ok = false;
                o->members = value.toInt(&ok);
                if (!ok || o->members < 1)
                    return usage(QStringLiteral("--members 须为正整数：%1").arg(value));
            }
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return usage(QStringLiteral("未知选项：%1").arg(a));
        } else {
            positional << a;
        }
    }
    if (positional.isEmpty()) return usage(QString());
    o->command = positional[0];
    if (o->command != QStringLiteral("init") && o->command != QStringLiteral("demo") &&
        o->command != QStringLiteral("check"))
        return usage(QStringLiteral("未知命令：%1").arg(o->command));
    if (positional.size() != 2) return usage(QStringLiteral("参数个数不对"));
    o->folder = positional[1];
    if (o->folder.isEmpty()) return usage(QStringLiteral("文件夹不能为空"));
    if (o->command == QStringLiteral("demo") && o->members < 0)
        return usage(QStringLiteral("demo 需要 --members N"));
    if (o->command != QStringLiteral("demo") && o->members >= 0)
        return usage(QStringLiteral("--members 只用于 demo"));
    return kDone;
}

int init(const QString& folder, const QString& key) {
    const QString file = core::databaseFileIn(folder);
    if (QFileInfo::exists(file)) return fail(QStringLiteral("数据库文件已存在：%1，不会覆盖。").arg(file));
    // A journal left beside a missing file would be applied to the new one and spoil it.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(file + QLatin1String(suffix)))
            return fail(
                QStringLiteral("数据库文件旁有残留的 %1，请先移走。").arg(file + QLatin1String(suffix)));
    const QString dataFolder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(dataFolder)) return fail(QStringLiteral("无法创建文件夹：%1").arg(dataFolder));
    db::Connection c;
    c.create(file, key);
    c.close();
    out() << QStringLiteral("已新建空数据库：%1\n超级用户“%2”的初始密码：%3")
                 .arg(file, QString::fromUtf8(db::schema::kSuperUser),
                      QString::fromLatin1(db::schema::kInitialSuperUserPassword))
          << Qt::endl;
    return kDone;
}

int fillDemo(const QString& folder, const QString& key, int members) {
    db::Connection c;
    c.open(core::databaseFileIn(folder), key);
    const demo::Summary s = demo::fill(c, members, &out());
    c.close();
    out() << demo::summaryText(s);
    out().flush();
    return kDone;
}

int check(const QString& folder, const QString& key) {
    const QString file = core::databaseFileIn(folder);
    if (!QFileInfo::exists(file)) return fail(QStringLiteral("数据库文件不存在：%1").arg(file));
    db::Connection c;
    try {
        c.open(file, key);
    } catch (const core::Error& e) {
        return fail(QStringLiteral("数据库无法打开：%1").arg(e.message()));
    }
    QStringList problems;
    try {
        db::Statement st(c, QStringLiteral("PRAGMA integrity_check"));
        while (st.next())
            problems << st.value(0).toString();
    } catch (const core::Error& e) {
        return fail(QStringLiteral("数据库已损坏：%1").arg(e.message()));
    }
    if (problems != QStringList{QStringLiteral("ok")})
        return fail(QStringLiteral("数据库已损坏：%1").arg(problems.mid(0, 10).join(QStringLiteral("；"))));
    QStringList missing;
    for (const db::schema::Table& t : db::schema::tables()) {
        const QString name = QString::fromUtf8(t.name);
        if (db::scalar(
                c, QStringLiteral("select count(*) from main.sqlite_master where type='table' and name=:n"),
                {{QStringLiteral("n"), name}})
                .toLongLong() == 0)
            missing << name;
    }
    if (!missing.isEmpty())
        return fail(QStringLiteral("数据库缺少表：%1").arg(missing.join(QStringLiteral("、"))));
    const long long tables =
        db::scalar(c, QStringLiteral("select count(*) from main.sqlite_master where type='table' "
                                     "and name not like 'sqlite_%'"))
            .toLongLong();
    const long long members =
        db::scalar(c, QStringLiteral("select count(*) from main.[会员信息]")).toLongLong();
    const long long visits =
        db::scalar(c, QStringLiteral("select count(*) from main.[会员登记]")).toLongLong();
    c.close();
    out() << QStringLiteral("数据库完好：%1，%2 个表，会员 %3 名，来访 %4 次")
                 .arg(file)
                 .arg(tables)
                 .arg(members)
                 .arg(visits)
          << Qt::endl;
    return kDone;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && (args[0] == QStringLiteral("--help") || args[0] == QStringLiteral("-h"))) {
        out() << QString::fromUtf8(kUsage);
        out().flush();
        return kDone;
    }
    Options o;
    if (const int rc = parse(args, &o); rc != kDone) return rc;
    const QString key =
        o.passwordGiven ? o.password : core::Settings(core::settingsFileIn(o.folder)).databasePassword();
    if (key.isEmpty())
        return fail(QStringLiteral("%1 中的数据库密码为空。").arg(core::settingsFileIn(o.folder)));
    try {
        if (o.command == QStringLiteral("init")) return init(o.folder, key);
        if (o.command == QStringLiteral("demo")) return fillDemo(o.folder, key, o.members);
        return check(o.folder, key);
    } catch (const core::Error& e) {
        return fail(e.message());
    }
}
