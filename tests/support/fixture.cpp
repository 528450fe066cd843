#include "tests/support/fixture.h"

#include "core/clock.h"
#include "core/paths.h"
#include "core/session.h"
#include "db/schema.h"
#include "db/statement.h"

#include <QDir>
#include <QFile>

namespace testsupport {
namespace {

// The template database is created once per test process: hashing the super user's
// password and creating the schema is the costly part of a fresh database.
QString templateDatabase() {
    static QTemporaryDir dir;
    static QString file;
    if (file.isEmpty()) {
        file = dir.path() + QStringLiteral("/template.cld");
        db::Connection c;
        c.create(file, QStringLiteral("vq53nd28ksop"));
        c.close();
    }
    return file;
}

QString cellText(const QVariant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); }

} // namespace

PromptScript::PromptScript() {
    ui::setPromptHandler([this](const ui::Prompt& p) {
        m_shown.push_back(p);
        if (!p.question) return true;
        if (m_answers.empty()) {
            ADD_FAILURE() << "unscripted question: " << p.text.toStdString();
            return false;
        }
        const bool a = m_answers.front();
        m_answers.pop_front();
        return a;
    });
}

PromptScript::~PromptScript() { ui::setPromptHandler({}); }

QStringList PromptScript::texts() const {
    QStringList t;
    for (const ui::Prompt& p : m_shown) t << p.text;
    return t;
}

ModalScript::ModalScript() {
    ui::setModalHandler([this](QDialog& d) {
        m_shown << d.objectName();
        auto it = m_handlers.find(d.objectName());
        if (it == m_handlers.end() || it->second.empty()) {
            ADD_FAILURE() << "unscripted modal window: " << d.objectName().toStdString();
            return static_cast<int>(QDialog::Rejected);
        }
        auto handler = std::move(it->second.front());
        it->second.pop_front();
        return handler(d);
    });
}

ModalScript::~ModalScript() { ui::setModalHandler({}); }

void ModalScript::on(const QString& windowName, std::function<int(QDialog&)> handler) {
    m_handlers[windowName].push_back(std::move(handler));
}

ChooserScript::ChooserScript() {
    ui::setChooserHandler([this](ui::ChooserKind, const QString& caption) {
        m_asked << caption;
        if (m_answers.empty()) {
            ADD_FAILURE() << "unscripted chooser: " << caption.toStdString();
            return QString();
        }
        const QString a = m_answers.front();
        m_answers.pop_front();
        return a;
    });
}

ChooserScript::~ChooserScript() { ui::setChooserHandler({}); }

ProgramFolder::ProgramFolder() {
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    QFile::copy(templateDatabase(), databaseFile());
    QFile(databaseFile()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    core::setProgramFolder(m_dir.path());
}

ProgramFolder::~ProgramFolder() { core::setProgramFolder(QString()); }

QString ProgramFolder::databaseFile() const { return core::databaseFileIn(m_dir.path()); }

QDateTime defaultNow() { return QDateTime(QDate(2024, 5, 10), QTime(10, 0, 0)); }

DataTest::DataTest() {
    core::setFixedNow(defaultNow());
    core::session().operatorName = QString::fromUtf8(db::schema::kSuperUser);
    core::session().clubName = QStringLiteral("健身俱乐部");
    m_dm.mainADOC.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
}

DataTest::~DataTest() {
    m_dm.closeAll();
    m_dm.mainADOC.close();
    core::setFixedNow(QDateTime());
    core::session() = core::Session();
}

void DataTest::setNow(const QDateTime& t) { core::setFixedNow(t); }

QStringList DataTest::rows(const QString& sql, const QVariantMap& params) {
    db::Statement st(conn(), sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) st.bind(it.key(), it.value());
    QStringList out;
    while (st.next()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i) cells << cellText(st.value(i));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QVariant DataTest::one(const QString& sql, const QVariantMap& params) { return db::scalar(conn(), sql, params); }

long long DataTest::count(const QString& table) {
    return db::scalar(conn(), QStringLiteral("select count(*) from [%1]").arg(table)).toLongLong();
}

void insertRow(db::Connection& c, const QString& table, const QVariantMap& columns) {
    QStringList names, params;
    QVariantMap values;
    int i = 0;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it, ++i) {
        names << QLatin1Char('[') + it.key() + QLatin1Char(']');
        params << QStringLiteral(":p%1").arg(i);
        values.insert(QStringLiteral("p%1").arg(i), it.value());
    }
    db::execute(c,
                QStringLiteral("insert into [%1] (%2) values(%3)")
                    .arg(table, names.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
                values);
}

} // namespace testsupport
