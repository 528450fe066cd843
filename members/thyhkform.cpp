/*
 * Shows a member's card details, takes a new card number and passes both numbers to
 * members::changeCard. prepare() must run first, since the confirm handler changes the card of the
 * member stored there. A change that goes through closes the window as accepted and leaves the
 * number in newCard(). The two group helpers at the top are shared with another window.
 */
#include "members/thyhkform.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/session.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


// The caller supplies an array with room for four labels, which is filled in caption order. With
// firstNumber 12 they are named Label12 to Label15. showMemberValues relies on the same order.
void members::fillMemberGroup(QGroupBox* box, QLabel** labels, int firstNumber) {
    auto* g = new QGridLayout(box);
    const QString captions[4] = {QStringLiteral("会员姓名："), QStringLiteral("会员类型："),
                                 QStringLiteral("会员状态："), QStringLiteral("到期日期：")};
    for (int i = 0; i < 4; ++i) {
        labels[i] = ui::make<QLabel>(box, QStringLiteral("Label%1").arg(firstNumber + i).toLatin1().constData());
        labels[i]->setMinimumWidth(140);
        ui::addField(g, i, 0, captions[i], labels[i]);
    }
}

void members::showMemberValues(QLabel* const* labels, const MemberCard& m) {
    labels[0]->setText(m.name);
    labels[1]->setText(m.type);
    labels[2]->setText(m.status);
    // An invalid expiry date shows as a blank label.
    labels[3]->setText(m.expires.isValid() ? core::dateText(m.expires) : QString());
}

ThyhkForm::ThyhkForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("ThyhkForm"));
    setWindowTitle(QStringLiteral("会员换卡"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    Label11 = ui::make<QLabel>(this, "Label11");
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    ui::addField(top, 0, 0, QStringLiteral("原始卡号："), Label11);
    ui::addField(top, 1, 0, QStringLiteral("新卡号："), Edit1);
    outer->addLayout(top);
    auto* box = new QGroupBox(QStringLiteral("会员信息"), this);
    QLabel* labels[4];
    members::fillMemberGroup(box, labels, 12);
    Label12 = labels[0];
    Label13 = labels[1];
    Label14 = labels[2];
    Label15 = labels[3];
    outer->addWidget(box);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(300, 260);
    // Enter in the new number presses 确定, the window's default button.
    ui::keepEnter(Edit1);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void ThyhkForm::prepare(const members::MemberCard& member) {
    m_member = member;
    // Without this, a cancelled run would still return the number from an earlier change.
    m_newCard.clear();
    Label11->setText(member.card);
    QLabel* const labels[4] = {Label12, Label13, Label14, Label15};
    members::showMemberValues(labels, member);
    Edit1->clear();
    Edit1->setFocus();
}

void ThyhkForm::BitBtn1Click() {
    members::CardChangeRefusal r = members::CardChangeRefusal::None;
    // Two kinds of failure keep the window open: a false return ends the handler at once, while a
    // refusal left in r is shown as a warning and the focus goes back to the number.
    if (!ui::runHandler([&] {
            r = members::changeCard(m_dm, m_member.card, Edit1->text(), core::session().operatorName, core::now());
        }))
        return;
    if (r != members::CardChangeRefusal::None) {
        ui::warning(members::refusalText(r));
        Edit1->setFocus();
        return;
    }
    // Reached only after both checks, so newCard() stays empty unless the change went through.
    m_newCard = Edit1->text().trimmed();
    accept();
}

void ThyhkForm::BitBtn2Click() { reject(); }
