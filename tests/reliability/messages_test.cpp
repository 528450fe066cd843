// Each engine failure an operator can meet, made by its real cause, and what the
// program says: its own words with the file's path, the engine's text after them.
#include "app/startup.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/paths.h"
#include "db/connection.h"
#include "db/datamodule.h"
#include "maintenance/backup.h"
#include "maintenance/compaction.h"
#include "db/statement.h"
#include "tests/reliability/hostile_io.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

// The key the fixture's database opens with. openError takes it by default, so a test that names
// no key gets past the key check and is refused for the cause it made.
const QString kKey = QStringLiteral("vq53nd28ksop");

// Opens the file on a connection of its own and gives back the error's text. A successful open
// gives a null string, which fails the callers' startsWith checks, so a cause that provokes
// nothing is noticed. The connection is closed by the time a caller looks at the folder.
QString openError(const QString& file, const QString& key = kKey, const QString& origin = QString()) {
    db::Connection c;
    try {
        c.open(file, key, origin);
    } catch (const core::Error& e) {
        return e.message();
    }
    return QString();
}

// Hidden files count too. Callers compare the whole list, so a journal or write-ahead log left
// beside the database fails the test.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

void truncateTo(const QString& file, qint64 size) { QFile(file).resize(size); }

TEST(Messages, EachCauseAtStartInTheProgramsWords) {
    // make damages a fresh database before the open. starts is how the message must begin, with %1
    // standing for the path, which is only known once the case has its own folder.
    struct Case {
        const char* cause;
        std::function<void(const QString& file)> make;
        QString key;
        QString starts;
    };
    const Case cases[] = {
        {"wrong key", [](const QString&) {}, QStringLiteral("not-the-key"), QStringLiteral("数据库密码不对，无法打开数据库文件：")},
        {"text file",
         [](const QString& f) {
             // The text is 32 bytes in UTF-8, so 300 copies make 9600 bytes, more than two pages
             // of 4096: the file is refused for its content and not for being short. Leaving the
             // lambda closes the file, which puts the bytes on disk before the open.
             QFile out(f);
             out.open(QIODevice::WriteOnly | QIODevice::Truncate);
             out.write(QStringLiteral("会员卡号,姓名\n1001,张三\n").toUtf8().repeated(300));
         },
         kKey, QStringLiteral("%1 是一个文本文件")},
        {"cut short", [](const QString& f) { truncateTo(f, QFileInfo(f).size() - 1000); }, kKey,
         QStringLiteral("数据库文件已损坏（长度不对")},
        {"first page only", [](const QString& f) { truncateTo(f, 4096); }, kKey, QStringLiteral("数据库文件已损坏")},
        {"missing", [](const QString& f) { QFile::remove(f); }, kKey, QStringLiteral("找不到数据库文件：%1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        testsupport::ProgramFolder folder;
        const QString file = folder.databaseFile();
        c.make(file);
        // Taken after the damage and before the open, so it is the damaged content that must
        // survive the refusal. A missing file gives an empty array.
        const QByteArray before = QFile::exists(file) ? [&] {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            return in.readAll();
        }()
                                                      : QByteArray();
        const QString shown = openError(file, c.key, QStringLiteral("设置文件 X.INI"));
        // arg is called only where there is a %1, since Qt warns about an arg call without a
        // marker.
        EXPECT_TRUE(shown.startsWith(c.starts.contains(QLatin1String("%1")) ? c.starts.arg(file) : c.starts))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(file)) << shown.toStdString();
        if (QFile::exists(file)) {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            EXPECT_EQ(in.readAll(), before) << "a refused file is left as it was";
        }
        // An open of a missing file must not create an empty database in its place, so the folder
        // is then expected to hold nothing at all.
        EXPECT_EQ(filesIn(QFileInfo(file).absolutePath()), QFileInfo::exists(file) ? QStringList{QStringLiteral("qmx.cld")} : QStringList{});
    }
}

// Damaged pages inside the file are met when an action reads them.
TEST(Messages, DamagedPagesWhenAnActionMeetsThem) {
    testsupport::ProgramFolder folder;
    const QString file = folder.databaseFile();
    {
        QFile io(file);
        ASSERT_TRUE(io.open(QIODevice::ReadWrite));
        const qint64 pages = io.size() / 4096;
        // Overwrites bytes 100 to 163 of each page in the second half; with 40 pages that is pages
        // 20 to 39. The file's length does not change, so the damage is not the wrong length of
        // the cut-short case above.
        for (qint64 p = pages / 2; p < pages; ++p) {
            io.seek(p * 4096 + 100);
            io.write(QByteArray(64, '\x5a'));
        }
    }
    QString shown;
    // Both the open and the reads are inside the try, so the message is caught whichever of them
    // meets a damaged page first.
    try {
        db::Connection c;
        c.open(file, kKey);
        QStringList tables;
        db::Statement st(c, QStringLiteral("select name from sqlite_master where type='table'"));
        while (st.next()) tables << st.value(0).toString();
        // Counting rows makes the engine walk the pages of the table or of one of its indexes,
        // which is what brings it to the damage. The names were collected first, so the listing is
        // finished by then.
        for (const QString& t : tables) db::scalar(c, QStringLiteral("select count(*) from [%1]").arg(t));
    } catch (const core::Error& e) {
        shown = e.message();
    }
    EXPECT_TRUE(shown.startsWith(QStringLiteral("数据库文件已损坏：%1").arg(file))) << shown.toStdString();
}

TEST(Messages, AWrongKeySaysWhereTheSettingLives) {
    testsupport::ProgramFolder folder;
    // The origin text is passed in by the caller and must come back in the message word for word.
    const QString shown = openError(folder.databaseFile(), QStringLiteral("x"), QStringLiteral("设置文件 /p/tolva.INI 的 Password 项"));
    EXPECT_TRUE(shown.contains(QStringLiteral("数据库密码取自设置文件 /p/tolva.INI 的 Password 项"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("（数据库引擎：file is encrypted or is not a database）"))) << shown.toStdString();
}

TEST(Messages, ReadOnlyFileAndReadOnlyFolder) {
    hostile::BoundByPermissions bound;
    // Permission bits do not hold back a privileged process such as root. Without dropping that
    // override the opens below would succeed and the test would prove nothing.
    if (!bound.active()) GTEST_SKIP() << "cannot drop the permission override here";
    {
        testsupport::ProgramFolder folder;
        const QString file = folder.databaseFile();
        QFile(file).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const QString shown = openError(file);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("数据库文件是只读的：%1").arg(file))) << shown.toStdString();
        EXPECT_EQ(filesIn(QFileInfo(file).absolutePath()), QStringList{QStringLiteral("qmx.cld")});
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    {
        testsupport::ProgramFolder folder;
        const QString file = folder.databaseFile();
        const QString data = QFileInfo(file).absolutePath();
        // Reading and entering the folder stay allowed, so the file can still be reached. The file
        // itself keeps its write permission, so the message has to name the folder and not the
        // file.
        QFile(data).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        const QString shown = openError(file);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("数据库所在的文件夹是只读的：%1").arg(data))) << shown.toStdString();
        QFile(data).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(filesIn(data), QStringList{QStringLiteral("qmx.cld")});
    }
}

TEST(Messages, FullDiskAtStartAndOnAWrite) {
    hostile::FullDisk disk;
    {
        testsupport::ProgramFolder folder;
        // The folder and its database are made first, because making them needs room on the disk.
        disk.fill();
        const QString shown = openError(folder.databaseFile());
        EXPECT_TRUE(shown.startsWith(QStringLiteral("磁盘已满，无法打开数据库文件：%1").arg(folder.databaseFile())))
            << shown.toStdString();
    }
    {
        testsupport::ProgramFolder folder;
        hostile::FullDisk* d = &disk;
        d->~FullDisk();
        // The destructor at the end of the test runs on whatever lives in disk, so a new object
        // has to be built in the same storage once the first is destroyed by hand.
        new (d) hostile::FullDisk();
        db::Connection c;
        // Opened before the disk fills, so that the failure belongs to the write and gets the "not
        // saved" wording instead of the "cannot open" one.
        c.open(folder.databaseFile(), kKey);
        disk.fill();
        QString shown;
        try {
            // The card text is the number repeated 40 times, so row 2999 alone carries 160
            // characters. The failure may come from an insert or from the commit; both are inside
            // the try, and the transaction is unwound before the catch runs.
            db::Transaction tx(c);
            // Enough rows to spill out of the page cache into the file.
            for (int i = 0; i < 3000; ++i)
                db::execute(c, QStringLiteral("insert into [会员登记] ([会员卡号],[登记时间]) values(:k, :t)"),
                            {{QStringLiteral("k"), QString::number(i).repeated(40)}, {QStringLiteral("t"), QStringLiteral("2024-05-10 10:00:00")}});
            tx.commit();
        } catch (const core::Error& e) {
            shown = e.message();
        }
        EXPECT_TRUE(shown.startsWith(QStringLiteral("磁盘已满，本次操作没有保存（数据库文件 %1）").arg(folder.databaseFile())))
            << shown.toStdString();
    }
}

// A full disk met while a backup or a compaction writes its new file is told as such.
TEST(Messages, AFullDiskDuringABackupOrACompaction) {
    hostile::FullDisk disk;
    testsupport::ProgramFolder folder;
    db::DataModule dm;
    dm.mainADOC.open(folder.databaseFile(), kKey);
    const QString target = folder.path() + QStringLiteral("/backup");
    QDir().mkpath(target);
    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"backup", [&] { maintenance::backupDatabase(dm, target, kKey, QDateTime(QDate(2024, 5, 10), QTime(10, 0))); }},
        {"compaction", [&] { maintenance::compactDatabase(dm, kKey); }},
    };
    // Filled once for both actions, after the database is open and the target folder exists.
    disk.fill();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString shown;
        try {
            c.run();
        } catch (const core::Error& e) {
            shown = e.message();
        }
        EXPECT_TRUE(shown.contains(QStringLiteral("磁盘已满"))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("未知错误"))) << shown.toStdString();
        // A failed action has to leave the program's connection open; the compaction also runs on
        // the one the failed backup left.
        EXPECT_TRUE(dm.mainADOC.isOpen());
    }
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/qmx.clb")));
}

// The whole program at start: the message is shown in an error box and nothing opens.
TEST(Messages, TheProgramShowsTheMessageAndStopsAtStart) {
    testsupport::ProgramFolder folder;
    testsupport::PromptScript prompts;
    QFile settings(core::settingsFile());
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[tolva]\nPassword=wrong\n");
    // Closing flushes the buffered text, so the wrong password is in the file before the program
    // reads its settings.
    settings.close();
    core::setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(10, 0)));
    TtolvaDMForm dm;
    std::unique_ptr<Windows> windows = app::start(dm, nullptr);
    // Done before the checks, because a failing ASSERT_EQ returns from the test and would skip it.
    core::setFixedNow(QDateTime());
    EXPECT_EQ(windows, nullptr);
    // An ASSERT, since the icon and text read below belong to the last box shown and need one to
    // exist.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Error);
    EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("数据库密码不对")));
    EXPECT_TRUE(prompts.lastText().contains(core::settingsFile())) << prompts.lastText().toStdString();
}

} // namespace
