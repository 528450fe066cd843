#include "ops/tchangemmform.h"

#include "core/errors.h"
#include "core/session.h"
#include "ops/signin.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/prompts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TchangemmForm::TchangemmForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TchangemmForm"));
    setWindowTitle(QStringLiteral("更改密码"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(20, 16, 20, 16);
    QLineEdit** boxes[3] = {&Edit1, &Edit2, &Edit3};
    const QString captions[3] = {QStringLiteral("原密码："), QStringLiteral("新密码："), QStringLiteral("确认密码：")};
    for (int i = 0; i < 3; ++i) {
        *boxes[i] = new QLineEdit(this);
        (*boxes[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        ui::passwordEcho(*boxes[i]);
        g->addWidget(new QLabel(captions[i], this), i, 0);
        g->addWidget(*boxes[i], i, 1, 1, 2);
    }
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    g->addWidget(BitBtn1, 3, 1);
    g->addWidget(BitBtn2, 3, 2);
    setFixedSize(300, 170);
    ui::enterMovesFocus(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TchangemmForm::prepare() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    m_operator = core::session().operatorName;
    Edit1->setFocus(); // not the button focused at the last showing: Enter would press it
}

void TchangemmForm::BitBtn1Click() {
    try {
        switch (ops::changePassword(m_dm, m_operator, Edit1->text(), Edit2->text(), Edit3->text())) {
        case ops::PasswordChange::EmptyNew:
            ui::error(QStringLiteral("操作密码不能为空！"));
            Edit2->setFocus();
            return;
        case ops::PasswordChange::Mismatch:
            ui::warning(QStringLiteral("新密码和确认密码不同，请重新输入！"));
            Edit2->clear();
            Edit3->clear();
            Edit2->setFocus();
            return;
        case ops::PasswordChange::WrongOld:
            ui::warning(QStringLiteral("您输入的原密码不正确，不能更改！"));
            Edit1->clear();
            Edit1->setFocus();
            return;
        case ops::PasswordChange::Ok: accept(); return;
        }
    } catch (const core::Error& e) {
        ui::error(e.message());
    }
}

void TchangemmForm::BitBtn2Click() { reject(); }
