/*
 * Rents one free locker, chosen beforehand, to a member. prepare() takes the locker and resets the
 * fields, the member picker fills card, name and type, and saving packs all of it into a Renter
 * and a RentalEntry for lockers::rentLocker(). The dialog accepts when that call reports no
 * problem; a refusal leaves it open with its input. The copy of the locker made in prepare()
 * supplies the deposit for the total and the code and id for the rental, so prepare() has to run
 * before a showing, and the caller reads saved() afterwards.
 */
#include "lockers/tczygform.h"

#include "core/clock.h"
#include "db/datamodule.h"
#include "lockers/rental.h"
#include "members/txzjsrform.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TczygForm::TczygForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TczygForm"));
    setWindowTitle(QStringLiteral("出租衣柜"));
    auto* outer = new QVBoxLayout(this);

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("选择要出租的会员"));
    auto* m = new QGridLayout(GroupBox1);
    Edit1 = ui::make<QLineEdit>(GroupBox1, "Edit1");
    SpeedButton1 = ui::make<QToolButton>(GroupBox1, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("查找会员"));
    Label3 = ui::valueLabel(GroupBox1, "Label3", 110);
    Label4 = ui::valueLabel(GroupBox1, "Label4", 110);
    auto* card = new QHBoxLayout;
    card->addWidget(Edit1);
    card->addWidget(SpeedButton1);
    m->addWidget(new QLabel(QStringLiteral("会员卡号："), GroupBox1), 0, 0, Qt::AlignRight);
    m->addLayout(card, 0, 1, 1, 3);
    ui::addField(m, 1, 0, QStringLiteral("会员姓名："), Label3);
    ui::addField(m, 1, 2, QStringLiteral("会员类型："), Label4);
    outer->addWidget(GroupBox1);

    GroupBox2 = ui::make<QGroupBox>(this, "GroupBox2");
    GroupBox2->setTitle(QStringLiteral("租用衣柜登记"));
    auto* g = new QGridLayout(GroupBox2);
    Label7 = ui::valueLabel(GroupBox2, "Label7", 110);
    Label8 = ui::valueLabel(GroupBox2, "Label8", 110);
    Label9 = ui::valueLabel(GroupBox2, "Label9", 110);
    DateEdit1 = ui::make<ui::DateEdit>(GroupBox2, "DateEdit1");
    DateEdit2 = ui::make<ui::DateEdit>(GroupBox2, "DateEdit2");
    CurrencyEdit1 = ui::make<ui::CurrencyEdit>(GroupBox2, "CurrencyEdit1");
    Label10 = ui::valueLabel(GroupBox2, "Label10", 110);
    Label10->setStyleSheet(QStringLiteral("color: rgb(255,0,0); font-weight: bold;"));
    Edit2 = ui::make<QLineEdit>(GroupBox2, "Edit2");
    ui::addField(g, 0, 0, QStringLiteral("衣柜编号："), Label7);
    ui::addField(g, 0, 2, QStringLiteral("衣柜名称："), Label8);
    ui::addField(g, 1, 0, QStringLiteral("押    金："), Label9);
    ui::addField(g, 1, 2, QStringLiteral("租    金："), CurrencyEdit1);
    ui::addField(g, 2, 0, QStringLiteral("起始日期："), DateEdit1);
    ui::addField(g, 2, 2, QStringLiteral("结束日期："), DateEdit2);
    ui::addField(g, 3, 0, QStringLiteral("金额合计："), Label10);
    ui::addField(g, 4, 0, QStringLiteral("备    注："), Edit2, 3);
    outer->addWidget(GroupBox2);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(460, 340);

    ui::enterMovesFocus(this);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(CurrencyEdit1, &QLineEdit::textChanged, this, [this] { CurrencyEdit1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // A card typed by hand names nobody until the picker found the member.
    connect(Edit1, &QLineEdit::textEdited, this, [this] {
        // textEdited fires for typing and not for setText(), so SpeedButton1Click() can fill Edit1
        // without wiping the labels it sets next to it.
        Label3->clear();
        Label4->clear();
    });
}

void TczygForm::prepare(const lockers::Locker& locker) {
    // Stored before the fields are reset, because the total computed below, also when the rent's
    // textChanged fires, adds this locker's deposit.
    m_locker = locker;
    m_saved = false;
    Edit1->clear();
    // A member picked in an earlier showing left the field read-only.
    Edit1->setReadOnly(false);
    Label3->clear();
    Label4->clear();
    Edit2->clear();
    const QDate today = core::today();
    DateEdit1->setDate(today);
    // With kRentalDays at 30, a window prepared on 1 March proposes 31 March as the end date.
    DateEdit2->setDate(today.addDays(lockers::kRentalDays));
    CurrencyEdit1->setMoney(core::Money());
    Label7->setText(locker.code);
    Label8->setText(locker.name);
    Label9->setText(locker.deposit.labelText());
    // Called directly because textChanged stays silent when the rent text is the same as before,
    // while the deposit may differ from the previous locker's.
    CurrencyEdit1Change();
    Edit1->setFocus();
}

void TczygForm::SpeedButton1Click() {
    if (!m_picker) return;
    m_picker->prepare(TxzjsrForm::LockerRental);
    // An accepted picker without a card counts as no choice, and the member already shown stays in
    // place.
    if (ui::showModal(*m_picker) != QDialog::Accepted || m_picker->chosen().card.isEmpty()) return;
    const TxzjsrForm::Chosen& c = m_picker->chosen();
    Edit1->setText(c.card);
    // Locks the card so that it keeps matching the name and type beside it. Picking again still
    // works, since setText() ignores the read-only state.
    Edit1->setReadOnly(true);
    Label3->setText(c.name);
    Label4->setText(c.type);
}

// A deposit of 100 and a rent of 50 show a total of 150.
void TczygForm::CurrencyEdit1Change() { Label10->setText((m_locker.deposit + CurrencyEdit1->money()).labelText()); }

void TczygForm::BitBtn1Click() {
    // The name label serves as the sign that a member was picked: typing a card clears it, and the
    // picker fills it.
    if (Label3->text().isEmpty()) {
        ui::error(lockers::problemText(lockers::RentProblem::NoMember));
        SpeedButton1->setFocus();
        return;
    }
    QDate from, to;
    if (!ui::readDate(DateEdit1, &from) || !ui::readDate(DateEdit2, &to)) return;
    const lockers::Renter who{Edit1->text().trimmed(), Label3->text(), Label4->text()};
    // Code and id come from the stored locker rather than from the labels, which are for display.
    const lockers::RentalEntry e{m_locker.code, from, to, CurrencyEdit1->money(), Edit2->text(), m_locker.id};
    ui::runHandler([&] {
        const lockers::RentProblem p = lockers::rentLocker(m_dm, who, e, core::today());
        if (p != lockers::RentProblem::None) {
            ui::error(lockers::problemText(p, true));
            if (p == lockers::RentProblem::BadPeriod) DateEdit2->setFocus();
            return;
        }
        // Reached after rentLocker() has succeeded; a refusal or an exception skips both lines, so
        // saved() stays false.
        m_saved = true;
        accept();
    });
}

void TczygForm::BitBtn2Click() { reject(); }
