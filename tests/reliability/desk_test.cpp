// One desk per database file, with real processes: the program running on a folder,
// a second copy started on it, tolva-db asked to write into it, the first copy killed.
// Also the key change of tolva-db, proved by starting the program with the new key.
#include "app/startup.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "core/clock.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/connection.h"
#include "db/desklock.h"
#include "db/statement.h"
#include "tests/reliability/hostile_io.h"
#include "tests/support/fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <memory>

namespace {

const QString kKey = QStringLiteral("vq53nd28ksop");

QString binary(const char* relative) { return QStringLiteral(TOLVA_BINARY_DIR "/") + QLatin1String(relative); }

struct ToolRun {
    int code = -1;
    QString out, err;
};

ToolRun tolvaDb(const QStringList& args) {
    QProcess p;
    p.start(binary("tools/tolva-db"), args);
    ToolRun r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "tolva-db did not finish";
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The program started on `folder`, waiting at its sign-in window once it holds the file.
class RunningProgram {
public:
    explicit RunningProgram(const QString& folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TOLVA_HOME"), folder);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        m_p.setProcessEnvironment(env);
        m_p.start(binary("app/tolva"), {});
        const QString file = core::databaseFileIn(folder);
        QDeadlineTimer deadline(60000);
        while (m_p.state() != QProcess::NotRunning && !db::DeskLock::inUse(file) && !deadline.hasExpired())
            m_p.waitForFinished(20);
        m_holds = db::DeskLock::inUse(file);
    }
    ~RunningProgram() { kill(); }
    bool holdsTheFile() const { return m_holds; }
    // As a crash or a power cut ends it: no chance to clean up.
    void kill() {
        if (m_p.state() == QProcess::NotRunning) return;
        m_p.kill();
        m_p.waitForFinished(30000);
    }

private:
    QProcess m_p;
    bool m_holds = false;
};

class OneDesk : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* b : {"app/tolva", "tools/tolva-db"})
            if (!QFileInfo(binary(b)).isExecutable()) GTEST_SKIP() << b << " is not built";
    }
    // The program's start in this process: the windows, or null with the message shown.
    std::unique_ptr<Windows> start(TtolvaDMForm& dm) {
        core::setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(10, 0)));
        std::unique_ptr<Windows> w = app::start(dm, nullptr);
        core::setFixedNow(QDateTime());
        return w;
    }
    testsupport::ProgramFolder folder;
    testsupport::PromptScript prompts;
};

TEST_F(OneDesk, ASecondCopyIsRefusedAndAKilledCopyNeverBlocks) {
    const QString file = folder.databaseFile();
    {
        RunningProgram first(folder.path());
        ASSERT_TRUE(first.holdsTheFile());

        TtolvaDMForm dm;
        EXPECT_EQ(start(dm), nullptr);
        EXPECT_EQ(prompts.texts(), QStringList{db::DeskLock::inUseMessage(file)});
        EXPECT_EQ(prompts.lastIcon(), ui::Icon::Error);
        EXPECT_FALSE(dm.mainADOC.isOpen());

        // tolva-db writes nothing into a file the program has open; it may still check it.
        for (const QStringList& args : {QStringList{QStringLiteral("demo"), folder.path(), QStringLiteral("--members"),
                                                    QStringLiteral("5")},
                                        QStringList{QStringLiteral("rekey"), folder.path(),
                                                    QStringLiteral("--new-password"), QStringLiteral("n")}}) {
            const ToolRun r = tolvaDb(args);
            EXPECT_EQ(r.code, 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QStringLiteral("程序正在使用数据库"))) << r.err.toStdString();
        }
        EXPECT_EQ(tolvaDb({QStringLiteral("check"), folder.path()}).code, 0);
        first.kill();
    }
    // The killed copy's lock went with it.
    prompts.clear();
    TtolvaDMForm dm;
    std::unique_ptr<Windows> w = start(dm);
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(prompts.shown().empty()) << prompts.lastText().toStdString();
    // While this copy runs, another in this very process is refused too.
    db::DeskLock other;
    EXPECT_FALSE(other.acquire(file));
    w.reset();
    dm.closeAll();
    dm.mainADOC.close();
}

TEST_F(OneDesk, RekeyThenStartWithTheNewKeyAndTheOldRefused) {
    const QString file = folder.databaseFile();
    {
        db::Connection c;
        c.open(file, kKey);
        db::execute(c, QStringLiteral("insert into [会员信息] ([会员卡号],[会员姓名]) values('K1','留下')"));
    }
    const ToolRun r = tolvaDb({QStringLiteral("rekey"), folder.path(), QStringLiteral("--new-password"), QStringLiteral("换了")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("更换前做的备份仍用原来的密码"))) << r.out.toStdString();
    EXPECT_EQ(core::Settings(core::settingsFileIn(folder.path())).databasePassword(), QStringLiteral("换了"));
    // The settings file now holds the key: nobody but its owner may read it.
    EXPECT_EQ(QFileInfo(core::settingsFileIn(folder.path())).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files),
              (QStringList{QStringLiteral("qmx.cld"), QStringLiteral("qmx.cld.lock")}))
        << "no copy is left beside the file";

    {
        db::Connection old;
        EXPECT_THROW(old.open(file, kKey), core::Error);
    }
    {
        TtolvaDMForm dm;
        std::unique_ptr<Windows> w = start(dm);
        ASSERT_NE(w, nullptr) << prompts.lastText().toStdString();
        EXPECT_EQ(db::scalar(dm.mainADOC, QStringLiteral("select [会员姓名] from [会员信息] where [会员卡号]='K1'")).toString(),
                  QStringLiteral("留下"));
        w.reset();
        dm.closeAll();
        dm.mainADOC.close();
    }

    // A wrong old key changes nothing.
    const ToolRun wrong = tolvaDb({QStringLiteral("rekey"), folder.path(), QStringLiteral("--password"), QStringLiteral("不对"),
                               QStringLiteral("--new-password"), QStringLiteral("再换")});
    EXPECT_EQ(wrong.code, 1);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("数据库密码不对"))) << wrong.err.toStdString();
    EXPECT_EQ(core::Settings(core::settingsFileIn(folder.path())).databasePassword(), QStringLiteral("换了"));
}

TEST_F(OneDesk, CheckCallsAReadOnlyFileSoAndLeavesNothingBehind) {
    hostile::BoundByPermissions bound; // only this thread; tolva-db runs as root
    const QString file = folder.databaseFile();
    QFile(file).setPermissions(QFile::ReadOwner);
    // Root's tools ignore the bits: run the check as a user they bind.
    QProcess p;
    p.start(QStringLiteral("setpriv"), {QStringLiteral("--inh-caps=-dac_override,-dac_read_search,-fowner"),
                                        QStringLiteral("--bounding-set=-dac_override,-dac_read_search,-fowner"),
                                        binary("tools/tolva-db"), QStringLiteral("check"), folder.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (p.exitCode() == 127 || err.contains(QStringLiteral("setpriv"))) GTEST_SKIP() << "setpriv unavailable";
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("数据库文件是只读的"))) << err.toStdString();
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("qmx.cld")});
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace
