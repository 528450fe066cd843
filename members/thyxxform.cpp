/*
 * Shows the member table in a grid and starts the member commands from its current row. The grid,
 * the filters and the commands share one dataset, ADODS_hyxx of the data module, so changing its
 * filter or record changes what the next command acts on. A command that edits a member takes the
 * card number first, runs its window or database call, then rereads the list through reload and
 * tells the owner through notify. setWindows has to supply the other windows beforehand, and
 * prepare has to run before the window is shown; done releases the dataset again.
 */
#include "members/thyxxform.h"

#include "core/session.h"
#include "db/datamodule.h"
#include "members/memberlist.h"
#include "members/tgjcxform.h"
#include "members/thyhkform.h"
#include "members/thyjfform.h"
#include "members/thyxxlrform.h"
#include "members/thyzxform.h"
#include "core/clock.h"
#include "reports/gridexport.h"
#include "reports/layouts.h"
#include "reports/reportlayout.h"
#include "reports/tvornpreview.h"
#include "settings/cardtypes.h"
#include "ui/dbgrid.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/gate.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"
#include "ui/toolbutton.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The key column: the selected card, the row search in reload and the widened filter after a card
// change go through this name, so it has to match the dataset's column.
const QString kCardColumn = QStringLiteral("会员卡号");

// The columns the list shows, with their widths; the others (the password above all)
// stay hidden.
const std::pair<const char*, int> kShown[] = {
    {"会员卡号", 80}, {"会员姓名", 80}, {"会员类型", 80}, {"会员状态", 60}, {"移动电话", 100},
    {"固定电话", 90}, {"加入时间", 80}, {"开卡日期", 80}, {"到期日期", 80}, {"有效次数", 60},
    {"卡内余额", 70}, {"会员积分", 60}, {"刷卡次数", 60}, {"消费总额", 70}, {"售价", 60},
    {"会员生日", 60}, {"性别", 40},     {"健身教练", 70}, {"会籍顾问", 70}, {"衣柜编号", 60},
    {"介绍人", 70},   {"健身需求", 100}, {"备注说明", 150}};

} // namespace

// Builds the widgets and binds the grid to the shared dataset without opening it. The data, the
// tree and the column layout come later from prepare.
ThyxxForm::ThyxxForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("ThyxxForm"));
    setWindowTitle(QStringLiteral("会员基本信息"));
    auto* outer = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    SpeedButton1 = ui::toolButton(this, "SpeedButton1", QStringLiteral("增加会员"), QStyle::SP_FileDialogNewFolder);
    SpeedButton2 = ui::toolButton(this, "SpeedButton2", QStringLiteral("修改会员"), QStyle::SP_FileDialogDetailedView);
    SpeedButton3 = ui::toolButton(this, "SpeedButton3", QStringLiteral("删除会员"), QStyle::SP_TrashIcon);
    SpeedButton4 = ui::toolButton(this, "SpeedButton4", QStringLiteral("会员交费"), QStyle::SP_DialogApplyButton);
    SpeedButton5 = ui::toolButton(this, "SpeedButton5", QStringLiteral("打印"), QStyle::SP_FileDialogContentsView);
    SpeedButton6 = ui::toolButton(this, "SpeedButton6", QStringLiteral("导出"), QStyle::SP_DialogSaveButton);
    SpeedButton7 = ui::toolButton(this, "SpeedButton7", QStringLiteral("其它操作"), QStyle::SP_ArrowDown);
    SpeedButton8 = ui::toolButton(this, "SpeedButton8", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6,
                           SpeedButton7, SpeedButton8})
        tools->addWidget(b);
    tools->addStretch(1);
    outer->addLayout(tools);

    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QGroupBox(QStringLiteral("会员等级"), split);
    left->setObjectName(QStringLiteral("GroupBox1"));
    auto* l = new QVBoxLayout(left);
    TreeView1 = ui::make<QTreeWidget>(left, "TreeView1");
    TreeView1->setHeaderHidden(true);
    l->addWidget(TreeView1, 1);

    auto* right = new QWidget(split);
    auto* r = new QVBoxLayout(right);
    r->setContentsMargins(0, 0, 0, 0);
    auto* query = new QHBoxLayout;
    CheckBox1 = ui::make<QCheckBox>(right, "CheckBox1");
    CheckBox1->setText(QStringLiteral("显示禁用会员"));
    Edit1 = ui::make<QLineEdit>(right, "Edit1");
    ui::keepEnter(Edit1);
    BitBtn1 = ui::button(right, "BitBtn1", QStringLiteral("查询"));
    BitBtn2 = ui::button(right, "BitBtn2", QStringLiteral("高级查询"));
    query->addWidget(CheckBox1);
    query->addSpacing(16);
    query->addWidget(new QLabel(QStringLiteral("请输入会员卡号："), right));
    query->addWidget(Edit1, 1);
    query->addWidget(BitBtn1);
    query->addWidget(BitBtn2);
    r->addLayout(query);
    DBGrid1 = ui::make<ui::DBGrid>(right, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADODS_hyxx);
    for (const char* c : {"加入时间", "开卡日期", "到期日期"}) DBGrid1->setDateColumn(QString::fromUtf8(c));
    for (const char* c : {"消费总额", "卡内余额", "售价"}) DBGrid1->setMoneyColumn(QString::fromUtf8(c));
    // Qt sends customContextMenuRequested just for this policy; without it the right click would
    // not reach the connection that opens PopupMenu1.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    r->addWidget(DBGrid1, 1);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({160, 760});
    outer->addWidget(split, 1);
    resize(940, 600);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("会员注销"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("会员换卡"));
    N2->setObjectName(QStringLiteral("N2"));

    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) { TreeView1Click(it); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Enter in the card box runs the same search as the button.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    // A double click goes through SpeedButton2Click, so the permission check there applies to it
    // as well.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { SpeedButton2Click(); });
    // For a scroll area such as this grid the reported point is relative to the viewport, not to
    // the outer widget. Mapping it through the grid itself would shift the menu by the headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
}

// Keeps plain pointers to windows made elsewhere. A command whose window is null returns without
// doing anything.
void ThyxxForm::setWindows(ThyxxlrForm* entry, ThyjfForm* payment, TgjcxForm* query, ThyhkForm* cardChange,
                           ThyzxForm* cancellation) {
    m_entry = entry;
    m_payment = payment;
    m_query = query;
    m_cardChange = cardChange;
    m_cancellation = cancellation;
}

// Rebuilds the tree from the current card types. A type item carries its name in Qt::UserRole; the
// root carries nothing there, so TreeView1Click reads an empty string from it and passes that on
// as the type.
void ThyxxForm::buildTree() {
    TreeView1->clear();
    auto* root = new QTreeWidgetItem(TreeView1, {members::kAllTypes});
    for (const QString& t : settings::cardTypeNames(m_dm)) {
        auto* item = new QTreeWidgetItem(root, {t});
        item->setData(0, Qt::UserRole, t);
    }
    TreeView1->expandAll();
}

// The filter is set before the list is reopened, so the first read already has it. layoutGrid
// follows because it needs the columns of an open dataset. The focus is set outside the handler
// and so happens even when loading fails.
void ThyxxForm::prepare() {
    ui::runHandler([&] {
        buildTree();
        CheckBox1->setChecked(false);
        Edit1->clear();
        m_dm.ADODS_hyxx.setFilter(members::statusFilter(false));
        m_dm.ADODS_hyxx.reopen();
        layoutGrid();
    });
    Edit1->setFocus();
}

// Hides every column the dataset has and then shows the ones in kShown. Starting from the
// dataset's own column list means a column added to the table later stays hidden until it is named
// in kShown. It runs again after each reopen made in this class.
void ThyxxForm::layoutGrid() {
    DBGrid1->centreTitles();
    const QStringList columns = m_dm.ADODS_hyxx.columns();
    for (const QString& c : columns) DBGrid1->hideColumn(c);
    for (const auto& [name, width] : kShown) {
        DBGrid1->showColumn(QString::fromUtf8(name));
        DBGrid1->setColumnWidth(QString::fromUtf8(name), width);
    }
    // The columns shown in the order above, whatever the table's order.
    QHeaderView* h = DBGrid1->horizontalHeader();
    // `to` is the next free place from the left and advances just for columns that exist. If the
    // second name of kShown were missing, the first would go to place 0 and the third to place 1,
    // with no gap. Columns already placed keep their positions, since later ones are taken from
    // their right.
    int to = 0;
    for (const auto& [name, width] : kShown) {
        const int c = DBGrid1->columnOf(QString::fromUtf8(name));
        if (c < 0) continue;
        h->moveSection(h->visualIndex(c), to++);
    }
    // Hiding every column and showing the chosen ones leaves the current cell wherever the
    // hiding pushed it (far right); it goes back to the card number so the list opens at
    // its left edge.
    const QModelIndex cur = DBGrid1->currentIndex();
    // Logical index 0 is the table's first column, while logicalIndex(0) is whichever column now
    // stands leftmost after the moves. The row stays the same.
    if (cur.isValid() && h->count() > 0) DBGrid1->setCurrentIndex(cur.siblingAtColumn(h->logicalIndex(0)));
    DBGrid1->horizontalScrollBar()->setValue(0);
}

// On an open list setting the filter is enough and the column layout is kept. A closed list is
// opened after the filter is set, and then needs its layout.
void ThyxxForm::applyFilter(const db::Filter& f) {
    ui::runHandler([&] {
        db::Dataset& ds = m_dm.ADODS_hyxx;
        ds.setFilter(f);
        if (!ds.isOpen()) {
            ds.open();
            layoutGrid();
        }
    });
}

// Reopens the list, lays out the grid and looks for the card row by row, stopping at the first
// match. An empty card skips the search. A card the current filter hides isn't found, and the
// current row then stays where reopening put it.
void ThyxxForm::reload(const QString& card) {
    ui::runHandler([&] {
        db::Dataset& ds = m_dm.ADODS_hyxx;
        ds.reopen();
        layoutGrid();
        if (card.isEmpty()) return;
        const int column = ds.columnIndex(kCardColumn);
        for (int i = 0; i < ds.recordCount(); ++i)
            if (ds.valueAt(i, column).toString() == card) {
                ds.setRecNo(i);
                DBGrid1->scrollTo(DBGrid1->currentIndex());
                break;
            }
    });
}

// Guards the commands that work on a row: a closed list, an empty one or a position past the last
// record counts as no selection.
bool ThyxxForm::selected() const {
    const db::Dataset& ds = m_dm.ADODS_hyxx;
    return ds.isOpen() && !ds.isEmpty() && !ds.eof();
}

QString ThyxxForm::selectedCard() const { return selected() ? m_dm.ADODS_hyxx.text(kCardColumn) : QString(); }

// The callback is optional, and calling an empty std::function would throw.
void ThyxxForm::notify(const QString& oldCard, const QString& newCard) {
    if (m_changed) m_changed(oldCard, newCard);
}

void ThyxxForm::TreeView1Click(QTreeWidgetItem* item) {
    if (!item) return;
    // Combines the tick with the clicked type, so disabled members stay in or out as the box says.
    applyFilter(members::typeNodeFilter(CheckBox1->isChecked(), item->data(0, Qt::UserRole).toString()));
}

// The new filter is built from the tick alone; a card type or a search chosen before is not
// carried over.
void ThyxxForm::CheckBox1Click() { applyFilter(members::statusFilter(CheckBox1->isChecked())); }

void ThyxxForm::BitBtn1Click() { applyFilter(members::cardSearchFilter(CheckBox1->isChecked(), Edit1->text())); }

// Cancelling the query window leaves the present filter and list alone. After an accept, the
// filter from the query window is used by itself, without the tick of CheckBox1.
void ThyxxForm::BitBtn2Click() {
    if (!m_query) return;
    m_query->prepare();
    if (ui::showModal(*m_query) != QDialog::Accepted) return;
    applyFilter(m_query->filter());
}

// The window is tested before the gate, so the user isn't asked for a permission when there is
// nothing to open.
void ThyxxForm::SpeedButton1Click() {
    if (!m_entry || !ui::passGate(m_dm, QStringLiteral("添加会员"), QStringLiteral("对不起，您无权进行添加会员操作！")))
        return;
    m_entry->prepareAdd(ThyxxlrForm::MemberList);
    if (ui::showModal(*m_entry) != QDialog::Accepted) return;
    // A saved entry shows the active members again.
    CheckBox1->setChecked(false);
    // Set directly and not through applyFilter, because reload rereads the list with this filter
    // straight afterwards.
    m_dm.ADODS_hyxx.setFilter(members::statusFilter(false));
    // The entry window is hidden, not destroyed, so its card box still holds the number just
    // saved. It is trimmed for the exact comparison in reload.
    reload(m_entry->Edit1->text().trimmed());
}

void ThyxxForm::SpeedButton2Click() {
    if (!m_entry || !selected()) return;
    if (!ui::passGate(m_dm, QStringLiteral("修改会员"), QStringLiteral("对不起，您无权进行修改会员操作！"))) return;
    // Taken before the window opens, because the reload afterwards moves the dataset's current
    // record. The card can't change in between, since the entry window locks its card box when
    // modifying.
    const QString card = selectedCard();
    m_entry->prepareModifyFromRow(m_dm.ADODS_hyxx);
    if (ui::showModal(*m_entry) != QDialog::Accepted) return;
    CheckBox1->setChecked(false);
    m_dm.ADODS_hyxx.setFilter(members::statusFilter(false));
    // If the edited member is not among the active ones, the filter just set hides it and no row
    // is selected for it.
    reload(card);
    notify(card, card);
}

// Checks the selection, then the operator, then asks for confirmation; nothing is deleted until
// all three have passed.
void ThyxxForm::SpeedButton3Click() {
    if (!selected()) return;
    if (!members::mayDeleteMembers(core::session().operatorName)) {
        ui::error(QStringLiteral("对不起，只有超级用户可以进行删除会员操作！"));
        return;
    }
    if (!ui::ask(QStringLiteral("会员的充值记录、消费记录等所有信息会被删除，是否要删除当前会员？"), QStringLiteral("删除")))
        return;
    const QString card = selectedCard();
    // The row number is kept because the card can't be searched for once the member is gone.
    const int row = m_dm.ADODS_hyxx.recNo();
    const bool ok = ui::runHandler([&] { members::deleteMember(m_dm, card, core::session().operatorName, core::now()); },
                                   [&] { reload(card); });
    if (!ok) return;
    reload(QString());
    // Record numbers start at 0. Deleting the last of five members leaves four, so min(4, 3)
    // selects row 3, the new last one. Deleting row 2 of five gives min(2, 3) = 2, the member that
    // followed the deleted one.
    m_dm.ADODS_hyxx.setRecNo(std::min(row, m_dm.ADODS_hyxx.recordCount() - 1));
    notify(card, QString());
}

// The payment window works on the current record of the shared list and reports whether something
// changed; without a change the list is neither reread nor the owner told.
void ThyxxForm::SpeedButton4Click() {
    if (!m_payment || !selected()) return;
    const QString card = selectedCard();
    if (m_payment->openFromMemberList(m_dm.ADODS_hyxx)) {
        reload(card);
        notify(card, card);
    }
}

void ThyxxForm::SpeedButton5Click() {
    // Without an open dataset there are no rows to print. An open list is printed with its present
    // filter, so the report shows what the grid shows.
    if (!m_dm.ADODS_hyxx.isOpen()) return;
    ui::runHandler([&] { reports::preview(reports::layouts::ThyxxreportForm(), m_dm.ADODS_hyxx); });
}

void ThyxxForm::SpeedButton6Click() {
    if (!m_dm.ADODS_hyxx.isOpen()) return;
    // The dates the report prints as dates are exported as dates.
    const reports::ReportLayout layout = reports::layouts::ThyxxreportForm();
    reports::exportGrid(*DBGrid1, m_dm.ADODS_hyxx, QStringLiteral("会员基本信息.xlsx"), &layout);
}

// The point (0, height) is the button's lower left corner, so the menu drops down below it.
void ThyxxForm::SpeedButton7Click() { PopupMenu1->popup(SpeedButton7->mapToGlobal(QPoint(0, SpeedButton7->height()))); }

void ThyxxForm::SpeedButton8Click() { reject(); }

// The member is read afresh from the database instead of being taken from the grid row. A failed
// read and a member that no longer exists both end here, before the window is prepared.
void ThyxxForm::N1Click() {
    if (!m_cancellation || !selected()) return;
    const QString card = selectedCard();
    std::optional<members::MemberCard> m;
    if (!ui::runHandler([&] { m = members::readMemberCard(m_dm, card); }) || !m) return;
    m_cancellation->prepare(*m);
    if (ui::showModal(*m_cancellation) != QDialog::Accepted) return;
    reload(card);
    notify(card, card);
}

void ThyxxForm::N2Click() {
    if (!m_cardChange || !selected()) return;
    // Everything the prompt and the window need is gathered first. The stored password is read
    // just for a member that has one, and in the same handler, so a failure in either read stops
    // the command before a window appears.
    const QString card = selectedCard();
    std::optional<members::MemberCard> m;
    QString hash;
    if (!ui::runHandler([&] {
            m = members::readMemberCard(m_dm, card);
            if (m && m->hasPassword) hash = members::storedPassword(m_dm, card);
        }) ||
        !m)
        return;
    // The member's password first; without the right one the window stays closed.
    if (m->hasPassword && !(m_passwordPrompt && m_passwordPrompt(*m, hash))) return;
    m_cardChange->prepare(*m);
    if (ui::showModal(*m_cardChange) != QDialog::Accepted) return;
    const QString now = m_cardChange->newCard();
    // The member stays in the list under its new number, even where the list was found by
    // a search the new number does not match.
    m_dm.ADODS_hyxx.setFilter(m_dm.ADODS_hyxx.filter() || db::Filter::equals(kCardColumn, now));
    // Searches by the new number, as the old one no longer belongs to this member; notify still
    // needs both.
    reload(now);
    notify(card, now);
}

// QDialog's accept, reject and closing by the title bar end up here, so this is the one place for
// the cleanup. The dataset is the data module's and not the window's; a filter left on it would
// still be in force when it is next opened.
void ThyxxForm::done(int r) {
    m_dm.ADODS_hyxx.clearFilter();
    m_dm.ADODS_hyxx.close();
    QDialog::done(r);
}
