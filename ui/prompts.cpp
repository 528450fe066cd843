/*
 * Each public function packs its arguments into a Prompt and passes it to show(), which picks the
 * installed handler or a real QMessageBox. The handler is shared by all of them and stays until it
 * is replaced.
 */
#include "ui/prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {
namespace {
PromptHandler g_handler;

bool showBox(const Prompt& p) {
    QMessageBox::Icon icon = QMessageBox::Critical;
    switch (p.icon) {
    case Icon::Error: icon = QMessageBox::Critical; break;
    case Icon::Warning: icon = QMessageBox::Warning; break;
    case Icon::Information: icon = QMessageBox::Information; break;
    case Icon::Question: icon = QMessageBox::Question; break;
    }
    QMessageBox box(icon, p.title, p.text,
                    p.question ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    // The Cancel button exists only for a question; otherwise button() returns null and setText
    // would crash.
    if (p.question) box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    // Cancelling or closing a question gives false, so only a pressed OK counts as consent.
    return box.exec() == QMessageBox::Ok;
}

bool show(const Prompt& p) { return g_handler ? g_handler(p) : showBox(p); }
} // namespace

void setPromptHandler(PromptHandler handler) { g_handler = std::move(handler); }

// The three notices drop the result of show(); only ask and confirmDelete pass it on.
void error(const QString& text, const QString& title) { show({Icon::Error, title, text, false}); }
void warning(const QString& text, const QString& title) { show({Icon::Warning, title, text, false}); }
void information(const QString& text, const QString& title) { show({Icon::Information, title, text, false}); }
bool ask(const QString& text, const QString& title) { return show({Icon::Question, title, text, true}); }
bool confirmDelete() { return show({Icon::Question, QStringLiteral("删除"), QStringLiteral("您确定删除本记录吗？"), true}); }

} // namespace ui
