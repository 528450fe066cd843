/*
 * Asks for a member's password and compares it with the stored hash. check() is the whole round:
 * it skips the prompt when there is no hash, otherwise it calls prepare(), runs the window modally
 * and clears what was typed. 确定 accepts only after core::verifyPassword() agrees, so an Accepted
 * result means the password matched.
 */
#include "sales/tsrmmform.h"

#include "core/password.h"
#include "ui/formlayout.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TsrmmForm::TsrmmForm() {
    setObjectName(QStringLiteral("TsrmmForm"));
    setWindowTitle(QStringLiteral("请输入密码"));
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Label5 = ui::make<QLabel>(this, "Label5");
    Label6 = ui::make<QLabel>(this, "Label6");
    Label7 = ui::make<QLabel>(this, "Label7");
    Label8 = ui::make<QLabel>(this, "Label8");
    for (QLabel* l : {Label5, Label6, Label7, Label8}) l->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    ui::passwordEcho(Edit1);
    ui::addField(g, 0, 0, QStringLiteral("会员卡号："), Label5);
    ui::addField(g, 1, 0, QStringLiteral("会员姓名："), Label6);
    ui::addField(g, 2, 0, QStringLiteral("会员状态："), Label7);
    ui::addField(g, 3, 0, QStringLiteral("到期日期："), Label8);
    ui::addField(g, 4, 0, QStringLiteral("会员密码："), Edit1);
    g->setColumnStretch(1, 1);
    outer->addLayout(g);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    // 确定 is the default button here: Enter in the password box confirms.
    BitBtn1->setAutoDefault(true);
    BitBtn1->setDefault(true);
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(300, 220);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TsrmmForm::prepare(const QString& card, const QString& name, const QString& status, const QString& expiry,
                        const QString& storedHash) {
    Label5->setText(card);
    Label6->setText(name);
    Label7->setText(status);
    Label8->setText(expiry);
    Edit1->clear();
    // Must be set before the window is shown, as BitBtn1Click() has no other source for the hash.
    m_hash = storedHash;
    setResult(0);
    Edit1->setFocus();
}

bool TsrmmForm::check(const QString& card, const QString& name, const QString& status, const QString& expiry,
                      const QString& storedHash) {
    // An empty hash means the member has no password; the window and its fields stay untouched.
    if (storedHash.isEmpty()) return true;
    prepare(card, name, status, expiry, storedHash);
    // Cancelling and closing the window both end in Rejected, so check() returns false for either.
    const bool ok = ui::showModal(*this) == QDialog::Accepted;
    // The form object outlives the prompt, so the typed text and the hash are dropped here
    // whatever the result was. The outcome is already held in ok.
    Edit1->clear();
    m_hash.clear();
    return ok;
}

void TsrmmForm::BitBtn1Click() {
    // On a mismatch accept() is not reached, so the modal loop in check() goes on and the member
    // can type again in the emptied box.
    if (!core::verifyPassword(Edit1->text(), m_hash)) {
        ui::error(QStringLiteral("会员密码不正确，请重新输入！"));
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    accept();
}

void TsrmmForm::BitBtn2Click() { reject(); }
