/*
 * Lets the signed-in operator change their password through three boxes: old, new and
 * confirmation. prepare must run before each showing, as it picks the operator whose password
 * BitBtn1Click changes. The checks and the write are left to ops::changePassword; this window only
 * turns its result into a message and a focus.
 */
#include "ops/tchangemmform.h"

#include "core/session.h"
#include "ops/signin.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kCaptions[3] = {QStringLiteral("原密码："), QStringLiteral("新密码："), QStringLiteral("确认密码：")};
}

TchangemmForm::TchangemmForm(db::DataModule& dm)
    : PasswordBoxes(QStringLiteral("TchangemmForm"), QStringLiteral("更改密码"), kCaptions, true), m_dm(dm) {
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TchangemmForm::prepare() {
    clearBoxes();
    // The name is copied at opening, so the whole dialog works on one operator.
    m_operator = core::session().operatorName;
}

void TchangemmForm::BitBtn1Click() {
    ui::runHandler([this] {
        // Only Ok closes the window. Each refusal clears just the boxes that must be typed again:
        // a wrong old password leaves the new pair in place.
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
    });
}

void TchangemmForm::BitBtn2Click() { reject(); }
