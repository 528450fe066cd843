/*
 * Shows one member's details and cancels the membership or takes the cancellation back, depending
 * on the checked radio button. The opener calls prepare before showing the dialog; the member
 * stored there supplies the card number that the confirm handler writes to. The dialog is accepted
 * only after that write has gone through.
 */
#include "members/thyzxform.h"

#include "core/clock.h"
#include "core/session.h"
#include "members/thyhkform.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


ThyzxForm::ThyzxForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("ThyzxForm"));
    setWindowTitle(QStringLiteral("会员注销"));
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("会员信息"), this);
    QLabel* labels[4];
    members::fillMemberGroup(box, labels, 12);
    Label12 = labels[0];
    Label13 = labels[1];
    Label14 = labels[2];
    Label15 = labels[3];
    outer->addWidget(box);
    auto* choice = new QHBoxLayout;
    RadioButton1 = ui::make<QRadioButton>(this, "RadioButton1");
    RadioButton1->setText(QStringLiteral("注销"));
    RadioButton2 = ui::make<QRadioButton>(this, "RadioButton2");
    RadioButton2->setText(QStringLiteral("撤销注销"));
    choice->addWidget(RadioButton1);
    choice->addWidget(RadioButton2);
    choice->addStretch(1);
    outer->addLayout(choice);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(300, 240);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void ThyzxForm::prepare(const members::MemberCard& member) {
    m_member = member;
    // Same order as the constructor took them from fillMemberGroup; a swapped pair would show
    // values under the wrong captions.
    QLabel* const labels[4] = {Label12, Label13, Label14, Label15};
    members::showMemberValues(labels, member);
    // Set on each prepare, so a dialog used again does not start with the 撤销注销 left from the
    // previous member.
    RadioButton1->setChecked(true);
}

void ThyzxForm::BitBtn1Click() {
    const bool cancel = RadioButton1->isChecked();
    // When runHandler returns false the dialog stays open, with no success message and the choice
    // still selected.
    if (!ui::runHandler([&] {
            members::setCancelled(m_dm, m_member.card, cancel, core::session().operatorName, core::now());
        }))
        return;
    ui::warning(members::cancellationText(cancel));
    accept();
}

void ThyzxForm::BitBtn2Click() { reject(); }
