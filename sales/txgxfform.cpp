/*
 * Edits price, quantity and discount rate of one basket line. prepare() copies the line into
 * m_line and the boxes, and each change of a box runs recompute(), which only refreshes the amount
 * label. The basket itself changes only in BitBtn1Click(), through sales::changeBasketLine().
 * After an accepted dialog line() returns the new values.
 */
#include "sales/txgxfform.h"

#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TxgxfForm::TxgxfForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TxgxfForm"));
    setWindowTitle(QStringLiteral("修改消费"));
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Label5 = ui::make<QLabel>(this, "Label5");
    Label6 = ui::make<QLabel>(this, "Label6");
    Label7 = ui::make<QLabel>(this, "Label7");
    Label8 = ui::make<QLabel>(this, "Label8");
    Label9 = ui::make<QLabel>(this, "Label9");
    for (QLabel* l : {Label5, Label6, Label7, Label8, Label9}) l->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    CurrencyEdit1 = ui::make<ui::CurrencyEdit>(this, "CurrencyEdit1");
    CurrencyEdit1->setAllowNegative(true);
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    ui::acceptNumber(Edit1, 6, 3, true);
    Edit2 = ui::make<QLineEdit>(this, "Edit2");
    ui::acceptNumber(Edit2, 2, 4);
    ui::addField(g, 0, 0, QStringLiteral("商品编号："), Label5);
    ui::addField(g, 0, 2, QStringLiteral("商品名称："), Label6);
    ui::addField(g, 1, 0, QStringLiteral("单    位："), Label7);
    ui::addField(g, 1, 2, QStringLiteral("销售价格："), Label8);
    ui::addField(g, 2, 0, QStringLiteral("单    价："), CurrencyEdit1);
    ui::addField(g, 2, 2, QStringLiteral("数    量："), Edit1);
    ui::addField(g, 3, 0, QStringLiteral("折 扣 率："), Edit2);
    ui::addField(g, 3, 2, QStringLiteral("金    额："), Label9);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    outer->addLayout(g);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(420, 190);
    ui::enterMovesFocus(this);
    // textChanged also fires for setText() in code, so recompute() already runs while prepare() is
    // still filling the boxes and must cope with a half-filled form.
    connect(CurrencyEdit1, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TxgxfForm::prepare(int mode, const sales::BasketLine& line) {
    // Kept only for the caller to read back through mode(); nothing in this form branches on it.
    m_mode = mode;
    m_line = line;
    Label5->setText(line.code);
    Label6->setText(line.name);
    Label7->setText(line.unit);
    Label8->setText(line.price.labelText());
    CurrencyEdit1->setMoney(line.price);
    // Fifteen significant digits keep what the default of six would cut: 1234.567 would otherwise
    // appear as 1234.57 and be saved that way.
    Edit1->setText(QString::number(line.quantity, 'g', 15));
    Edit2->setText(QString::number(line.rate, 'g', 15));
    // The signals alone are not enough: no textChanged comes when a box already held the same
    // text. This call shows the amount for the complete line.
    recompute();
    setResult(0);
    Edit1->setFocus();
    Edit1->selectAll();
}

// Writes the two results only when both boxes parse; on false the caller's variables keep their
// old values.
bool TxgxfForm::typed(double* quantity, double* rate) const {
    const std::optional<double> q = sales::typedNumber(Edit1->text());
    const std::optional<double> r = sales::typedNumber(Edit2->text());
    if (!q || !r) return false;
    *quantity = *q;
    *rate = *r;
    return true;
}

void TxgxfForm::recompute() {
    double q = 0, r = 0;
    // lineFits() is asked before lineAmount() is computed. While the input is unreadable or does
    // not fit, the label is blank instead of showing the amount of an earlier input.
    if (!typed(&q, &r) || !core::Money::lineFits(CurrencyEdit1->money(), q, r)) {
        Label9->clear();
        return;
    }
    Label9->setText(core::Money::lineAmount(CurrencyEdit1->money(), q, r).labelText());
}

void TxgxfForm::BitBtn1Click() {
    double q = 0, r = 0;
    if (!typed(&q, &r)) {
        ui::error(QStringLiteral("请输入正确的数量和折扣率！"));
        Edit1->setFocus();
        return;
    }
    const core::Money price = CurrencyEdit1->money();
    // The amount comes from the basket call, not from the label. When runHandler() reports failure
    // the window stays open, and because price, quantity and rate are assigned only afterwards,
    // m_line still describes the line as it was.
    if (!ui::runHandler([&] { m_line.amount = sales::changeBasketLine(m_dm, m_line.number, price, q, r); })) return;
    m_line.price = price;
    m_line.quantity = q;
    m_line.rate = r;
    accept();
}

void TxgxfForm::BitBtn2Click() { reject(); }
