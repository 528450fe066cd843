#pragma once
// The fixture of the window tests: the rules fixture (temporary program folder, fresh
// database, fixed clock, "超级用户" signed in) with every ui seam scripted. A question,
// modal window or chooser that a test did not script fails the test instead of blocking;
// an error or warning box that the test never read fails it at its end, with the box's text.
#include "tests/support/rulesfixture.h"
#include "ui/choosers.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QDialog>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace testsupport {

// Records every box shown; questions take the next scripted answer.
// Reading the boxes is how a test says it expected them: shown() and texts() read every
// box shown so far, lastText() and lastIcon() the last one. An error or warning box that
// nothing read, and an answer that no question took, fail the test when it ends.
class PromptScript {
public:
    PromptScript();
    ~PromptScript();
    void answer(bool ok) { m_answers.push_back(ok); }
    // Forgets the answers no question took (a gesture repeated after an early failure).
    void dropUnused() { m_answers.clear(); }
    const std::vector<ui::Prompt>& shown() const;
    QString lastText() const;
    ui::Icon lastIcon() const;
    QStringList texts() const;
    // Forgets the boxes shown so far; an error or warning box among them that nothing read
    // still fails the test.
    void clear();

private:
    void readAll() const;
    void readLast() const;

    std::vector<ui::Prompt> m_shown;
    mutable std::vector<bool> m_read; // beside m_shown
    QStringList m_unreadCleared;     // error and warning boxes cleared unread
    std::deque<bool> m_answers;
};

// Acts inside modal windows by their objectName (the window class name). A window with
// no handler left fails the test; so does a handler that no window used by the end.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    // The handler runs inside the "shown" window and returns its result.
    void on(const QString& windowName, std::function<int(QDialog&)> handler);
    // Every window name shown, in order.
    const QStringList& shown() const { return m_shown; }
    // Forgets the handlers no window took: a gesture repeated after a failure that came
    // before its window opened.
    void dropUnused() { m_handlers.clear(); }

private:
    std::map<QString, std::deque<std::function<int(QDialog&)>>> m_handlers;
    QStringList m_shown;
};

// Answers file and folder choosers; a chooser with no scripted answer fails the test, and
// so does an answer that no chooser took by the end.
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

// The rules fixture with every seam scripted.
class DataTest : public RulesTest {
protected:
    PromptScript prompts;
    ModalScript modals;
    ChooserScript choosers;
};

} // namespace testsupport
