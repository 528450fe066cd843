#pragma once
// Test fixtures: a temporary program folder with a fresh database, a fixed clock, and
// scripted prompts, modal windows and file choosers. Any prompt question or modal window
// that a test did not script fails the test instead of blocking.
#include "db/datamodule.h"
#include "ui/choosers.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace testsupport {

// Records every box shown; questions take the next scripted answer.
class PromptScript {
public:
    PromptScript();
    ~PromptScript();
    void answer(bool ok) { m_answers.push_back(ok); }
    const std::vector<ui::Prompt>& shown() const { return m_shown; }
    QString lastText() const { return m_shown.empty() ? QString() : m_shown.back().text; }
    ui::Icon lastIcon() const { return m_shown.empty() ? ui::Icon::Information : m_shown.back().icon; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    std::vector<ui::Prompt> m_shown;
    std::deque<bool> m_answers;
};

// Acts inside modal windows by their objectName (the window class name).
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    // The handler runs inside the "shown" window and returns its result.
    void on(const QString& windowName, std::function<int(QDialog&)> handler);
    // Every window name shown, in order.
    const QStringList& shown() const { return m_shown; }

private:
    std::map<QString, std::deque<std::function<int(QDialog&)>>> m_handlers;
    QStringList m_shown;
};

// Answers file and folder choosers; a chooser with no scripted answer fails the test.
class ChooserScript {
public:
    ChooserScript();
    ~ChooserScript();
    void answer(const QString& path) { m_answers.push_back(path); }
    const QStringList& asked() const { return m_asked; }

private:
    std::deque<QString> m_answers;
    QStringList m_asked;
};

// A fresh program folder: data/qmx.cld copied from a database created once per process.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    QString path() const { return m_dir.path(); }
    QString databaseFile() const;

private:
    QTemporaryDir m_dir;
};

// The moment tests start at unless they set another: Friday 2024-05-10 10:00:00.
QDateTime defaultNow();

// A test with the data module open on a fresh database, the clock fixed at defaultNow(),
// the operator signed in as "超级用户" and every seam scripted.
class DataTest : public ::testing::Test {
protected:
    DataTest();
    ~DataTest() override;

    void setNow(const QDateTime& t);
    db::DataModule& dm() { return m_dm; }
    db::Connection& conn() { return m_dm.mainADOC; }
    // Rows of a query, each as "a|b|c" (null as "<null>"): handy to compare tables.
    QStringList rows(const QString& sql, const QVariantMap& params = {});
    QVariant one(const QString& sql, const QVariantMap& params = {});
    long long count(const QString& table);

    ProgramFolder folder;
    PromptScript prompts;
    ModalScript modals;
    ChooserScript choosers;

private:
    db::DataModule m_dm;
};

// Inserts one row into `table`, its columns given by name; what is not named takes the
// column's default.
void insertRow(db::Connection& c, const QString& table, const QVariantMap& columns);

} // namespace testsupport
