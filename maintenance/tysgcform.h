#pragma once
// The small progress window of the maintenance commands: a panel with one text, shown
// without blocking while the work runs.
#include <QDialog>

class QLabel;

class TysgcForm : public QDialog {
public:
    TysgcForm();

    // Sets the caption and the text, shows the window and lets the screen repaint once.
    void start(const QString& caption, const QString& text);
    // Closes it when the work has ended.
    void finish();

    QLabel* Panel1;

    // Shows the window (when there is one) for the life of the scope: the work of one
    // handler. It is gone before the handler's message box appears.
    class Scope {
    public:
        Scope(TysgcForm* form, const QString& caption, const QString& text);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        TysgcForm* m_form;
    };
};
