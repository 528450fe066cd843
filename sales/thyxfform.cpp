/*
 * Runs the basket window for member sales and, with the direction reversed, for returns. openFor
 * reads the member from the database, has the password checked and calls prepare, which starts an
 * empty basket. Goods chosen in the picker become lines of ADODS_tmphyxf, and reloadBasket rereads
 * that table after a change and sums m_total, on which the points, the payment and the checks
 * rest. BitBtn4Click then settles the payment through pay(), has sales::checkout write it and
 * previews the receipt. setDialogs must come before use, because line changes and the cash and
 * mixed payments of a sale need their dialogs.
 */
#include "sales/thyxfform.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "frontdesk/cardlookup.h"
#include "goods/goodsitems.h"
#include "reports/layouts.h"
#include "reports/rowsource.h"
#include "reports/tvornpreview.h"
#include "sales/tlhjzform.h"
#include "sales/tsrmmform.h"
#include "sales/txgxfform.h"
#include "sales/txjjzform.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The direction is fixed here for the life of the window. It sets the name and captions now, and
// later the payment modes, the points text and the checks.
ThyxfForm::ThyxfForm(db::DataModule& dm, sales::Direction d) : m_dm(dm), m_direction(d) {
    const bool sale = d == sales::Direction::Sale;
    setObjectName(sale ? QStringLiteral("ThyxfForm") : QStringLiteral("ThythForm"));
    setWindowTitle(sale ? QStringLiteral("会员消费") : QStringLiteral("会员退货"));
    auto* outer = new QVBoxLayout(this);

    auto* member = new QGroupBox(QStringLiteral("会员信息"), this);
    auto* mg = new QGridLayout(member);
    Label9 = ui::valueLabel(member, "Label9", 90);
    Label10 = ui::valueLabel(member, "Label10", 90);
    Label11 = ui::valueLabel(member, "Label11", 90);
    Label12 = ui::valueLabel(member, "Label12", 90);
    Label13 = ui::valueLabel(member, "Label13", 90);
    Label14 = ui::valueLabel(member, "Label14", 90);
    ui::addField(mg, 0, 0, QStringLiteral("会员卡号："), Label9);
    ui::addField(mg, 0, 2, QStringLiteral("会员姓名："), Label10);
    ui::addField(mg, 0, 4, QStringLiteral("会员类型："), Label11);
    ui::addField(mg, 1, 0, QStringLiteral("会员折扣："), Label12);
    ui::addField(mg, 1, 2, QStringLiteral("卡内余额："), Label13);
    ui::addField(mg, 1, 4, QStringLiteral("累计消费："), Label14);
    for (int c : {1, 3, 5}) mg->setColumnStretch(c, 1);
    outer->addWidget(member);

    auto* goodsBox = new QGroupBox(QStringLiteral("添加商品信息"), this);
    auto* gv = new QVBoxLayout(goodsBox);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("输入商品编号或名称："), goodsBox));
    Edit1 = ui::make<QLineEdit>(goodsBox, "Edit1");
    search->addWidget(Edit1, 1);
    BitBtn1 = ui::button(goodsBox, "BitBtn1", QStringLiteral("查询"));
    BitBtn2 = ui::button(goodsBox, "BitBtn2", QStringLiteral("修改"));
    BitBtn3 = ui::button(goodsBox, "BitBtn3", QStringLiteral("删除"));
    search->addWidget(BitBtn1);
    search->addWidget(BitBtn2);
    search->addWidget(BitBtn3);
    gv->addLayout(search);
    DBGrid1 = ui::make<ui::DBGrid>(goodsBox, "DBGrid1");
    DBGrid1->setDataset(&m_dm.ADODS_tmphyxf);
    DBGrid1->setRowSelect(true);
    gv->addWidget(DBGrid1, 1);

    // The picker lies over the basket while goods are chosen.
    Panel1 = ui::make<QGroupBox>(goodsBox, "Panel1");
    Panel1->setTitle(QStringLiteral("选择商品"));
    auto* pv = new QVBoxLayout(Panel1);
    DBGrid2 = ui::make<ui::DBGrid>(Panel1, "DBGrid2");
    DBGrid2->setDataset(&m_dm.ADODS_xssp);
    DBGrid2->setRowSelect(true);
    pv->addWidget(DBGrid2, 1);
    auto* qty = new QHBoxLayout;
    qty->addWidget(new QLabel(QStringLiteral("消费数量："), Panel1));
    Edit3 = ui::make<QLineEdit>(Panel1, "Edit3");
    ui::acceptNumber(Edit3, 6, 3, true);
    qty->addWidget(Edit3, 1);
    BitBtn6 = ui::button(Panel1, "BitBtn6", QStringLiteral("确定"));
    BitBtn7 = ui::button(Panel1, "BitBtn7", QStringLiteral("取消"));
    qty->addWidget(BitBtn6);
    qty->addWidget(BitBtn7);
    pv->addLayout(qty);
    // The picker and the basket grid share one layout with equal stretch, and the handlers show
    // one while hiding the other, so the picker takes over the grid's space.
    gv->addWidget(Panel1, 1);
    Panel1->hide();
    outer->addWidget(goodsBox, 1);

    auto* payBox = new QGroupBox(QStringLiteral("会员消费情况"), this);
    auto* pg = new QGridLayout(payBox);
    CurrencyEdit1 = ui::make<ui::CurrencyEdit>(payBox, "CurrencyEdit1");
    CurrencyEdit1->setReadOnly(true);
    CurrencyEdit1->setAllowNegative(true);
    CurrencyEdit2 = ui::make<ui::CurrencyEdit>(payBox, "CurrencyEdit2");
    CurrencyEdit2->setReadOnly(true);
    Label8 = ui::make<QLabel>(payBox, "Label8");
    Label8->setStyleSheet(QStringLiteral("color: rgb(255,0,0); font-weight: bold;"));
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel(QStringLiteral("金额合计："), payBox));
    totalRow->addWidget(CurrencyEdit1);
    totalRow->addWidget(new QLabel(QStringLiteral("元"), payBox));
    totalRow->addSpacing(16);
    totalRow->addWidget(new QLabel(QStringLiteral("消费"), payBox));
    totalRow->addWidget(CurrencyEdit2);
    totalRow->addWidget(new QLabel(QStringLiteral("元积一分"), payBox));
    totalRow->addSpacing(16);
    totalRow->addWidget(Label8, 1);
    pg->addLayout(totalRow, 0, 0, 1, 4);
    RadioButton1 = ui::make<QRadioButton>(payBox, "RadioButton1");
    RadioButton2 = ui::make<QRadioButton>(payBox, "RadioButton2");
    RadioButton3 = ui::make<QRadioButton>(payBox, "RadioButton3");
    RadioButton4 = ui::make<QRadioButton>(payBox, "RadioButton4");
    RadioButton1->setText(QStringLiteral("储值卡结帐"));
    RadioButton2->setText(QStringLiteral("现金结帐"));
    RadioButton3->setText(QStringLiteral("信用卡结帐"));
    RadioButton4->setText(QStringLiteral("联合结帐"));
    auto* modes = new QHBoxLayout;
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) modes->addWidget(r);
    modes->addStretch(1);
    pg->addLayout(modes, 1, 0, 1, 4);
    Edit2 = ui::make<QLineEdit>(payBox, "Edit2");
    ui::addField(pg, 2, 0, QStringLiteral("备    注："), Edit2, 3);
    BitBtn4 = ui::button(payBox, "BitBtn4", sale ? QStringLiteral("收费确定") : QStringLiteral("退费确定"));
    BitBtn5 = ui::button(payBox, "BitBtn5", QStringLiteral("关闭返回"));
    pg->addLayout(ui::buttonRow({BitBtn4, BitBtn5}), 3, 0, 1, 4);
    pg->setColumnStretch(1, 1);
    outer->addWidget(payBox);
    resize(640, 560);

    ui::enterMovesFocus(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { BitBtn2Click(); });
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { BitBtn6Click(); });
    // Covers changes of the shown total. showTotal also calls the handler itself, since an
    // unchanged text sends no signal.
    connect(CurrencyEdit1, &QLineEdit::textChanged, this, [this] { CurrencyEdit1Change(); });
}

// The dialogs are borrowed, not owned, and must outlive their use here. Without the line dialog
// BitBtn2Click does nothing, and without the cash or mixed dialog pay() gives up on that mode. A
// return never reaches those two.
void ThyxfForm::setDialogs(TsrmmForm* password, TxgxfForm* line, TxjjzForm* cash, TlhjzForm* mixed) {
    m_password = password;
    m_line = line;
    m_cash = cash;
    m_mixed = mixed;
}

bool ThyxfForm::openFor(const std::optional<members::Member>& member) {
    m_saved = false;
    if (!member) {
        ui::warning(QStringLiteral("请首先选择会员！"));
        return false;
    }
    // The panel's member serves only as a key and for the password prompt. Balance, discount,
    // spending and password hash come from this new read, so the window doesn't start from figures
    // the panel loaded earlier.
    const std::optional<sales::SaleMember> m = sales::readSaleMember(m_dm, member->card);
    if (!m) {
        ui::warning(QStringLiteral("会员卡号不存在！"));
        return false;
    }
    // Asked before prepare, so a refused password leaves the basket and the labels as they were.
    if (m_password && !m_password->check(member->card, member->name, member->status,
                                         core::dateText(member->expires), m->passwordHash))
        return false;
    prepare(*m);
    ui::showModal(*this);
    return m_saved;
}

void ThyxfForm::prepare(const sales::SaleMember& member) {
    const bool sale = m_direction == sales::Direction::Sale;
    m_saved = false;
    m_member = member;
    Label9->setText(member.card);
    Label10->setText(member.name);
    Label11->setText(member.type);
    Label12->setText(sales::discountText(member.discount));
    Label13->setText(member.balance.labelText());
    Label14->setText(member.spending.shortestText() + QStringLiteral("元"));
    Edit1->clear();
    Edit2->clear();
    // The rate must be in place before reloadBasket below, because the points line is worked out
    // from it.
    CurrencyEdit2->setMoney(sales::pointsRate(m_dm));
    // A sale pays by card only while there is a balance; a return may always go back to it.
    const bool card = !sale || member.balance != core::Money();
    // On a return modes 3 and 4 are disabled, so payMode can give only StoredValue or Cash. A sale
    // to a member with a zero balance has the card disabled and starts on cash. Checking one
    // button also clears the choice left from the previous member, as the four share a parent and
    // exclude each other.
    RadioButton1->setEnabled(card);
    RadioButton3->setEnabled(sale);
    RadioButton4->setEnabled(sale);
    (card ? RadioButton1 : RadioButton2)->setChecked(true);
    // Emptied before reloadBasket, which then finds no lines and brings the total back to zero.
    sales::emptyBasket(m_dm);
    m_dm.ADODS_xssp.close();
    Panel1->hide();
    reloadBasket();
    Edit1->setFocus();
}

// Cash is the fallback, so a mode comes back even if no button is checked.
sales::PayMode ThyxfForm::payMode() const {
    if (RadioButton1->isChecked()) return sales::PayMode::StoredValue;
    if (RadioButton3->isChecked()) return sales::PayMode::CreditCard;
    if (RadioButton4->isChecked()) return sales::PayMode::Mixed;
    return sales::PayMode::Cash;
}

// Handles both grids in one go, since it runs after either dataset is reopened: from reloadBasket
// for the basket, from BitBtn1Click for the goods.
void ThyxfForm::layoutGrids() {
    DBGrid1->centreTitles();
    DBGrid1->setWidths({40, 80, 100, 50, 50, 50, 50, 60});
    DBGrid1->setMoneyColumn(QStringLiteral("单价"));
    DBGrid1->setMoneyColumn(QStringLiteral("总金额"));
    DBGrid2->centreTitles();
    DBGrid2->setWidths({70, 90, 50, 50, 50});
    DBGrid2->setMoneyColumn(QStringLiteral("单价"));
}

// The basket as the scratch table holds it, the total summed from its lines.
void ThyxfForm::reloadBasket(int keepRow) {
    m_dm.ADODS_tmphyxf.reopen();
    // Rows count from 0. The default -1 and an index past the end are ignored, leaving the cursor
    // where the reopen put it.
    if (keepRow >= 0 && keepRow < m_dm.ADODS_tmphyxf.recordCount()) m_dm.ADODS_tmphyxf.setRecNo(keepRow);
    layoutGrids();
    // The total is the sum of the lines' amounts in cents, as the checkout sums them.
    const db::Dataset& basket = m_dm.ADODS_tmphyxf;
    // valueAt reads by row number, so summing doesn't move the cursor just placed. Each amount
    // becomes Money before it is added: lines of 0.10 and 0.20 yuan add up as 10 + 20 = 30 cents,
    // with no binary fraction building up over many lines.
    m_total = core::Money();
    for (int row = 0; row < basket.recordCount(); ++row)
        m_total += core::Money::fromYuan(basket.valueAt(row, QStringLiteral("总金额")).toDouble());
    showTotal();
}

// The direct call matters when the amount text stays the same, as when the total is zero again for
// the next member but the points rate differs. When the text does change the handler runs twice
// with the same result.
void ThyxfForm::showTotal() {
    CurrencyEdit1->setMoney(m_total);
    CurrencyEdit1Change();
}

// Works from m_total, not from the text in the edit, so m_total must be up to date before setMoney
// triggers this.
void ThyxfForm::CurrencyEdit1Change() {
    const long long points = sales::pointsFor(m_total, CurrencyEdit2->money());
    Label8->setText((m_direction == sales::Direction::Sale ? QStringLiteral("本次消费共积")
                                                            : QStringLiteral("本次退货共退")) +
                    QString::number(points) + QStringLiteral("分"));
}

void ThyxfForm::BitBtn1Click() {
    // With the picker already open a second click does nothing, which keeps the quantity typed so
    // far. isHidden looks at the panel's own state, so it doesn't depend on whether the window
    // itself is on screen.
    if (!Panel1->isHidden()) return;
    // The panel is swapped in last, so a goods list that fails to open leaves the basket grid
    // showing.
    ui::runHandler([&] {
        m_dm.ADODS_xssp.reopen();
        m_dm.ADODS_xssp.setFilter(goods::codeOrNameFilter(Edit1->text()));
        m_dm.ADODS_xssp.first();
        layoutGrids();
        Edit3->setText(QStringLiteral("1.00"));
        Panel1->show();
        DBGrid1->hide();
        DBGrid2->setFocus();
    });
}

void ThyxfForm::BitBtn6Click() {
    db::Dataset& goodsList = m_dm.ADODS_xssp;
    if (Panel1->isHidden() || !goodsList.isOpen() || goodsList.isEmpty() || goodsList.eof()) return;
    // Text that is no number leaves the picker open on the same goods row, so only the quantity
    // has to be typed again.
    const std::optional<double> quantity = sales::typedNumber(Edit3->text());
    if (!quantity) {
        ui::error(QStringLiteral("请输入正确的数量！"));
        Edit3->setFocus();
        return;
    }
    const sales::GoodsChoice g{goodsList.text(QStringLiteral("商品编号")), goodsList.text(QStringLiteral("商品名称")),
                               goodsList.text(QStringLiteral("单位")), goodsList.money(QStringLiteral("单价"))};
    ui::runHandler(
        [&] {
            // The line is added before the picker closes. If adding fails, the picker stays open
            // with its row and quantity, and only the basket is read again.
            sales::addBasketLine(m_dm, g, *quantity, sales::shownDiscount(m_member.discount));
            BitBtn7Click();
            // The count is taken before the reopen, and last() then puts the cursor at the end of
            // the basket, where the new line is expected.
            reloadBasket(m_dm.ADODS_tmphyxf.totalCount());
            m_dm.ADODS_tmphyxf.last();
        },
        [this] { reloadBasket(); });
}

// The one way back from the picker to the basket: the cancel button, Escape and a successful add
// all use it. The filter is removed before closing so that it doesn't stay on the shared dataset.
void ThyxfForm::BitBtn7Click() {
    m_dm.ADODS_xssp.clearFilter();
    m_dm.ADODS_xssp.close();
    Panel1->hide();
    DBGrid1->show();
    Edit1->setFocus();
}

void ThyxfForm::keyPressEvent(QKeyEvent* e) {
    // Escape closes just the picker while it is open. Passed on to QDialog it would reject the
    // whole window and lose the basket view.
    if (e->key() == Qt::Key_Escape && !Panel1->isHidden()) {
        BitBtn7Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Copies the current row into a BasketLine, so the dialog gets plain values and doesn't depend on
// the dataset's cursor. The number identifies the line.
void ThyxfForm::BitBtn2Click() {
    db::Dataset& basket = m_dm.ADODS_tmphyxf;
    if (!m_line || !basket.isOpen() || basket.isEmpty() || basket.eof()) return;
    sales::BasketLine l;
    l.number = static_cast<int>(basket.integer(QStringLiteral("序号")));
    l.code = basket.text(QStringLiteral("商品编号"));
    l.name = basket.text(QStringLiteral("商品名称"));
    l.unit = basket.text(QStringLiteral("单位"));
    l.price = basket.money(QStringLiteral("单价"));
    l.quantity = basket.number(QStringLiteral("数量"));
    l.rate = basket.number(QStringLiteral("折扣率"));
    l.amount = basket.money(QStringLiteral("总金额"));
    const int row = basket.recNo();
    m_line->prepare(m_direction == sales::Direction::Sale ? 1 : 2, l);
    ui::showModal(*m_line);
    // Reloaded even after a cancel. The row was noted before the dialog opened, so the cursor
    // returns to the line that was edited.
    reloadBasket(row);
}

// No question is asked before removing a line. The reload follows whether or not the deletion
// worked, so the grid and m_total match the table again.
void ThyxfForm::BitBtn3Click() {
    db::Dataset& basket = m_dm.ADODS_tmphyxf;
    if (!basket.isOpen() || basket.isEmpty() || basket.eof()) return;
    const int number = static_cast<int>(basket.integer(QStringLiteral("序号")));
    const int row = basket.recNo();
    ui::runHandler([&] { sales::deleteBasketLine(m_dm, number); }, [] {});
    // Removing row 0 of three asks for min(0, 2) = 0, the line that moved up.
    ui::runHandler([&] { reloadBasket(std::min(row, basket.totalCount() - 1)); });
}

// Fills p with the payment and returns false when the checkout has to stop, either because the
// balance is too low or because a dialog is missing or cancelled. p must not be null, and its
// content counts only when the result is true.
bool ThyxfForm::pay(sales::Payment* p) {
    const sales::PayMode mode = payMode();
    *p = sales::wholePayment(mode, m_total);
    // A return goes back whole to the card or in cash, so neither the balance check nor a dialog
    // applies.
    if (m_direction == sales::Direction::Return) return true;
    switch (mode) {
    case sales::PayMode::StoredValue:
        // An equal amount passes: 100.00 against a balance of 100.00 is accepted, 100.01 is
        // refused. The balance is the one read when the window opened, or after a failed checkout.
        if (m_total > m_member.balance) {
            ui::error(QStringLiteral("卡内余额不足，请选用其它方式结帐！"));
            return false;
        }
        return true;
    case sales::PayMode::Cash:
        if (!m_cash) return false;
        m_cash->prepare(m_total);
        return ui::showModal(*m_cash) == QDialog::Accepted;
    case sales::PayMode::CreditCard: return true;
    case sales::PayMode::Mixed:
        if (!m_mixed) return false;
        // The dialog divides the total, with the balance given to it, and its payment replaces the
        // whole one set at the top. If it is cancelled, false keeps the caller from using that
        // first value.
        m_mixed->prepare(m_total, m_member.balance);
        if (ui::showModal(*m_mixed) != QDialog::Accepted) return false;
        *p = m_mixed->payment();
        return true;
    }
    return false;
}

void ThyxfForm::BitBtn4Click() {
    const db::Dataset& basket = m_dm.ADODS_tmphyxf;
    if (!basket.isOpen() || basket.isEmpty()) {
        ui::error(QStringLiteral("请选择要消费的商品！"));
        Edit1->setFocus();
        return;
    }
    // An empty text means the total is acceptable for this direction.
    if (const QString problem = sales::totalProblem(m_direction, m_total); !problem.isEmpty()) {
        ui::error(problem);
        DBGrid1->setFocus();
        return;
    }
    if (!ui::ask(QStringLiteral("确定要结帐吗？"))) return;
    sales::Payment payment;
    if (!pay(&payment)) return;
    std::optional<sales::CheckoutDone> done;
    // Operator and time are taken after the question and the payment dialogs, so the time is that
    // of the checkout and not of the first click.
    const QString op = core::session().operatorName;
    const QDateTime now = core::now();
    // On failure the window stays open with m_saved false, so the operator can choose another mode
    // or try again. The refreshed balance matters because pay() checks the next attempt against
    // it.
    if (!ui::runHandler(
            [&] { done = sales::checkout(m_dm, m_direction, m_member.card, payment, Edit2->text(), op, now); },
            [this] {
                // Nothing was written: the window shows the member as the database holds it.
                if (const auto m = sales::readSaleMember(m_dm, m_member.card)) {
                    m_member.balance = m->balance;
                    m_member.spending = m->spending;
                    Label13->setText(m->balance.labelText());
                    Label14->setText(m->spending.shortestText() + QStringLiteral("元"));
                }
                reloadBasket();
            }))
        return;
    // Set before the receipt, so openFor reports the sale even if the preview fails. done holds a
    // value here, because the handler that fills it has succeeded; the local name hides the done()
    // method.
    m_saved = true;
    // The sale is committed: a receipt that cannot be printed never undoes or hides it.
    ui::runHandler([&] { showReceipt(*done); });
    accept();
}

void ThyxfForm::showReceipt(const sales::CheckoutDone& done) {
    // r owns the rows and preview gets only a bare pointer, so r has to live until preview
    // returns. The layout is built for the number of lines on this receipt.
    const sales::Receipt r = sales::receiptFor(m_dm, done, core::session().operatorName, core::now());
    reports::preview(reports::layouts::TjzdreportForm(r.lineCount), r.rows.get(), r.labels);
}

void ThyxfForm::BitBtn5Click() { reject(); }

// accept(), reject() and the title bar all pass through here. The picker is put away as well,
// since the window can be closed while it is open and would otherwise reappear that way.
void ThyxfForm::done(int r) {
    m_dm.ADODS_xssp.clearFilter();
    m_dm.ADODS_xssp.close();
    m_dm.ADODS_tmphyxf.close();
    Panel1->hide();
    DBGrid1->show();
    QDialog::done(r);
}
