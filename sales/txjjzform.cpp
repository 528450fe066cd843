/*
 * Takes a cash payment and shows the change. prepare() stores the amount due, and from then on
 * each edit of the tendered amount recalculates the change against it. 确定 accepts any tendered
 * amount that covers the amount due.
 */
#include "sales/txjjzform.h"

#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/prompts.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

TxjjzForm::TxjjzForm() {
    setObjectName(QStringLiteral("TxjjzForm"));
    setWindowTitle(QStringLiteral("付款"));
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    CurrencyEdit1 = ui::make<ui::CurrencyEdit>(this, "CurrencyEdit1");
    CurrencyEdit2 = ui::make<ui::CurrencyEdit>(this, "CurrencyEdit2");
    CurrencyEdit3 = ui::make<ui::CurrencyEdit>(this, "CurrencyEdit3");
    CurrencyEdit1->setReadOnly(true);
    CurrencyEdit3->setReadOnly(true);
    // The change goes below zero while too little is typed: 50 against 80 due shows -30.
    CurrencyEdit3->setAllowNegative(true);
    ui::addField(g, 0, 0, QStringLiteral("应付金额："), CurrencyEdit1);
    ui::addField(g, 1, 0, QStringLiteral("付款金额："), CurrencyEdit2);
    ui::addField(g, 2, 0, QStringLiteral("找零金额："), CurrencyEdit3);
    outer->addLayout(g);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(280, 170);
    ui::enterMovesFocus(this);
    connect(CurrencyEdit2, &QLineEdit::textChanged, this, [this] { CurrencyEdit2Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TxjjzForm::prepare(core::Money due) {
    // Has to come before CurrencyEdit2 is filled, because that triggers CurrencyEdit2Change(),
    // which subtracts m_due.
    m_due = due;
    CurrencyEdit1->setMoney(due);
    CurrencyEdit2->setMoney(due);
    // Needed when the tendered text does not change and no signal comes. After 100 was given for
    // 80, a next amount due of 100 could leave the box as it is, and the old change of 20 would
    // stay.
    CurrencyEdit3->setMoney(core::Money());
    setResult(0);
    CurrencyEdit2->setFocus();
    CurrencyEdit2->selectAll();
}

void TxjjzForm::CurrencyEdit2Change() { CurrencyEdit3->setMoney(CurrencyEdit2->money() - m_due); }

void TxjjzForm::BitBtn1Click() {
    // An equal amount passes, with change 0.
    if (CurrencyEdit2->money() < m_due) {
        ui::error(QStringLiteral("付款金额小于应付金额，请重新输入！"));
        CurrencyEdit2->setFocus();
        CurrencyEdit2->selectAll();
        return;
    }
    accept();
}

void TxjjzForm::BitBtn2Click() { reject(); }
