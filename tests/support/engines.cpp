#include "tests/support/engines.h"

#include "core/paths.h"
#include "db/connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace testsupport {
namespace {

const QString kKey = QStringLiteral("vq53nd28ksop");

class FileTestEngine final : public TestEngine {
public:
    const char* name() const override { return "file"; }
    void freshDatabase(const QString& programFolder) override {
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
            c.close();
        }
        return m_template;
    }
    QTemporaryDir m_dir;
    QString m_template;
};

TestEngine* g_chosen = nullptr;

TestEngine* engineNamed(const QByteArray& name) {
    if (name.isEmpty() || name == fileTestEngine().name()) return &fileTestEngine();
    return nullptr;
}

} // namespace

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
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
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
