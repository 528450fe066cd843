/*
 * Splits one amount due over stored value, cash and credit card. prepare() must run before the
 * window is shown: it sets the amount due and the balance that the later checks compare against. A
 * click on a box goes through tick(), which proposes the part still open, and the user may then
 * overwrite it. 确定 reads the parts through payment(), checks sign, sum and balance in that order,
 * and closes the window only when all three hold.
 */
#include "sales/tlhjzform.h"

#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TlhjzForm::TlhjzForm() {
    setObjectName(QStringLiteral("TlhjzForm"));
    setWindowTitle(QStringLiteral("付款"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    CurrencyEdit1 = ui::make<ui::CurrencyEdit>(this, "CurrencyEdit1");
    CurrencyEdit1->setReadOnly(true);
    ui::addField(top, 0, 0, QStringLiteral("应付金额："), CurrencyEdit1);
    outer->addLayout(top);
    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("请选择结帐方式并输入金额"));
    auto* g = new QGridLayout(GroupBox1);
    const char* boxes[3] = {"CheckBox1", "CheckBox2", "CheckBox3"};
    const char* amounts[3] = {"CurrencyEdit2", "CurrencyEdit3", "CurrencyEdit4"};
    const QString captions[3] = {QStringLiteral("储值卡结帐"), QStringLiteral("现金结帐"), QStringLiteral("信用卡结帐")};
    // The arrays hold the addresses of the member pointers, so the loop fills the members
    // themselves. Index i ties a box to its amount and caption, and the numbering is shifted by
    // one: CheckBox1 belongs to CurrencyEdit2, because CurrencyEdit1 is the amount due.
    QCheckBox** box[3] = {&CheckBox1, &CheckBox2, &CheckBox3};
    ui::CurrencyEdit** amount[3] = {&CurrencyEdit2, &CurrencyEdit3, &CurrencyEdit4};
    for (int i = 0; i < 3; ++i) {
        *box[i] = ui::make<QCheckBox>(GroupBox1, boxes[i]);
        (*box[i])->setText(captions[i]);
        *amount[i] = ui::make<ui::CurrencyEdit>(GroupBox1, amounts[i]);
        g->addWidget(*box[i], i, 0);
        g->addWidget(*amount[i], i, 1);
    }
    outer->addWidget(GroupBox1);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(300, 230);
    ui::enterMovesFocus(this);
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { CheckBox3Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TlhjzForm::prepare(core::Money due, core::Money balance) {
    m_due = due;
    m_balance = balance;
    CurrencyEdit1->setMoney(due);
    // setChecked() does not emit clicked, so tick() does not run here and the amounts have to be
    // reset by the loop below.
    for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3}) b->setChecked(false);
    for (ui::CurrencyEdit* e : {CurrencyEdit2, CurrencyEdit3, CurrencyEdit4}) {
        e->setMoney(core::Money());
        e->setEnabled(false);
    }
    setResult(0);
    CheckBox1->setFocus();
}

// Ticking gives the box what the other two leave of the amount due; unticking sets it to 0.
void TlhjzForm::tick(QCheckBox* box, ui::CurrencyEdit* amount) {
    if (box->isChecked()) {
        core::Money others;
        // The box's own amount is left out of the sum. With 100 due and 60 already in stored
        // value, ticking cash proposes 100 - 60 = 40; the first box ticked gets the full 100.
        for (ui::CurrencyEdit* e : {CurrencyEdit2, CurrencyEdit3, CurrencyEdit4})
            if (e != amount) others += e->money();
        amount->setEnabled(true);
        amount->setMoney(m_due - others);
        amount->setFocus();
        amount->selectAll();
    } else {
        amount->setMoney(core::Money());
        amount->setEnabled(false);
    }
}

void TlhjzForm::CheckBox1Click() { tick(CheckBox1, CurrencyEdit2); }
void TlhjzForm::CheckBox2Click() { tick(CheckBox2, CurrencyEdit3); }
void TlhjzForm::CheckBox3Click() { tick(CheckBox3, CurrencyEdit4); }

// Reads all three amounts without looking at the ticks; this works because prepare() and tick()
// put an unticked part at 0.
sales::Payment TlhjzForm::payment() const {
    sales::Payment p;
    p.mode = sales::PayMode::Mixed;
    p.storedValue = CurrencyEdit2->money();
    p.cash = CurrencyEdit3->money();
    p.credit = CurrencyEdit4->money();
    return p;
}

void TlhjzForm::BitBtn1Click() {
    const sales::Payment p = payment();
    // The sign is checked before the sum, since a negative part could still make the sum fit: 120
    // cash and -20 credit add up to 100.
    for (ui::CurrencyEdit* part : {CurrencyEdit2, CurrencyEdit3, CurrencyEdit4})
        if (part->money() < core::Money()) {
            ui::error(QStringLiteral("付款金额不能为负数，请重新输入！"));
            part->setFocus();
            part->selectAll();
            return;
        }
    // The match must be exact, so overpaying is refused as well as underpaying; this window gives
    // no change.
    if (p.storedValue + p.cash + p.credit != m_due) {
        ui::error(QStringLiteral("付款金额不等于应付金额，请重新输入！"));
        return;
    }
    // An unticked stored-value part is 0, which would still exceed a negative balance. The
    // isEnabled() test lets such a member pay by cash or card.
    if (CurrencyEdit2->isEnabled() && p.storedValue > m_balance) {
        ui::error(QStringLiteral("储值卡内余额不足，请重新输入！"));
        CurrencyEdit2->setFocus();
        CurrencyEdit2->selectAll();
        return;
    }
    accept();
}

void TlhjzForm::BitBtn2Click() { reject(); }
