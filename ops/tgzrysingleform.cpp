/*
 * Takes a new operator's name, password and confirmation, checks them and hands them to the
 * callback given through setConfirmed. The window does not store anything itself; it closes only
 * when the check passes and the callback, if set, returns true.
 */
#include "ops/tgzrysingleform.h"

#include "ops/operators.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kCaptions[3] = {QStringLiteral("操作人员："), QStringLiteral("操作密码："), QStringLiteral("确认密码：")};
}

TgzrysingleForm::TgzrysingleForm(db::DataModule& dm)
    : PasswordBoxes(QStringLiteral("TgzrysingleForm"), QStringLiteral("操作人员"), kCaptions, false), m_dm(dm) {
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TgzrysingleForm::prepare() { clearBoxes(); }

void TgzrysingleForm::BitBtn1Click() {
    // A return inside the lambda leaves only the lambda, so the flag carries the outcome out. It
    // stays false if the check fails with an error.
    bool checked = false;
    ui::runHandler([&] {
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
            clearBoxes();
            return;
        case ops::NewOperator::Ok: checked = true; return;
        }
    });
    if (!checked) return;
    // Trimmed just as in the check, so the name stored is the one tested for duplicates. On false
    // the boxes keep their text for another try.
    if (m_confirmed && !m_confirmed(Edit1->text().trimmed(), Edit2->text().trimmed())) return;
    accept();
}

void TgzrysingleForm::BitBtn2Click() { reject(); }
