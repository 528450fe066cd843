/*
 * Collects goods into a list of chosen lines and books them together as a purchase or a purchase
 * return. The left side offers the goods twice, as a list searched by text and as a list narrowed
 * through the category tree; the right side shows the chosen lines. Adding and changing go through
 * the separate line dialog m_line, which writes the line itself, after which the list is reloaded
 * here. Confirming hands all lines to confirmLines in one call. The datasets are shared, so
 * prepare has to run before showing and done closes them.
 */
#include "goods/tspjhform.h"

#include "core/clock.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "goods/goodsitems.h"
#include "goods/tjhsplrform.h"
#include "goods/tspxxform.h"
#include "ui/dbgrid.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// The direction changes just the object name and title here; the layout is the same for both
// windows, and the direction matters again when the lines are confirmed.
TspjhForm::TspjhForm(db::DataModule& dm, goods::Direction d) : m_dm(dm), m_direction(d) {
    const bool purchase = d == goods::Direction::Purchase;
    setObjectName(purchase ? QStringLiteral("TspjhForm") : QStringLiteral("TspthForm"));
    setWindowTitle(purchase ? QStringLiteral("商品进货") : QStringLiteral("采购退货"));
    auto* outer = new QHBoxLayout(this);

    auto* find = new QGroupBox(QStringLiteral("查询商品列表"), this);
    find->setObjectName(QStringLiteral("GroupBox1"));
    auto* f = new QVBoxLayout(find);
    auto* hint = new QLabel(QStringLiteral("请输入商品编号或名称查询商品，查询到商品后添加到右边所选商品"), find);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    f->addWidget(hint);
    auto* search = new QHBoxLayout;
    Edit1 = ui::make<QLineEdit>(find, "Edit1");
    BitBtn1 = ui::button(find, "BitBtn1", QStringLiteral("加入所选商品"));
    search->addWidget(new QLabel(QStringLiteral("输入商品编号或名称查询商品："), find));
    search->addWidget(Edit1, 1);
    search->addWidget(BitBtn1);
    f->addLayout(search);
    PageControl1 = ui::make<QTabWidget>(find, "PageControl1");
    DBGrid1 = ui::make<ui::DBGrid>(PageControl1, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADODS_spqd);
    DBGrid1->setMoneyColumn(QStringLiteral("参考进价"));
    PageControl1->addTab(DBGrid1, QStringLiteral("商品清单"));
    auto* treeTab = new QSplitter(Qt::Horizontal, PageControl1);
    treeTab->setObjectName(QStringLiteral("TabSheet2"));
    TreeView1 = ui::make<QTreeWidget>(treeTab, "TreeView1");
    TreeView1->setHeaderHidden(true);
    DBGrid2 = ui::make<ui::DBGrid>(treeTab, "DBGrid2");
    DBGrid2->setRowSelect(true);
    // The second goods list has its own dataset, so the tree filter and the text filter do not
    // affect each other.
    DBGrid2->setDataset(&m_dm.ADODS_spqdlb);
    DBGrid2->setMoneyColumn(QStringLiteral("参考进价"));
    treeTab->addWidget(TreeView1);
    treeTab->addWidget(DBGrid2);
    treeTab->setSizes({140, 320});
    PageControl1->addTab(treeTab, QStringLiteral("商品列表"));
    f->addWidget(PageControl1, 1);
    outer->addWidget(find, 3);

    auto* chosen = new QGroupBox(QStringLiteral("所选商品"), this);
    chosen->setObjectName(QStringLiteral("GroupBox2"));
    auto* c = new QVBoxLayout(chosen);
    DBGrid3 = ui::make<ui::DBGrid>(chosen, "DBGrid3");
    DBGrid3->setRowSelect(true);
    DBGrid3->setDataset(&m_dm.ADODS_xzsp);
    DBGrid3->setMoneyColumn(QStringLiteral("单价"));
    DBGrid3->setMoneyColumn(QStringLiteral("总金额"));
    c->addWidget(DBGrid3, 1);
    BitBtn2 = ui::button(chosen, "BitBtn2", QStringLiteral("修改"));
    BitBtn3 = ui::button(chosen, "BitBtn3", QStringLiteral("删除"));
    BitBtn4 = ui::button(chosen, "BitBtn4", QStringLiteral("确定"));
    BitBtn5 = ui::button(chosen, "BitBtn5", QStringLiteral("取消"));
    c->addLayout(ui::buttonRow({BitBtn2, BitBtn3, BitBtn4, BitBtn5}));
    outer->addWidget(chosen, 2);
    resize(940, 520);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(TreeView1, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* it) { TreeView1MouseDown(it); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // A double click adds from the grid that was clicked, while the button looks at the tab in
    // front.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { addFrom(m_dm.ADODS_spqd); });
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { addFrom(m_dm.ADODS_spqdlb); });
    connect(DBGrid3, &QAbstractItemView::doubleClicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
}

void TspjhForm::prepare() {
    // Back to 0 on every opening, so a window that is then cancelled does not report the result of
    // an earlier confirmation.
    m_written = 0;
    m_dm.ADODS_spqd.clearFilter();
    m_dm.ADODS_spqdlb.clearFilter();
    m_dm.ADODS_spqd.reopen();
    m_dm.ADODS_spqdlb.reopen();
    // The loaded tree is kept in m_tree because later clicks on a node work out their filter from
    // it.
    m_tree = goods::loadCategoryTree(m_dm);
    goods::fillTree(TreeView1, m_tree);
    // The list is closed while its table is emptied and reopened afterwards. Lines left from an
    // earlier cancelled window disappear at this point, so each opening starts with no chosen
    // goods.
    m_dm.ADODS_xzsp.close();
    goods::clearLines(m_dm);
    m_dm.ADODS_xzsp.reopen();
    layoutGrids();
    // Signals are blocked because clearing the box would otherwise run Edit1Change and set a
    // filter on a list whose filter was just removed.
    Edit1->blockSignals(true);
    Edit1->clear();
    Edit1->blockSignals(false);
    PageControl1->setCurrentIndex(0);
    Edit1->setFocus();
}

void TspjhForm::layoutGrids() {
    DBGrid1->centreTitles();
    DBGrid1->setWidthsByName({{QStringLiteral("商品编号"), 80},
                              {QStringLiteral("商品名称"), 120},
                              {QStringLiteral("单位"), 50},
                              {QStringLiteral("参考进价"), 60},
                              {QStringLiteral("库存数"), 50}});
    // Hidden for lack of use on screen, yet still needed: addFrom reads the remark from the row
    // and passes it to the line dialog.
    DBGrid1->hideColumn(QStringLiteral("备注"));
    DBGrid2->centreTitles();
    DBGrid2->hideColumn(QStringLiteral("父结点"));
    DBGrid2->setWidthsByName({{QStringLiteral("商品编号"), 60},
                              {QStringLiteral("商品名称"), 90},
                              {QStringLiteral("单位"), 40},
                              {QStringLiteral("参考进价"), 55},
                              {QStringLiteral("库存数"), 50}});
    DBGrid2->hideColumn(QStringLiteral("备注"));
    DBGrid3->centreTitles();
    // The line number and item code are hidden but must stay in the dataset. Changing and deleting
    // find their line by the number, and changing passes the code on.
    DBGrid3->hideColumn(QStringLiteral("序号"));
    DBGrid3->hideColumn(QStringLiteral("商品编号"));
    DBGrid3->setWidthsByName({{QStringLiteral("商品名称"), 100},
                              {QStringLiteral("单位"), 40},
                              {QStringLiteral("单价"), 45},
                              {QStringLiteral("数量"), 45},
                              {QStringLiteral("总金额"), 50}});
}

// Runs on every keystroke and filters the first tab's list alone; the list beside the tree keeps
// its own filter.
void TspjhForm::Edit1Change() { m_dm.ADODS_spqd.setFilter(goods::codeOrNameFilter(Edit1->text())); }

void TspjhForm::TreeView1MouseDown(QTreeWidgetItem* item) {
    // clickFilter also says whether the click changes anything. When it does not, the filter
    // already set stays in force.
    const goods::NodeFilter f = goods::clickFilter(m_tree, goods::nodeOf(item));
    if (f.changes) m_dm.ADODS_spqdlb.setFilter(f.filter);
}

void TspjhForm::BitBtn1Click() {
    addFrom(PageControl1->currentIndex() == 0 ? m_dm.ADODS_spqd : m_dm.ADODS_spqdlb);
}

// Throws on failure instead of reporting it, so callers wrap it in a handler. The columns are laid
// out again after the reopening.
void TspjhForm::reloadLines() {
    m_dm.ADODS_xzsp.reopen();
    layoutGrids();
}

void TspjhForm::reloadAll() {
    // All three lists share one handler, so a failure in the first skips the others and is dealt
    // with once.
    ui::runHandler([&] {
        m_dm.ADODS_spqd.reopen();
        m_dm.ADODS_spqdlb.reopen();
        reloadLines();
    });
}

// Serves both goods lists, since the fields read here exist under the same names in each. It does
// nothing without a line dialog or a current row.
void TspjhForm::addFrom(db::Dataset& source) {
    if (!m_line || !source.isOpen() || source.isEmpty()) return;
    const bool ready = ui::runHandler([&] {
        m_line->prepareAdd(source.text(QStringLiteral("商品编号")), source.text(QStringLiteral("商品名称")),
                           source.text(QStringLiteral("单位")), source.number(QStringLiteral("库存数")),
                           source.text(QStringLiteral("备注")), source.money(QStringLiteral("参考进价")));
    });
    // If the preparation failed, the dialog may hold a mix of old and new values, so it is not
    // shown.
    if (!ready) return;
    const int result = ui::showModal(*m_line);
    // Counted before the reload, so the number does not include rows that the reload brings in:
    // with three lines listed, keep is 3 and the list then moves to that position if a line was
    // accepted.
    const int keep = m_dm.ADODS_xzsp.recordCount();
    // The list is reloaded after a cancelled dialog too, but the position is moved just for an
    // accepted one.
    ui::runHandler([&] { reloadLines(); });
    if (result == QDialog::Accepted) m_dm.ADODS_xzsp.setRecNo(keep);
}

void TspjhForm::BitBtn2Click() {
    db::Dataset& lines = m_dm.ADODS_xzsp;
    if (!m_line || !lines.isOpen() || lines.isEmpty()) return;
    // The position is remembered because reopening the list does not promise to keep the current
    // row; it is put back after the reload.
    const int row = lines.recNo();
    // The values are copied out before the dialog runs, so the line stays usable whatever happens
    // to the dataset meanwhile.
    const goods::Line line{lines.text(QStringLiteral("商品编号")), lines.text(QStringLiteral("商品名称")),
                           lines.text(QStringLiteral("单位")),     lines.money(QStringLiteral("单价")),
                           lines.number(QStringLiteral("数量")),   lines.money(QStringLiteral("总金额"))};
    // The line is addressed by its stored number and not by its position in the grid.
    const int number = static_cast<int>(lines.integer(QStringLiteral("序号")));
    if (!ui::runHandler([&] { m_line->prepareChange(number, line); })) return;
    ui::showModal(*m_line);
    ui::runHandler([&] { reloadLines(); });
    lines.setRecNo(row);
}

void TspjhForm::BitBtn3Click() {
    db::Dataset& lines = m_dm.ADODS_xzsp;
    if (!lines.isOpen() || lines.isEmpty()) return;
    if (!ui::confirmDelete()) return;
    // The number is read before the deletion, while the current row is still there to read it
    // from.
    const int number = static_cast<int>(lines.integer(QStringLiteral("序号")));
    ui::runHandler([&] { goods::deleteLine(m_dm, number); });
    // A handler of its own, so the list is read anew even when the deletion failed and shows what
    // the table really holds.
    ui::runHandler([&] { reloadLines(); });
}

void TspjhForm::BitBtn4Click() {
    const bool ok = ui::runHandler(
        [&] { m_written = goods::confirmLines(m_dm, m_direction, core::session().operatorName, core::today()); });
    if (ok) {
        accept();
        return;
    }
    // Nothing was written: the lists show the stock and the lines as they stand.
    reloadAll();
}

void TspjhForm::BitBtn5Click() { reject(); }

// Cancelling and closing the window end here as well as confirming. The chosen lines are not
// deleted at this point; the next prepare does that.
void TspjhForm::done(int r) {
    m_dm.ADODS_spqd.clearFilter();
    m_dm.ADODS_spqdlb.clearFilter();
    m_dm.ADODS_spqd.close();
    m_dm.ADODS_spqdlb.close();
    m_dm.ADODS_xzsp.close();
    QDialog::done(r);
}
