/*
 * Edits the price and quantity of one purchase or return line while showing the item's facts, the
 * running total and its price history. The caller runs prepareAdd or prepareChange before showing
 * the dialog; these set m_adding and m_number, which later decide whether confirming adds a line
 * or changes a numbered one. Each edit of price or quantity recomputes the total, and confirming
 * checks the input before it writes. The direction, fixed at construction, selects the captions,
 * the history list and the rules the line is checked by.
 */
#include "goods/tjhsplrform.h"

#include "db/datamodule.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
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

namespace {

// Plain text is forced because a QLabel otherwise guesses the format, and an item name or remark
// that looks like markup would be rendered instead of shown literally.
QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* l = ui::make<QLabel>(parent, name);
    l->setTextFormat(Qt::PlainText);
    l->setMinimumWidth(120);
    return l;
}

QString quantityText(double q) { return QString::number(q, 'g', 15); }

} // namespace

TjhsplrForm::TjhsplrForm(db::DataModule& dm, goods::Direction d) : m_dm(dm), m_direction(d) {
    const bool purchase = d == goods::Direction::Purchase;
    setObjectName(purchase ? QStringLiteral("TjhsplrForm") : QStringLiteral("TthsplrForm"));
    setWindowTitle(purchase ? QStringLiteral("进货商品录入") : QStringLiteral("采购退货商品录入"));
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Label1 = valueLabel(this, "Label1");
    Label2 = valueLabel(this, "Label2");
    Label3 = valueLabel(this, "Label3");
    Label4 = valueLabel(this, "Label4");
    Label5 = valueLabel(this, "Label5");
    Label6 = valueLabel(this, "Label6");
    Label7 = valueLabel(this, "Label7");
    CurrencyEdit1 = ui::make<ui::CurrencyEdit>(this, "CurrencyEdit1");
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    ui::acceptNumber(Edit1, 6, 3);
    ui::addField(g, 0, 0, QStringLiteral("商品编号："), Label1);
    ui::addField(g, 0, 2, QStringLiteral("商品名称："), Label2);
    ui::addField(g, 1, 0, QStringLiteral("单    位："), Label3);
    ui::addField(g, 1, 2, QStringLiteral("当前库存："), Label4);
    ui::addField(g, 2, 0, QStringLiteral("备    注："), Label5, 3);
    ui::addField(g, 3, 0, QStringLiteral("参考进价："), Label6);
    ui::addField(g, 3, 2, purchase ? QStringLiteral("进货价格：") : QStringLiteral("退货价格："), CurrencyEdit1);
    ui::addField(g, 4, 0, QStringLiteral("数    量："), Edit1);
    ui::addField(g, 4, 2, QStringLiteral("总 金 额："), Label7);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    outer->addLayout(g);
    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(purchase ? QStringLiteral("进货历史") : QStringLiteral("采购退货历史"));
    auto* h = new QVBoxLayout(GroupBox1);
    DBGrid1 = ui::make<ui::DBGrid>(GroupBox1, "DBGrid1");
    DBGrid1->setRowSelect(true);
    // The grid stays bound to the history list of its direction; openHistory fills that list for
    // one item at a time.
    DBGrid1->setDataset(purchase ? &m_dm.ADOQ_jhls : &m_dm.ADOQ_thls);
    DBGrid1->setDateColumn(purchase ? QStringLiteral("进货日期") : QStringLiteral("退货日期"));
    DBGrid1->setMoneyColumn(QStringLiteral("上次价格"));
    DBGrid1->setMoneyColumn(QStringLiteral("总金额"));
    h->addWidget(DBGrid1);
    outer->addWidget(GroupBox1, 1);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("返回"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    resize(460, 400);

    ui::enterMovesFocus(this);
    // Both boxes feed the same slot, so the total follows typing as well as values set by the
    // prepare methods.
    connect(CurrencyEdit1, &QLineEdit::textChanged, this, [this] { EditChange(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { EditChange(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TjhsplrForm::showFacts(double stock, const QString& remark, core::Money cost) {
    Label4->setText(quantityText(stock));
    Label5->setText(remark);
    Label6->setText(cost.text());
}

void TjhsplrForm::openHistory(const QString& code) {
    goods::openHistory(m_dm, m_direction, code);
    DBGrid1->centreTitles();
    DBGrid1->setWidths({110, 90, 80, 80});
}

// The facts come from the caller's goods row, so the item is not looked up again here. The
// reference price serves twice: as the fact shown and as the starting value of the price box.
void TjhsplrForm::prepareAdd(const QString& code, const QString& name, const QString& unit, double stock,
                             const QString& remark, core::Money cost) {
    m_adding = true;
    m_number = 0;
    Label1->setText(code);
    Label2->setText(name);
    Label3->setText(unit);
    showFacts(stock, remark, cost);
    CurrencyEdit1->setMoney(cost);
    Edit1->setText(QStringLiteral("1"));
    // setText emits textChanged when the text differs from the old one. If the box already held
    // "1" from the previous item no signal comes, so the total is computed explicitly.
    EditChange();
    openHistory(code);
    Edit1->setFocus();
    Edit1->selectAll();
}

void TjhsplrForm::prepareChange(int number, const goods::Line& line) {
    m_adding = false;
    m_number = number;
    Label1->setText(line.code);
    Label2->setText(line.name);
    Label3->setText(line.unit);
    // The facts are emptied before the lookup. If the code no longer yields an item, the labels
    // stay blank instead of keeping the stock, remark and cost of the item shown before.
    Label4->clear();
    Label5->clear();
    Label6->clear();
    if (const std::optional<goods::GoodsFacts> f = goods::goodsFacts(m_dm, line.code))
        showFacts(f->stock, f->remark, f->cost);
    CurrencyEdit1->setMoney(line.price);
    Edit1->setText(quantityText(line.quantity));
    EditChange();
    openHistory(line.code);
    Edit1->setFocus();
    Edit1->selectAll();
}

// A quantity that cannot be read counts as 0, so the method has a result while the box is empty or
// half typed. With price 2.50 and quantity 4 the total is 10.00.
core::Money TjhsplrForm::total() const {
    const std::optional<double> q = goods::quantityOf(Edit1->text());
    return goods::lineTotal(CurrencyEdit1->money(), q.value_or(0));
}

// A price x quantity beyond whole cents shows no total: "确定" refuses it.
void TjhsplrForm::EditChange() {
    const std::optional<double> q = goods::quantityOf(Edit1->text());
    // The fit is tested before total() is called, so a product that is too large ends here with an
    // empty label. An unreadable quantity is tested as 0.
    if (!core::Money::lineFits(CurrencyEdit1->money(), q.value_or(0), 1.0)) {
        Label7->clear();
        return;
    }
    Label7->setText(total().text());
}

void TjhsplrForm::BitBtn1Click() {
    // The check takes the raw text, so an unreadable quantity is caught here together with the
    // other problems. On a problem nothing is written and the dialog stays open.
    const QString problem = goods::lineProblem(Edit1->text(), CurrencyEdit1->money(), m_direction);
    if (!problem.isEmpty()) {
        ui::error(problem);
        Edit1->setFocus();
        return;
    }
    // The optional is dereferenced without a test: this depends on lineProblem having refused text
    // that quantityOf cannot read. Keep the two in step when changing either.
    const double quantity = *goods::quantityOf(Edit1->text());
    ui::runHandler([&] {
        if (m_adding) {
            goods::addLine(m_dm, {Label1->text(), Label2->text(), Label3->text(), CurrencyEdit1->money(), quantity,
                                  goods::lineTotal(CurrencyEdit1->money(), quantity)});
        } else {
            // A change passes just the number, price and quantity; the code, name and unit of the
            // line cannot be edited in this dialog.
            goods::changeLine(m_dm, m_number, CurrencyEdit1->money(), quantity);
        }
        // Accepting is the last step inside the handler. If the write throws, it is skipped and
        // the dialog stays open with the entered values.
        accept();
    });
}

void TjhsplrForm::BitBtn2Click() { reject(); }

// Both history lists are closed whatever the direction, so this works unchanged for purchases and
// returns. It runs for confirming, cancelling and the window's close button.
void TjhsplrForm::done(int r) {
    m_dm.ADOQ_jhls.close();
    m_dm.ADOQ_thls.close();
    QDialog::done(r);
}
