/*
 * Runs the window that shows the category tree beside the goods list, and supplies tree-filling
 * and export helpers to other goods windows. Tree items carry an index into the category tree held
 * in memory, so a click, a find or a category button goes from item to node to database number.
 * The goods list is one dataset owned by the data module; tree clicks, the name find and the query
 * box all act on it by setting its filter. setDialogs and prepare must run before the window is
 * used. Edits go through the two dialogs or a delete call, after which the tree or list is read
 * again, and done releases the dataset.
 */
#include "goods/tspxxform.h"

#include "db/datamodule.h"
#include "goods/goodsitems.h"
#include "goods/teditlbform.h"
#include "goods/tspxxlrform.h"
#include "reports/export.h"
#include "reports/layouts.h"
#include "reports/tvornpreview.h"
#include "ui/choosers.h"
#include "ui/dbgrid.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"
#include "ui/toolbutton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace goods {

// Items are created in node order, and the tree's own index is stored in each one, so the returned
// vector and tree.nodes stay parallel.
std::vector<QTreeWidgetItem*> fillTree(QTreeWidget* view, const CategoryTree& tree) {
    // Clearing deletes the old items, so pointers kept from an earlier fill are dead from here on;
    // buildTree replaces m_items with the result for that reason.
    view->clear();
    std::vector<QTreeWidgetItem*> items;
    items.reserve(tree.nodes.size());
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
        const CategoryNode& n = tree.nodes[i];
        // A parent must come before its children in tree.nodes, because its item is looked up
        // among those already made. A node with parent -1 becomes a top-level item; one at index 4
        // with parent 2 hangs under items[2].
        auto* item = n.parent < 0 ? new QTreeWidgetItem(view) : new QTreeWidgetItem(items[static_cast<size_t>(n.parent)]);
        item->setText(0, n.name);
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        // Index 0, the root, gets a folder icon even when it has no children; elsewhere the folder
        // marks a node that has some.
        item->setIcon(0, view->style()->standardIcon(tree.hasChildren(static_cast<int>(i)) || i == 0
                                                          ? QStyle::SP_DirIcon
                                                          : QStyle::SP_FileIcon));
        items.push_back(item);
    }
    if (!items.empty()) items.front()->setExpanded(true);
    return items;
}

// The null check matters because currentItem() is null when nothing is selected; callers test for
// a negative result before indexing the nodes.
int nodeOf(const QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toInt() : -1; }

void exportGrid(const ui::DBGrid& grid, const db::Dataset& ds, const QString& suggestedName) {
    const QString path = ui::chooseSaveFile(QStringLiteral("导出"), reports::exportFileFilter(), suggestedName);
    // An empty path means the file choice was cancelled, so nothing is written.
    if (path.isEmpty()) return;
    // Columns the lists rename keep the kind of the column they show.
    static const QHash<QString, reports::FieldKind> renamed = {
        {QStringLiteral("参考进价"), reports::FieldKind::Money}, {QStringLiteral("上次价格"), reports::FieldKind::Money},
        {QStringLiteral("库存数"), reports::FieldKind::Number},  {QStringLiteral("库存量"), reports::FieldKind::Number},
        {QStringLiteral("进货日期"), reports::FieldKind::Date},  {QStringLiteral("退货日期"), reports::FieldKind::Date},
        {QStringLiteral("日期"), reports::FieldKind::Date}};
    std::vector<reports::ExportColumn> columns;
    // The kind comes from the table above when the column is listed there, otherwise from its
    // name: 库存数 is exported as Number through the table, while an unlisted name gets whatever
    // fieldKindOf returns.
    for (const ui::GridColumn& c : grid.visibleColumns())
        columns.push_back({c.name, c.title, renamed.value(c.name, reports::fieldKindOf(c.name))});
    ui::runHandler([&] { reports::exportRows(ds, columns, path); });
}

} // namespace goods

// Builds the widgets and connects them to the handlers; no data is read until prepare. The two
// dialogs stay null until setDialogs, and the handlers that need them do nothing while they are.
TspxxForm::TspxxForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TspxxForm"));
    setWindowTitle(QStringLiteral("商品基本信息"));
    auto* outer = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    SpeedButton1 = ui::toolButton(this, "SpeedButton1", QStringLiteral("增加"), QStyle::SP_FileDialogNewFolder);
    SpeedButton2 = ui::toolButton(this, "SpeedButton2", QStringLiteral("修改"), QStyle::SP_FileDialogDetailedView);
    SpeedButton3 = ui::toolButton(this, "SpeedButton3", QStringLiteral("删除"), QStyle::SP_TrashIcon);
    SpeedButton4 = ui::toolButton(this, "SpeedButton4", QStringLiteral("打印"), QStyle::SP_FileDialogContentsView);
    SpeedButton6 = ui::toolButton(this, "SpeedButton6", QStringLiteral("导出"), QStyle::SP_DialogSaveButton);
    SpeedButton5 = ui::toolButton(this, "SpeedButton5", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    // The order in this list is the order on the bar: 导出 stands before 退出, although its number is
    // higher.
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton6, SpeedButton5})
        tools->addWidget(b);
    tools->addStretch(1);
    outer->addLayout(tools);

    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QGroupBox(QStringLiteral("商品类别"), split);
    left->setObjectName(QStringLiteral("GroupBox1"));
    auto* l = new QVBoxLayout(left);
    auto* find = new QHBoxLayout;
    Edit1 = ui::make<QLineEdit>(left, "Edit1");
    ui::keepEnter(Edit1);
    find->addWidget(new QLabel(QStringLiteral("类别名称："), left));
    find->addWidget(Edit1);
    l->addLayout(find);
    TreeView1 = ui::make<QTreeWidget>(left, "TreeView1");
    TreeView1->setHeaderHidden(true);
    l->addWidget(TreeView1, 1);
    BitBtn2 = ui::button(left, "BitBtn2", QStringLiteral("添加类别"));
    BitBtn3 = ui::button(left, "BitBtn3", QStringLiteral("修改类别"));
    BitBtn4 = ui::button(left, "BitBtn4", QStringLiteral("删除类别"));
    auto* catButtons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4}) catButtons->addWidget(b);
    l->addLayout(catButtons);

    auto* right = new QGroupBox(QStringLiteral("商品信息"), split);
    right->setObjectName(QStringLiteral("GroupBox2"));
    auto* r = new QVBoxLayout(right);
    auto* query = new QHBoxLayout;
    Edit2 = ui::make<QLineEdit>(right, "Edit2");
    BitBtn1 = ui::button(right, "BitBtn1", QStringLiteral("查询"));
    query->addWidget(new QLabel(QStringLiteral("商品编号或名称："), right));
    query->addWidget(Edit2, 1);
    query->addWidget(BitBtn1);
    r->addLayout(query);
    DBGrid1 = ui::make<ui::DBGrid>(right, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADODS_spxx);
    DBGrid1->setMoneyColumn(QStringLiteral("预设进价"));
    DBGrid1->setMoneyColumn(QStringLiteral("预售单价"));
    r->addWidget(DBGrid1, 1);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({230, 600});
    outer->addWidget(split, 1);
    resize(880, 560);

    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Edit1KeyPress(); });
    // itemPressed fires for the mouse only. Arrow keys and setCurrentItem move the current item
    // without touching the goods filter, which is why Edit1KeyPress sets the filter itself.
    connect(TreeView1, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* it) { TreeView1MouseDown(it); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { SpeedButton2Click(); });
}

// Only the pointers are kept and nothing here deletes the dialogs, so they must outlive their use
// by this window.
void TspxxForm::setDialogs(TeditlbForm* categoryEditor, TspxxlrForm* entry) {
    m_editor = categoryEditor;
    m_entry = entry;
}

// The filter is dropped before the reopen so that the window starts with the unfiltered list,
// whatever an earlier use left on the shared dataset.
void TspxxForm::prepare() {
    m_dm.ADODS_spxx.clearFilter();
    m_dm.ADODS_spxx.reopen();
    layoutGrid();
    buildTree();
    Edit1->clear();
    Edit2->clear();
    Edit1->setFocus();
}

// Called after the dataset is opened, both here and in reloadList, so that the columns are set up
// against the open list. 编号 is hidden but still read from the dataset as the key for editing and
// deleting.
void TspxxForm::layoutGrid() {
    DBGrid1->centreTitles();
    DBGrid1->hideColumn(QStringLiteral("编号"));
    DBGrid1->hideColumn(QStringLiteral("父结点"));
    DBGrid1->setWidthsByName({{QStringLiteral("商品编号"), 80},
                              {QStringLiteral("商品名称"), 130},
                              {QStringLiteral("单位"), 60},
                              {QStringLiteral("预设进价"), 80},
                              {QStringLiteral("预售单价"), 80},
                              {QStringLiteral("数量"), 80}});
}

// Node indexes and item pointers from before this call are no longer valid afterwards. Code that
// must find a category again keeps its database number and looks it up with indexOf.
void TspxxForm::buildTree(long long selectId) {
    m_tree = goods::loadCategoryTree(m_dm);
    m_items = goods::fillTree(TreeView1, m_tree);
    // With the default -1 no lookup is made and the current item is cleared, so the category
    // buttons do nothing until a node is chosen.
    QTreeWidgetItem* item = selectId >= 0 ? itemOf(m_tree.indexOf(selectId)) : nullptr;
    TreeView1->setCurrentItem(item);
    if (item) TreeView1->scrollToItem(item);
}

int TspxxForm::selectedNode() const { return goods::nodeOf(TreeView1->currentItem()); }

// The range check turns a failed lookup into null: with 5 items, 4 gives the last one, while -1
// and 5 give null.
QTreeWidgetItem* TspxxForm::itemOf(int node) const {
    return node >= 0 && node < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(node)] : nullptr;
}

void TspxxForm::selectNode(int node) {
    TreeView1->setFocus();
    TreeView1->setCurrentItem(itemOf(node));
    TreeView1->scrollToItem(itemOf(node));
}

// A name that is not found leaves both the selection and the filter as they were.
void TspxxForm::Edit1KeyPress() {
    const int node = m_tree.find(Edit1->text());
    if (node < 0) return;
    selectNode(node);
    m_dm.ADODS_spxx.setFilter(goods::parentFilter(m_tree.nodes[static_cast<size_t>(node)].id));
}

void TspxxForm::TreeView1MouseDown(QTreeWidgetItem* item) {
    const int node = goods::nodeOf(item);
    if (node < 0) return;
    const goods::NodeFilter f = goods::clickFilter(m_tree, node);
    // For some nodes clickFilter reports no change, and the list then keeps the filter it had.
    if (f.changes) m_dm.ADODS_spxx.setFilter(f.filter);
}

// The filter is built from the text alone, so the selected category plays no part in the query.
void TspxxForm::BitBtn1Click() { m_dm.ADODS_spxx.setFilter(goods::codeOrNameFilter(Edit2->text())); }

void TspxxForm::BitBtn2Click() {
    const int selected = selectedNode();
    if (selected < 0 || !m_editor) return;
    // The number is taken before the dialog runs, because buildTree replaces the nodes and the
    // index may then mean another category.
    const long long parent = m_tree.nodes[static_cast<size_t>(selected)].id;
    m_editor->prepareAdd(parent);
    if (ui::showModal(*m_editor) != QDialog::Accepted) return;
    // The new category is shown, and the parent stays selected: a second add makes a sibling.
    buildTree(parent);
    // Scrolling to an item opens its parents, so the new category becomes visible without becoming
    // the current one.
    if (QTreeWidgetItem* added = itemOf(m_tree.indexOf(m_editor->savedId()))) TreeView1->scrollToItem(added);
}

void TspxxForm::BitBtn3Click() {
    const int selected = selectedNode();
    if (selected < 0 || !m_editor) return;
    // This refers into m_tree and is good only until buildTree replaces the tree, so it is used
    // before the dialog and not after.
    const goods::CategoryNode& n = m_tree.nodes[static_cast<size_t>(selected)];
    // The root is refused before the editor opens, so no name is typed in vain.
    if (selected == 0) {
        ui::error(goods::problemText(goods::CategoryProblem::RootFixed));
        return;
    }
    m_editor->prepareRename(n.id, n.name);
    if (ui::showModal(*m_editor) == QDialog::Accepted) {
        buildTree(m_editor->savedId());
        // The goods of the category now carry its new name.
        reloadList();
    }
}

void TspxxForm::BitBtn4Click() {
    const int selected = selectedNode();
    if (selected < 0) return;
    if (!ui::ask(QStringLiteral("该类别将会被删除，确认吗？"))) return;
    const long long id = m_tree.nodes[static_cast<size_t>(selected)].id;
    ui::runHandler([&] {
        // The deletion can be refused with a problem code; the tree is then left alone and keeps
        // its selection. After a success it is rebuilt with nothing selected, since the selected
        // category is gone.
        const goods::CategoryProblem p = goods::deleteCategory(m_dm, id);
        if (p != goods::CategoryProblem::None) {
            ui::error(goods::problemText(p, true));
            return;
        }
        buildTree();
    });
}

void TspxxForm::reloadList() {
    ui::runHandler([&] {
        m_dm.ADODS_spxx.reopen();
        layoutGrid();
    });
}

// Dereferences m_entry without a check, so callers test it first and prepare the dialog for adding
// or editing.
void TspxxForm::runEntry() {
    ui::showModal(*m_entry);
    // Saved or not, the list shows what the database holds.
    reloadList();
}

void TspxxForm::SpeedButton1Click() {
    if (!m_entry) return;
    m_entry->prepareAdd();
    runEntry();
}

void TspxxForm::SpeedButton2Click() {
    db::Dataset& ds = m_dm.ADODS_spxx;
    if (!m_entry || !ds.isOpen() || ds.isEmpty()) return;
    // System items are recognised by name and stopped here, before the entry dialog is loaded;
    // deletion has the same guard.
    if (goods::isSystemItem(ds.text(QStringLiteral("商品名称")))) {
        ui::warning(goods::systemItemText(false));
        return;
    }
    // Stays false when prepareEdit throws because the goods no longer exist. The dialog is then
    // not shown, and the reload takes the stale row off the list.
    bool ready = false;
    ui::runHandler([&] { ready = m_entry->prepareEdit(ds.integer(QStringLiteral("编号"))); });
    if (ready) runEntry();
    else reloadList();
}

void TspxxForm::SpeedButton3Click() {
    db::Dataset& ds = m_dm.ADODS_spxx;
    if (!ds.isOpen() || ds.isEmpty()) return;
    if (goods::isSystemItem(ds.text(QStringLiteral("商品名称")))) {
        ui::warning(goods::systemItemText(true));
        return;
    }
    if (!ui::confirmDelete()) return;
    const long long id = ds.integer(QStringLiteral("编号"));
    // The reload follows in a separate handler, so it does not depend on the deletion reaching its
    // end.
    ui::runHandler([&] { goods::deleteGoods(m_dm, id); });
    reloadList();
}

void TspxxForm::SpeedButton4Click() {
    ui::runHandler([&] { reports::preview(reports::layouts::TspxxreportForm(), m_dm.ADODS_spxx); });
}

void TspxxForm::SpeedButton5Click() { reject(); }

void TspxxForm::SpeedButton6Click() {
    goods::exportGrid(*DBGrid1, m_dm.ADODS_spxx, QStringLiteral("商品信息列表.xlsx"));
}

// Reached through 退出 as well, since reject() ends in done(). The dataset outlives the window, so
// its filter is removed and it is closed before the base class finishes the dialog.
void TspxxForm::done(int r) {
    m_dm.ADODS_spxx.clearFilter();
    m_dm.ADODS_spxx.close();
    QDialog::done(r);
}
