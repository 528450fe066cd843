/*
 * Lets another operator sign in over the running session. The constructor only builds the
 * controls, so prepare() has to run before each showing to fill the list. A confirmed sign-in
 * writes the name to the shared session, calls the callback if one is set and closes the dialog as
 * accepted; cancelling closes it as rejected and changes no session data.
 */
#include "ops/treloginform.h"

#include "core/session.h"
#include "ops/tloginform.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TreloginForm::TreloginForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TreloginForm"));
    setWindowTitle(QStringLiteral("换班登录"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ui::passwordEcho(Edit1);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("登录"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(20, 16, 20, 16);
    g->addWidget(new QLabel(QStringLiteral("操作人员："), this), 0, 0);
    g->addWidget(ComboBox1, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("用户密码："), this), 1, 0);
    g->addWidget(Edit1, 1, 1, 1, 2);
    g->addWidget(BitBtn1, 2, 1);
    g->addWidget(BitBtn2, 2, 2);
    setFixedSize(300, 140);
    ui::enterMovesFocus(this);
    // activated fires only when the user picks an entry, not when code changes the selection, so
    // refilling the list does not move focus to the password.
    connect(ComboBox1, &QComboBox::activated, this, [this](int) { Edit1->setFocus(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TreloginForm::prepare() {
    fillOperatorList(m_dm, ComboBox1, Edit1);
    // Start at the list: the window keeps its last focus between showings, and Enter on a
    // button left focused (登录, 取消) would press it instead of moving on.
    ComboBox1->setFocus();
}

void TreloginForm::BitBtn1Click() {
    ui::runHandler([this] {
        const QString name = ComboBox1->currentText();
        if (!verifySignIn(m_dm, name, ComboBox1, Edit1)) return;
        // The session changes before the callback runs, so code called from there already finds
        // the new operator in it.
        core::session().operatorName = name;
        if (m_changed) m_changed(name);
        accept();
    });
}

void TreloginForm::BitBtn2Click() { reject(); }
