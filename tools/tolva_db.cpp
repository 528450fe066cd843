// tolva-db: creates an empty club database, fills a demo club into one, and checks a file.
//
//   tolva-db init  FOLDER               [--password P]
//   tolva-db demo  FOLDER --members N   [--password P]
//   tolva-db check FOLDER               [--password P]
//   tolva-db rekey FOLDER --new-password NEW [--password OLD]
//
// FOLDER is a program folder: the database is FOLDER/data/qmx.cld. Without --password the
// key is the password setting of FOLDER/tolva.INI (the program's default when unset).
// Commands that write (init, demo, rekey) are refused while the program runs on the file.
// Exit codes: 0 done, 1 failed (the reason is printed), 2 usage error.
#include "core/errors.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/connection.h"
#include "db/desklock.h"
#include "db/engineerror.h"
#include "db/fileengine.h"
#include "db/schema.h"
#include "db/statement.h"
#include "tools/demo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

const char* const kUsage =
    "用法：\n"
    "  tolva-db init FOLDER [--password P]              新建空数据库 FOLDER/data/qmx.cld\n"
    "  tolva-db demo FOLDER --members N [--password P]  在空数据库中生成 N 名会员的演示俱乐部\n"
    "  tolva-db check FOLDER [--password P]             检查数据库文件是否完好\n"
    "  tolva-db rekey FOLDER --new-password NEW [--password OLD]\n"
    "                                                   更换数据库密码，并写入 FOLDER/tolva.INI\n"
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
    QString newPassword;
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
        if (a == QStringLiteral("--password") || a == QStringLiteral("--members") ||
            a == QStringLiteral("--new-password")) {
            if (i + 1 >= args.size()) return usage(QStringLiteral("%1 后缺少取值").arg(a));
            const QString value = args[++i];
            if (a == QStringLiteral("--password")) {
                if (value.isEmpty()) return usage(QStringLiteral("--password 不能为空"));
                o->password = value;
                o->passwordGiven = true;
            } else if (a == QStringLiteral("--new-password")) {
                if (value.isEmpty()) return usage(QStringLiteral("--new-password 不能为空"));
                o->newPassword = value;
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
        o->command != QStringLiteral("check") && o->command != QStringLiteral("rekey"))
        return usage(QStringLiteral("未知命令：%1").arg(o->command));
    if (positional.size() != 2) return usage(QStringLiteral("参数个数不对"));
    o->folder = positional[1];
    if (o->folder.isEmpty()) return usage(QStringLiteral("文件夹不能为空"));
    if (o->command == QStringLiteral("demo") && o->members < 0)
        return usage(QStringLiteral("demo 需要 --members N"));
    if (o->command != QStringLiteral("demo") && o->members >= 0)
        return usage(QStringLiteral("--members 只用于 demo"));
    if (o->command == QStringLiteral("rekey") && o->newPassword.isEmpty())
        return usage(QStringLiteral("rekey 需要 --new-password NEW"));
    if (o->command != QStringLiteral("rekey") && !o->newPassword.isEmpty())
        return usage(QStringLiteral("--new-password 只用于 rekey"));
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

// Reads the file only: opened read-only, not moved forward, no journal mode set; allowed
// while the program runs on it. When the program is not running the check holds the
// file's desk lock meanwhile and removes the empty log files its reading made.
int check(const QString& folder, const QString& key, const QString& keyOrigin) {
    const QString file = core::databaseFileIn(folder);
    if (!QFileInfo::exists(file)) return fail(QStringLiteral("数据库文件不存在：%1").arg(file));
    // A file the program could not write is reported as the program would report it.
    if (!QFileInfo(file).isWritable())
        return fail(QStringLiteral("数据库无法使用：%1").arg(db::openMessage(db::Failure::ReadOnly, QString(), file, keyOrigin)));
    const QString log = file + QStringLiteral("-wal");
    const QString index = file + QStringLiteral("-shm");
    const bool hadLog = QFileInfo::exists(log) || QFileInfo::exists(index);
    const bool hadLockFile = QFileInfo::exists(db::DeskLock::lockFileOf(file));
    db::DeskLock lock;
    const bool alone = lock.acquire(file);
    const auto tidy = [&] {
        if (!alone) return;
        if (!hadLog && QFileInfo(log).size() == 0) {
            QFile::remove(log);
            QFile::remove(index);
        }
        // Held until it is gone: a program started meanwhile was refused, none can share it.
        if (!hadLockFile) QFile::remove(db::DeskLock::lockFileOf(file));
    };
    db::Connection c;
    try {
        c.openReadOnly(file, key, keyOrigin);
        db::schema::requireKnownVersion(c);
    } catch (const core::Error& e) {
        c.close();
        tidy();
        return fail(QStringLiteral("数据库无法使用：%1").arg(e.message()));
    }
    const auto finish = [&](int code) {
        c.close();
        tidy();
        return code;
    };
    const int version = db::schema::userVersion(c);
    QStringList problems;
    try {
        problems = c.fileEngine()->integrityCheck(true, 100);
    } catch (const core::Error& e) {
        return finish(fail(QStringLiteral("数据库已损坏：%1").arg(e.message())));
    }
    if (problems != QStringList{QStringLiteral("ok")})
        return finish(fail(db::integrityFailureText(problems)));
    const QStringList names = c.fileEngine()->tableNames();
    QStringList missing;
    for (const QString& name : db::schema::tableNamesAt(version))
        if (!names.contains(name)) missing << name;
    if (!missing.isEmpty())
        return finish(fail(QStringLiteral("数据库缺少表：%1").arg(missing.join(QStringLiteral("、")))));
    long long tables = 0;
    for (const QString& name : names)
        if (!name.startsWith(QStringLiteral("sqlite_"))) ++tables;
    const long long members =
        db::scalar(c, QStringLiteral("select count(*) from main.[会员信息]")).toLongLong();
    const long long visits =
        db::scalar(c, QStringLiteral("select count(*) from main.[会员登记]")).toLongLong();
    finish(kDone);
    const QString older = version < db::schema::kVersion
                              ? QStringLiteral("（数据版本 %1，程序下次启动时升级到 %2）").arg(version).arg(db::schema::kVersion)
                              : QString();
    out() << QStringLiteral("数据库完好：%1，%2 个表，会员 %3 名，来访 %4 次%5")
                 .arg(file)
                 .arg(tables)
                 .arg(members)
                 .arg(visits)
                 .arg(older)
          << Qt::endl;
    return kDone;
}


// Copies the file, changes the copy's key, proves the copy under the new key (sound,
// every table with the same rows), and only then puts it in place of the old file and
// writes the new key into the settings file.
int rekey(const QString& folder, const QString& oldKey, const QString& newKey) {
    const QString file = core::databaseFileIn(folder);
    if (!QFileInfo::exists(file)) return fail(QStringLiteral("数据库文件不存在：%1").arg(file));
    if (newKey == oldKey) return fail(QStringLiteral("新密码和原密码相同，没有更换。"));
    const QString ini = core::settingsFileIn(folder);
    const QString copy = file + QStringLiteral(".rekey");
    const auto tableCounts = [](db::Connection& c) {
        QStringList counts;
        for (const db::schema::Table& t : db::schema::tables()) {
            const QString name = QString::fromUtf8(t.name);
            counts << name + QLatin1Char('=') +
                          db::scalar(c, QStringLiteral("select count(*) from main.[%1]").arg(name)).toString();
        }
        return counts;
    };
    QStringList before;
    {
        db::Connection c;
        c.open(file, oldKey, QStringLiteral("--password 或 %1").arg(ini));
        before = tableCounts(c);
        c.checkpoint();
        c.close();
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(copy + QLatin1String(suffix));
    const auto dropCopy = [&] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(copy + QLatin1String(suffix));
    };
    if (!QFile::copy(file, copy)) return fail(QStringLiteral("无法复制数据库文件到 %1").arg(copy));
    try {
        db::Connection c;
        c.open(copy, oldKey);
        c.fileEngine()->rekey(newKey);
        c.close();
        db::Connection proof;
        proof.open(copy, newKey);
        const QString sound = proof.fileEngine()->integrityCheck(true, 100).join(QLatin1Char('\n'));
        if (sound != QStringLiteral("ok")) throw core::Error(QStringLiteral("新密码的副本未通过检查：") + sound);
        if (tableCounts(proof) != before) throw core::Error(QStringLiteral("新密码的副本与原文件的行数不同。"));
        proof.close();
    } catch (const core::Error& e) {
        dropCopy();
        return fail(QStringLiteral("没有更换数据库密码，原文件未动：%1").arg(e.message()));
    }
    // The settings file must take the new key before the old file goes.
    if (QFileInfo::exists(ini) && !QFileInfo(ini).isWritable()) {
        dropCopy();
        return fail(QStringLiteral("没有更换数据库密码，原文件未动：设置文件 %1 不能写入。").arg(ini));
    }
    const QByteArray from = copy.toLocal8Bit();
    const QByteArray to = file.toLocal8Bit();
    if (std::rename(from.constData(), to.constData()) != 0) {
        dropCopy();
        return fail(QStringLiteral("没有更换数据库密码，原文件未动：无法替换 %1").arg(file));
    }
    if (!core::Settings(ini).setDatabasePassword(newKey))
        return fail(QStringLiteral("数据库已换用新密码，但设置文件 %1 没有写入。请在其 [tolva] 一节写上 Password=新密码，"
                                   "否则程序打不开数据库。")
                        .arg(ini));
    out() << QStringLiteral("已更换数据库密码：%1\n新密码已写入 %2。更换前做的备份仍用原来的密码。").arg(file, ini)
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
    const QString keyOrigin = o.passwordGiven
                                  ? QStringLiteral(" --password")
                                  : QStringLiteral("设置文件 %1 的 [tolva] 一节的 Password 项（没有时为程序的默认密码）")
                                        .arg(core::settingsFileIn(o.folder));
    try {
        if (o.command == QStringLiteral("check")) return check(o.folder, key, keyOrigin);
        // A command that writes holds the file's desk lock: never while the program runs.
        const QString file = core::databaseFileIn(o.folder);
        db::DeskLock lock;
        if (QFileInfo::exists(QFileInfo(file).absolutePath()) && !lock.acquire(file))
            return fail(QStringLiteral("程序正在使用数据库 %1，请先退出程序再运行 tolva-db %2。").arg(file, o.command));
        if (o.command == QStringLiteral("init")) return init(o.folder, key);
        if (o.command == QStringLiteral("demo")) return fillDemo(o.folder, key, o.members);
        return rekey(o.folder, key, o.newPassword);
    } catch (const core::Error& e) {
        return fail(e.message());
    }
}
