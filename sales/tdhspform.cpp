/*
 * Drives the window where a member's points are exchanged for goods or membership days. openFor
 * calls prepare, which copies the member's data, empties the basket and opens two datasets:
 * ADODS_kdhsp for the goods on offer and ADODS_tmpdhsp for the basket. Adding goes through one of
 * two dialogs handed over by setDialogs, so that call must come first, or nothing can be added.
 * Saving hands the basket to sales::saveExchange, and m_saved carries the outcome back to the
 * caller. Both datasets belong to the shared data module, so done() closes them whichever way the
 * window ends.
 */
#include "sales/tdhspform.h"

#include "core/clock.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "frontdesk/cardlookup.h"
#include "goods/goodsitems.h"
#include "sales/tjfdhhjform.h"
#include "sales/tzjdhspform.h"
#include "ui/dbgrid.h"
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
#include <QVBoxLayout>

TdhspForm::TdhspForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TdhspForm"));
    setWindowTitle(QStringLiteral("兑换商品"));
    auto* outer = new QVBoxLayout(this);

    auto* member = new QGroupBox(QStringLiteral("会员信息"), this);
    auto* mg = new QGridLayout(member);
    Label5 = ui::make<QLabel>(member, "Label5");
    Label6 = ui::make<QLabel>(member, "Label6");
    Label7 = ui::make<QLabel>(member, "Label7");
    Label8 = ui::make<QLabel>(member, "Label8");
    for (QLabel* l : {Label5, Label6, Label7, Label8})
        l->setStyleSheet(QStringLiteral("color: rgb(0,0,255); font-weight: bold;"));
    ui::addField(mg, 0, 0, QStringLiteral("会员卡号："), Label5);
    ui::addField(mg, 0, 2, QStringLiteral("会员姓名："), Label6);
    ui::addField(mg, 1, 0, QStringLiteral("会员积分："), Label7);
    ui::addField(mg, 1, 2, QStringLiteral("会员类型："), Label8);
    mg->setColumnStretch(1, 1);
    mg->setColumnStretch(3, 1);
    outer->addWidget(member);

    auto* middle = new QHBoxLayout;
    auto* goodsBox = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* gv = new QVBoxLayout(goodsBox);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("商品编号或名称："), goodsBox));
    Edit1 = ui::make<QLineEdit>(goodsBox, "Edit1");
    search->addWidget(Edit1, 1);
    BitBtn1 = ui::button(goodsBox, "BitBtn1", QStringLiteral("增加"));
    search->addWidget(BitBtn1);
    gv->addLayout(search);
    DBGrid1 = ui::make<ui::DBGrid>(goodsBox, "DBGrid1");
    DBGrid1->setDataset(&m_dm.ADODS_kdhsp);
    DBGrid1->setRowSelect(true);
    gv->addWidget(DBGrid1, 1);
    middle->addWidget(goodsBox, 2);

    auto* basketBox = new QGroupBox(QStringLiteral("兑换的商品"), this);
    auto* bv = new QVBoxLayout(basketBox);
    DBGrid2 = ui::make<ui::DBGrid>(basketBox, "DBGrid2");
    DBGrid2->setDataset(&m_dm.ADODS_tmpdhsp);
    DBGrid2->setRowSelect(true);
    bv->addWidget(DBGrid2, 1);
    BitBtn2 = ui::button(basketBox, "BitBtn2", QStringLiteral("删除"));
    BitBtn3 = ui::button(basketBox, "BitBtn3", QStringLiteral("保存"));
    BitBtn4 = ui::button(basketBox, "BitBtn4", QStringLiteral("退出"));
    bv->addLayout(ui::buttonRow({BitBtn2, BitBtn3, BitBtn4}));
    middle->addWidget(basketBox, 3);
    outer->addLayout(middle, 1);
    resize(860, 460);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    // A double click runs the same handler as the button, so the checks in BitBtn1Click cover both
    // ways in.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { BitBtn1Click(); });
}

// Both pointers are borrowed: the window never deletes them, so they must stay valid for as long
// as it can be used.
void TdhspForm::setDialogs(TzjdhspForm* line, TjfdhhjForm* membership) {
    m_line = line;
    m_membership = membership;
}

// The result is m_saved, not the dialog's result code. It is cleared before the member check, so a
// refusal can't report the success of an earlier opening.
bool TdhspForm::openFor(const std::optional<members::Member>& member) {
    m_saved = false;
    if (!member) {
        ui::warning(QStringLiteral("请首先选择会员！"));
        return false;
    }
    prepare(*member);
    ui::showModal(*this);
    return m_saved;
}

// Keeps its own copies of what later handlers need: the card for saving, the points and expiry for
// the membership dialog, the opening date for the check in BitBtn1Click. The caller's member need
// not outlive the call.
void TdhspForm::prepare(const members::Member& member) {
    m_saved = false;
    m_card = member.card;
    m_points = member.points;
    m_opened = member.opened;
    m_expiry = member.expires;
    Label5->setText(member.card);
    Label6->setText(member.name);
    Label7->setText(frontdesk::countText(member.points, QStringLiteral("分")));
    Label8->setText(member.type);
    // With signals on, clear() would run Edit1Change and filter the goods list before it is
    // reopened below.
    Edit1->blockSignals(true);
    Edit1->clear();
    Edit1->blockSignals(false);
    // The basket is emptied before reloadBasket reads it, so lines left by an abandoned exchange
    // don't turn up under the next member.
    ui::runHandler([&] {
        m_dm.ADODS_kdhsp.clearFilter();
        m_dm.ADODS_kdhsp.reopen();
        sales::emptyExchangeBasket(m_dm);
    });
    reloadBasket();
    Edit1->setFocus();
}

void TdhspForm::layoutGrids() {
    DBGrid1->centreTitles();
    DBGrid1->setWidths({60, 80, 60, 60});
    DBGrid2->centreTitles();
    DBGrid2->setWidths({30, 55, 70, 45, 50, 210});
}

void TdhspForm::reloadBasket(int keepRow) {
    ui::runHandler([&] {
        m_dm.ADODS_tmpdhsp.reopen();
        if (keepRow >= 0 && keepRow < m_dm.ADODS_tmpdhsp.recordCount()) m_dm.ADODS_tmpdhsp.setRecNo(keepRow);
    });
    layoutGrids();
}

// Runs on each change of the text. Going to the first row puts the cursor on a match, because
// BitBtn1Click takes the current row.
void TdhspForm::Edit1Change() {
    m_dm.ADODS_kdhsp.setFilter(goods::codeOrNameFilter(Edit1->text()));
    m_dm.ADODS_kdhsp.first();
}

void TdhspForm::BitBtn1Click() {
    db::Dataset& list = m_dm.ADODS_kdhsp;
    if (!list.isOpen() || list.isEmpty() || list.eof()) return;
    const QString name = list.text(QStringLiteral("商品名称"));
    // The item's name decides the route: a membership line needs dates on the card and its own
    // dialog, other goods go to the line dialog.
    if (sales::isMembershipLine(name)) {
        // A missing opening date is tested before a missing expiry, so a card with neither gets
        // this message. The expiry must be valid further on because the dialog adds days to it.
        if (!m_opened.isValid()) {
            ui::warning(QStringLiteral("该会员卡尚未开卡，请在开卡后兑换！"));
            return;
        }
        if (!m_expiry.isValid()) {
            ui::warning(QStringLiteral("该会员卡为计次卡，不用兑换会籍！"));
            return;
        }
        if (!m_membership) return;
        m_membership->prepare(m_points, m_expiry);
        ui::showModal(*m_membership);
    } else {
        if (!m_line) return;
        m_line->prepare(list.text(QStringLiteral("商品编号")), name, list.integer(QStringLiteral("兑换积分")));
        ui::showModal(*m_line);
    }
    // Reloads whether the dialog was accepted or cancelled. last() has the final word on the
    // cursor, so the end of the basket is selected, where an added line is expected.
    reloadBasket(m_dm.ADODS_tmpdhsp.totalCount());
    m_dm.ADODS_tmpdhsp.last();
}

void TdhspForm::BitBtn2Click() {
    db::Dataset& basket = m_dm.ADODS_tmpdhsp;
    if (!basket.isOpen() || basket.isEmpty() || basket.eof()) return;
    if (!ui::confirmDelete()) return;
    // The line number and row are read first, as the reload replaces the rows they come from.
    const int number = static_cast<int>(basket.integer(QStringLiteral("序号")));
    const int row = basket.recNo();
    ui::runHandler([&] { sales::deleteExchangeLine(m_dm, number); }, [] {});
    // Deleting row 0 of three gives min(0, 2) = 0, so the line that moved up is selected.
    reloadBasket(std::min(row, basket.totalCount() - 1));
}

void TdhspForm::BitBtn3Click() {
    if (m_dm.ADODS_tmpdhsp.isEmpty()) {
        ui::error(QStringLiteral("请选择要兑换的商品！"));
        Edit1->setFocus();
        return;
    }
    const QString op = core::session().operatorName;
    const QDate today = core::today();
    // If saving fails, the basket is read again and the window stays open with m_saved still
    // false. The flag is set only after success and before accept(), which ends the modal call
    // openFor waits on.
    if (!ui::runHandler([&] { sales::saveExchange(m_dm, m_card, op, today); }, [this] { reloadBasket(); })) return;
    m_saved = true;
    accept();
}

void TdhspForm::BitBtn4Click() { reject(); }

// accept(), reject() and closing by the title bar all end here, which makes it the one place for
// cleaning up. The filter goes too, since the dataset is shared and outlives the window.
void TdhspForm::done(int r) {
    m_dm.ADODS_kdhsp.clearFilter();
    m_dm.ADODS_kdhsp.close();
    m_dm.ADODS_tmpdhsp.close();
    QDialog::done(r);
}

// Static, so it needs no open exchange window and works on the caller's dataset.
bool TdhspForm::deleteSelected(db::DataModule& dm, db::Dataset& exchanges) {
    if (!exchanges.isOpen() || exchanges.isEmpty() || exchanges.eof()) return false;
    if (!ui::confirmDelete()) return false;
    const long long id = exchanges.integer(QStringLiteral("编号"));
    bool deleted = false;
    ui::runHandler(
        [&] {
            sales::deleteExchange(dm, id, core::session().operatorName, core::today());
            // Reached only when deleteExchange returns normally, so a failure gives false and the
            // list is reopened by the second handler. After a success the list isn't reopened
            // here: true tells the caller to do it.
            deleted = true;
        },
        [&] { exchanges.reopen(); });
    return deleted;
}
