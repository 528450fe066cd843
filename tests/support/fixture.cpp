/*
 * Each of the three script objects installs a callback in the ui layer when it is built and
 * replaces it with an empty one when it is destroyed, so a box, window or chooser is answered from
 * the test's queue. The callbacks hold `this`, so the object must stay alive and in place between
 * those two moments. Queues are taken from the front. With nothing queued the callback records a
 * test failure and refuses (false, Rejected or an empty path), so the calling code still gets an
 * answer.
 */
#include "tests/support/fixture.h"

namespace testsupport {
namespace {

bool mustBeRead(const ui::Prompt& p) { return p.icon == ui::Icon::Error || p.icon == ui::Icon::Warning; }

QString described(const ui::Prompt& p) {
    return (p.icon == ui::Icon::Error ? QStringLiteral("error box: ") : QStringLiteral("warning box: ")) + p.text;
}

} // namespace

PromptScript::PromptScript() {
    ui::setPromptHandler([this](const ui::Prompt& p) {
        m_shown.push_back(p);
        // Grows in step with m_shown, one flag per box. The icon alone decides: a question with a
        // warning icon still has to be read, even after it took its answer.
        m_read.push_back(!mustBeRead(p));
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

PromptScript::~PromptScript() {
    ui::setPromptHandler({});
    QStringList unread = m_unreadCleared;
    // Goes through m_shown itself, because shown() would first mark every box as read and nothing
    // would be reported.
    for (size_t i = 0; i < m_shown.size(); ++i)
        if (!m_read[i]) unread << described(m_shown[i]);
    for (const QString& t : unread) ADD_FAILURE() << "a box the test never read, " << t.toStdString();
    for (bool a : m_answers)
        ADD_FAILURE() << "an answer no question took: " << (a ? "OK" : "Cancel");
}

void PromptScript::readAll() const { m_read.assign(m_read.size(), true); }

void PromptScript::readLast() const {
    if (!m_read.empty()) m_read.back() = true;
}

const std::vector<ui::Prompt>& PromptScript::shown() const {
    readAll();
    return m_shown;
}

QString PromptScript::lastText() const {
    readLast();
    return m_shown.empty() ? QString() : m_shown.back().text;
}

ui::Icon PromptScript::lastIcon() const {
    readLast();
    return m_shown.empty() ? ui::Icon::Information : m_shown.back().icon;
}

QStringList PromptScript::texts() const {
    readAll();
    QStringList t;
    for (const ui::Prompt& p : m_shown) t << p.text;
    return t;
}

void PromptScript::clear() {
    for (size_t i = 0; i < m_shown.size(); ++i)
        if (!m_read[i]) m_unreadCleared << described(m_shown[i]);
    m_shown.clear();
    m_read.clear();
}

ModalScript::ModalScript() {
    ui::setModalHandler([this](QDialog& d) {
        m_shown << d.objectName();
        auto it = m_handlers.find(d.objectName());
        if (it == m_handlers.end() || it->second.empty()) {
            ADD_FAILURE() << "unscripted modal window: " << d.objectName().toStdString();
            return static_cast<int>(QDialog::Rejected);
        }
        // The handler leaves the queue before it runs, so a window of the same name opened from
        // inside it takes the next handler and not this one again.
        auto handler = std::move(it->second.front());
        it->second.pop_front();
        return handler(d);
    });
}

ModalScript::~ModalScript() {
    ui::setModalHandler({});
    for (const auto& [name, handlers] : m_handlers)
        if (!handlers.empty())
            ADD_FAILURE() << "a scripted " << name.toStdString() << " window that never opened (" << handlers.size()
                          << " left)";
}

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

ChooserScript::~ChooserScript() {
    ui::setChooserHandler({});
    for (const QString& a : m_answers) ADD_FAILURE() << "a chooser answer nothing asked for: " << a.toStdString();
}

} // namespace testsupport
