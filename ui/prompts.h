#pragma once
// Every message box and question of the program goes through here, so a test can read
// what was shown and script the answers. Boxes are titled "提示信息" unless named.
#include <QtWidgets/qtwidgetsglobal.h> // a GUI-library header: rules code may not include it

#include <QString>
#include <functional>

class QWidget;

namespace ui {

enum class Icon { Error, Warning, Information, Question };

struct Prompt {
    Icon icon;
    QString title;
    QString text;
    bool question; // OK/Cancel
};

// Message boxes: refusals and missing input (error), soft refusals and notices (warning).
void error(const QString& text, const QString& title = QStringLiteral("提示信息"));
void warning(const QString& text, const QString& title = QStringLiteral("提示信息"));
void information(const QString& text, const QString& title = QStringLiteral("提示信息"));
// OK/Cancel question with the question icon; true for OK.
bool ask(const QString& text, const QString& title = QStringLiteral("提示信息"));
// "您确定删除本记录吗？" titled "删除" with OK and Cancel.
bool confirmDelete();

// The one place boxes are shown. The default shows a QMessageBox; tests install their own.
using PromptHandler = std::function<bool(const Prompt&)>;
void setPromptHandler(PromptHandler handler); // empty: back to real message boxes

} // namespace ui
