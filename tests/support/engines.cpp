/*
 * Provides each test with a fresh database on one of two engines and decides which engine the
 * process uses. Both copy a ready template instead of building the schema each time: one copies an
 * encrypted file, the other has PostgreSQL clone a database. The server engine writes the clone's
 * URL into the settings file of the program folder, and open and removeDatabase read it back from
 * there, so freshDatabase comes first. The choice is kept in g_chosen, set by chooseEngine or,
 * failing that, on the first call of engineUnderTest.
 */
#include "tests/support/engines.h"

#include "core/errors.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/connection.h"
#include "db/serverengine.h"

#include <QCoreApplication>
#include <QSettings>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace testsupport {
namespace {

// The template is created and its copies are opened with the same key, because a copied file stays
// encrypted as it was.
const QString kKey = QStringLiteral("vq53nd28ksop");

class FileTestEngine final : public TestEngine {
public:
    const char* name() const override { return "file"; }
    void freshDatabase(const QString& programFolder) override {
        // The folder has to exist before the copy, which creates no folders and does not overwrite
        // a file already there.
        QDir(programFolder).mkpath(QStringLiteral("data"));
        const QString file = core::databaseFileIn(programFolder);
        QFile::copy(templateDatabase(), file);
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    void open(db::Connection& c, const QString& programFolder) override {
        c.open(core::databaseFileIn(programFolder), kKey);
    }

private:
    // Made once per test process: hashing the super user's password and creating the
    // schema is the costly part of a fresh database.
    QString templateDatabase() {
        if (m_template.isEmpty()) {
            m_template = m_dir.path() + QStringLiteral("/template.cld");
            db::Connection c;
            c.create(m_template, kKey);
            // Closed before the first copy is taken, so that no connection is still holding or
            // writing the file.
            c.close();
        }
        return m_template;
    }
    QTemporaryDir m_dir;
    QString m_template;
};

// The template every test's database is copied from: made by the first test process to
// need it, under an advisory lock, so that the processes CTest runs side by side wait for
// it instead of making it twice.
constexpr const char* kTemplate = "tolva_template";
// The processes wait for each other only if they all lock the same number.
constexpr int kTemplateLock = 731125;

class ServerTestEngine final : public TestEngine {
public:
    const char* name() const override { return "server"; }
    void freshDatabase(const QString& programFolder) override {
        db::ServerEngine& a = admin();
        makeTemplate(a);
        // Process id and counter together keep names apart on the shared server: process 4711
        // makes t4711_1, then t4711_2.
        const QString name = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++m_made);
        a.execScript(QStringLiteral("create database \"%1\" template \"%2\"").arg(name, QLatin1String(kTemplate)).toUtf8());
        QSettings ini(core::settingsFileIn(programFolder), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("tolva"));
        ini.setValue(QStringLiteral("Database"), testServerUrl(name));
        ini.endGroup();
        ini.sync();
    }
    void open(db::Connection& c, const QString& programFolder) override {
        auto e = std::make_unique<db::ServerEngine>();
        e->open(core::Settings(core::settingsFileIn(programFolder)).database(), QString(), QStringLiteral("test"));
        c.open(std::move(e));
    }
    void removeDatabase(const QString& programFolder) override {
        const QString url = core::Settings(core::settingsFileIn(programFolder)).database();
        const QString name = url.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('/'), -1);
        // Without an admin connection this process has created no database on the server, so there
        // is nothing to drop and no reason to connect.
        if (name.isEmpty() || !m_admin) return;
        try {
            // PostgreSQL refuses to drop a database with open sessions; force ends them first.
            m_admin->execScript(QStringLiteral("drop database if exists \"%1\" with (force)").arg(name).toUtf8());
        } catch (const core::Error&) {
            // The server goes away with the test command; a database left on it goes too.
        }
    }

private:
    db::ServerEngine& admin() {
        if (!m_admin) {
            if (qEnvironmentVariableIsEmpty("TOLVA_TEST_SERVER"))
                throw std::runtime_error("no test server: run the tests through scripts/with-server.sh "
                                         "(scripts/test.sh does), which sets TOLVA_TEST_SERVER");
            auto a = std::make_unique<db::ServerEngine>();
            a->open(testServerUrl(QStringLiteral("postgres")), QString(), QStringLiteral("test-admin"));
            // Stored only once it is open, so a failed attempt leaves the member empty and the
            // next call tries again.
            m_admin = std::move(a);
        }
        return *m_admin;
    }
    void makeTemplate(db::ServerEngine& a) {
        if (m_template) return;
        // Waits until no other process holds the lock. Advisory locks count per database, so this
        // works because each admin connection is on the same one, postgres.
        a.execScript(QStringLiteral("select pg_advisory_lock(%1)").arg(kTemplateLock).toUtf8());
        try {
            const auto st = a.prepare({QByteArrayLiteral("select count(*) from pg_database where datname='tolva_template'"), {}});
            // Asked under the lock, so a process that had to wait finds the template already made
            // and skips this.
            if (!st->step() || st->value(0).toLongLong() == 0) {
                // The C collation: every list sorts as on the file (by the bytes of the text).
                a.execScript(QStringLiteral("create database \"%1\" template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C'")
                                 .arg(QLatin1String(kTemplate))
                                 .toUtf8());
                auto e = std::make_unique<db::ServerEngine>();
                e->open(testServerUrl(QLatin1String(kTemplate)), QString(), QStringLiteral("test-template"));
                db::Connection c;
                c.create(std::move(e));
                // PostgreSQL does not clone a database while another session is connected to it,
                // so this connection must be gone before the first test database is made.
                c.close();
            }
        } catch (...) {
            // The lock belongs to the admin session, which lives on after the error. Without this
            // the other processes would go on waiting.
            a.execScript(QStringLiteral("select pg_advisory_unlock(%1)").arg(kTemplateLock).toUtf8());
            throw;
        }
        a.execScript(QStringLiteral("select pg_advisory_unlock(%1)").arg(kTemplateLock).toUtf8());
        m_template = true;
    }

    std::unique_ptr<db::ServerEngine> m_admin;
    bool m_template = false;
    int m_made = 0;
};

TestEngine* g_chosen = nullptr;

// An empty name means the file engine; an unknown one gives null, which the callers handle.
TestEngine* engineNamed(const QByteArray& name) {
    if (name.isEmpty() || name == fileTestEngine().name()) return &fileTestEngine();
    if (name == serverTestEngine().name()) return &serverTestEngine();
    return nullptr;
}

} // namespace

TestEngine& serverTestEngine() {
    static ServerTestEngine e;
    return e;
}

QString testServerUrl(const QString& name) {
    // postgresql://user@/postgres?host=/socket/folder: the database is the URL's path.
    const QString url = qEnvironmentVariable("TOLVA_TEST_SERVER");
    const qsizetype query = url.indexOf(QLatin1Char('?'));
    const QString head = query < 0 ? url : url.left(query);
    const QString tail = query < 0 ? QString() : url.mid(query);
    return head.left(head.lastIndexOf(QLatin1Char('/')) + 1) + name + tail;
}

TestEngine& fileTestEngine() {
    static FileTestEngine e;
    return e;
}

TestEngine& engineUnderTest() {
    if (!g_chosen) g_chosen = engineNamed(qgetenv("TOLVA_TEST_ENGINE"));
    if (!g_chosen) g_chosen = &fileTestEngine();
    return *g_chosen;
}

bool chooseEngine(int* argc, char** argv) {
    QByteArray name = qgetenv("TOLVA_TEST_ENGINE");
    // Arguments that stay are moved down over those taken out, starting after the program name. Of
    // prog --engine=server --x, prog --x remains with a count of 2.
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        // The option overrides the environment variable read above, and the last one given wins.
        if (std::strncmp(argv[i], "--engine=", 9) == 0)
            name = QByteArray(argv[i] + 9);
        else
            argv[kept++] = argv[i];
    }
    *argc = kept;
    argv[kept] = nullptr;
    g_chosen = engineNamed(name);
    if (!g_chosen) std::fprintf(stderr, "no test engine named \"%s\" in this build\n", name.constData());
    return g_chosen != nullptr;
}

} // namespace testsupport
