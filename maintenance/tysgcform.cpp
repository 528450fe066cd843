/*
 * Shows one text in a small window while long work occupies the GUI thread. Scope ties it to a
 * block: its constructor calls start and its destructor finish, so the window also goes when the
 * work throws.
 */
#include "maintenance/tysgcform.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

TysgcForm::TysgcForm() {
    setObjectName(QStringLiteral("TysgcForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    QFont f = Panel1->font();
    f.setPixelSize(14);
    Panel1->setFont(f);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addWidget(Panel1);
    setFixedSize(320, 90);
}

void TysgcForm::start(const QString& caption, const QString& text) {
    setWindowTitle(caption);
    Panel1->setText(text);
    show();
    raise();
    // The call below holds user input back, so a click cannot start a second command from inside
    // this one.
    repaint();
    // The work that follows keeps the one thread busy: paint the window now.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TysgcForm::finish() { hide(); }

// A null form is allowed: the work then runs without a window.
TysgcForm::Scope::Scope(TysgcForm* form, const QString& caption, const QString& text) : m_form(form) {
    if (m_form) m_form->start(caption, text);
}

TysgcForm::Scope::~Scope() {
    if (m_form) m_form->finish();
}
