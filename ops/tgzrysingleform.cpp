#include "ops/tgzrysingleform.h"

#include "core/errors.h"
#include "ops/operators.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/prompts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TgzrysingleForm::TgzrysingleForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TgzrysingleForm"));
    setWindowTitle(QStringLiteral("操作人员"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(20, 16, 20, 16);
    QLineEdit** boxes[3] = {&Edit1, &Edit2, &Edit3};
    const QString captions[3] = {QStringLiteral("操作人员："), QStringLiteral("操作密码："), QStringLiteral("确认密码：")};
    for (int i = 0; i < 3; ++i) {
        *boxes[i] = new QLineEdit(this);
        (*boxes[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        if (i > 0) ui::passwordEcho(*boxes[i]);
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

void TgzrysingleForm::prepare() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit1->setFocus(); // not the button focused at the last showing: Enter would press it
}

void TgzrysingleForm::BitBtn1Click() {
    try {
        switch (ops::checkNewOperator(m_dm, Edit1->text(), Edit2->text(), Edit3->text())) {
        case ops::NewOperator::EmptyName:
            ui::error(QStringLiteral("操作人员不能为空！"));
            Edit1->setFocus();
            return;
        case ops::NewOperator::EmptyPassword:
            ui::error(QStringLiteral("操作密码不能为空！"));
            Edit2->setFocus();
            return;
        case ops::NewOperator::Mismatch:
            ui::error(QStringLiteral("两次密码不同，请重新输入！"));
            Edit2->clear();
            Edit3->clear();
            Edit2->setFocus();
            return;
        case ops::NewOperator::Duplicate:
            ui::error(QStringLiteral("请输入不同的操作人员！"));
            prepare();
            Edit1->setFocus();
            return;
        case ops::NewOperator::Ok: break;
        }
        if (m_confirmed) m_confirmed(Edit1->text().trimmed(), Edit2->text().trimmed());
        accept();
    } catch (const core::Error& e) {
        ui::error(e.message());
    }
}

void TgzrysingleForm::BitBtn2Click() { reject(); }
