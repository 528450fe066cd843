/*
 * Takes the entry of one goods record, new or existing, and saves it once its checks pass. The
 * caller runs prepareAdd or prepareEdit before showing the dialog; they set the mode, the record
 * number and the category number that the save later uses. The category is not typed but picked
 * from a tree in a side panel, which sets its number and its displayed name together. 确定 gathers
 * the boxes into one entry, checks it, saves it and accepts, or shows the problem and stays open.
 */
#include "goods/tspxxlrform.h"

#include "core/clock.h"
#include "core/errors.h"
#include "core/session.h"
#include "goods/goodsitems.h"
#include "goods/tspxxform.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TspxxlrForm::TspxxlrForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TspxxlrForm"));
    setWindowTitle(QStringLiteral("商品信息录入"));
    auto* outer = new QHBoxLayout(this);
    auto* form = new QVBoxLayout;
    auto* g = new QGridLayout;
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    // Read-only so that the shown name cannot drift from m_parentId; BitBtn3Click sets both.
    Edit1->setReadOnly(true);
    Edit1->setToolTip(QStringLiteral("请点击后面按钮进行类别选择"));
    SpeedButton1 = ui::make<QToolButton>(this, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("…"));
    SpeedButton1->setToolTip(QStringLiteral("选择商品类别"));
    auto* category = new QHBoxLayout;
    category->setSpacing(2);
    category->addWidget(Edit1, 1);
    category->addWidget(SpeedButton1);
    auto* categoryLabel = new QLabel(QStringLiteral("商品类别："), this);
    categoryLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(categoryLabel, 0, 0);
    g->addLayout(category, 0, 1);
    Edit2 = ui::make<QLineEdit>(this, "Edit2");
    Edit3 = ui::make<QLineEdit>(this, "Edit3");
    ComboBox1 = ui::make<QComboBox>(this, "ComboBox1");
    // Editable, so the six units are suggestions and another unit can be typed.
    ComboBox1->setEditable(true);
    ComboBox1->addItems({QStringLiteral("个"), QStringLiteral("张"), QStringLiteral("盒"), QStringLiteral("瓶"),
                         QStringLiteral("袋"), QStringLiteral("箱")});
    CurrencyEdit1 = ui::make<ui::CurrencyEdit>(this, "CurrencyEdit1");
    CurrencyEdit2 = ui::make<ui::CurrencyEdit>(this, "CurrencyEdit2");
    Edit4 = ui::make<QLineEdit>(this, "Edit4");
    ui::acceptNumber(Edit4, 6, 3);
    Edit5 = ui::make<QLineEdit>(this, "Edit5");
    ui::acceptNumber(Edit5, 9);
    Edit6 = ui::make<QLineEdit>(this, "Edit6");
    ui::addField(g, 1, 0, QStringLiteral("商品编号："), Edit2);
    ui::addField(g, 2, 0, QStringLiteral("商品名称："), Edit3);
    ui::addField(g, 3, 0, QStringLiteral("单    位："), ComboBox1);
    ui::addField(g, 4, 0, QStringLiteral("进货单价："), CurrencyEdit1);
    ui::addField(g, 5, 0, QStringLiteral("销售单价："), CurrencyEdit2);
    ui::addField(g, 6, 0, QStringLiteral("库存数量："), Edit4);
    ui::addField(g, 7, 0, QStringLiteral("兑换积分："), Edit5);
    ui::addField(g, 8, 0, QStringLiteral("备注信息："), Edit6);
    CheckBox2 = ui::make<QCheckBox>(this, "CheckBox2");
    CheckBox2->setText(QStringLiteral("此商品项目参与库存计算"));
    CheckBox1 = ui::make<QCheckBox>(this, "CheckBox1");
    CheckBox1->setText(QStringLiteral("该商品可用积分兑换"));
    g->addWidget(CheckBox2, 9, 1);
    g->addWidget(CheckBox1, 10, 1);
    form->addLayout(g);
    form->addStretch(1);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    form->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    outer->addLayout(form, 1);

    Panel1 = ui::make<QWidget>(this, "Panel1");
    auto* p = new QVBoxLayout(Panel1);
    p->setContentsMargins(0, 0, 0, 0);
    p->addWidget(new QLabel(QStringLiteral("请选择商品类别："), Panel1));
    TreeView1 = ui::make<QTreeWidget>(Panel1, "TreeView1");
    TreeView1->setHeaderHidden(true);
    p->addWidget(TreeView1, 1);
    BitBtn3 = ui::button(Panel1, "BitBtn3", QStringLiteral("确认"));
    p->addLayout(ui::buttonRow({BitBtn3}));
    Panel1->setFixedWidth(200);
    outer->addWidget(Panel1);
    // The panel starts hidden and is filled only when it is opened.
    Panel1->hide();
    setTabOrder(Edit1, SpeedButton1);
    setTabOrder(SpeedButton1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, ComboBox1);
    setTabOrder(ComboBox1, CurrencyEdit1);
    setTabOrder(CurrencyEdit1, CurrencyEdit2);
    setTabOrder(CurrencyEdit2, Edit4);
    setTabOrder(Edit4, Edit5);
    setTabOrder(Edit5, Edit6);
    setTabOrder(Edit6, CheckBox2);
    setTabOrder(CheckBox2, CheckBox1);
    resize(360, 380);

    ui::enterMovesFocus(this);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { BitBtn3Click(); });
    // clicked is sent for the user's clicks but not for setChecked, so loading a record does not
    // run these handlers. prepareAdd and prepareEdit therefore set the enabled state of Edit4 and
    // Edit5 themselves.
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// The dialog object is reused, so values and enabled states left by the previous record are all
// reset here. No category is carried over: m_parentId is 0 and its box is empty until one is
// picked.
void TspxxlrForm::prepareAdd() {
    m_adding = true;
    m_id = 0;
    m_parentId = 0;
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit6}) e->clear();
    ComboBox1->setCurrentIndex(-1);
    // Clearing the index is not relied on alone: in an editable box the text is what currentText()
    // returns at saving.
    ComboBox1->setEditText(QString());
    Edit4->setText(QStringLiteral("0"));
    Edit5->setText(QStringLiteral("0"));
    // Both boxes start at 0 and locked, matching the two unchecked boxes; ticking one of those
    // opens its number.
    Edit4->setEnabled(false);
    Edit5->setEnabled(false);
    CurrencyEdit1->setMoney(core::Money());
    CurrencyEdit2->setMoney(core::Money());
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    Edit2->setEnabled(true);
    Panel1->hide();
    Edit2->setFocus();
}

// Returns true or throws, never false. The caller must run it inside a handler and show the dialog
// only after true.
bool TspxxlrForm::prepareEdit(long long id) {
    goods::GoodsEntry e;
    // The record is read before any member or box changes, so a failure leaves the dialog's
    // earlier state whole.
    if (!goods::readGoods(m_dm, id, &e)) throw core::Error(QStringLiteral("该商品已不存在！"));
    m_adding = false;
    m_id = id;
    m_parentId = e.parentId;
    Edit1->setText(e.category);
    Edit2->setText(e.code);
    Edit3->setText(e.name);
    Edit4->setText(e.stock);
    Edit5->setText(e.points);
    Edit6->setText(e.remark);
    // The stored unit is set as text, so one outside the suggestion list is shown and saved
    // unchanged.
    ComboBox1->setEditText(e.unit);
    CurrencyEdit1->setMoney(e.cost);
    CurrencyEdit2->setMoney(e.price);
    CheckBox2->setChecked(e.stocked);
    CheckBox1->setChecked(e.exchangeable);
    Edit5->setEnabled(e.exchangeable);
    // Stock and code are fixed for existing goods: Edit4 stays locked whatever the stock flag
    // says, and the code can be entered only when adding.
    Edit4->setEnabled(false);
    Edit2->setEnabled(false);
    Panel1->hide();
    Edit3->setFocus();
    return true;
}

void TspxxlrForm::SpeedButton1Click() {
    // isHidden() tells whether the panel itself was hidden, independent of the dialog's own
    // visibility. If it is already open, the tree and its selection are kept.
    if (!Panel1->isHidden()) return;
    ui::runHandler([&] {
        // The tree is read at every opening, so new categories appear. It is loaded and filled
        // before the panel shows; if loading throws, the panel stays hidden. The items' indexes
        // refer to this m_tree, so the two must be replaced together.
        m_tree = goods::loadCategoryTree(m_dm);
        goods::fillTree(TreeView1, m_tree);
        Panel1->show();
        TreeView1->setFocus();
    });
}

void TspxxlrForm::BitBtn3Click() {
    const int node = goods::nodeOf(TreeView1->currentItem());
    // Goods go only into a category without children; confirming or double-clicking a parent
    // leaves the panel open and the earlier choice in place.
    if (node < 0 || m_tree.hasChildren(node)) return;
    const goods::CategoryNode& n = m_tree.nodes[static_cast<size_t>(node)];
    m_parentId = n.id;
    Edit1->setText(n.name);
    Panel1->hide();
    // When editing, the code box is locked and cannot take the focus, so the name box gets it.
    Edit2->isEnabled() ? Edit2->setFocus() : Edit3->setFocus();
}

void TspxxlrForm::CheckBox2Click() {
    // When editing, the tick changes only the flag that is saved; the quantity shown stays as
    // loaded and locked.
    if (!m_adding) return;
    if (CheckBox2->isChecked()) {
        Edit4->setEnabled(true);
    } else {
        // Unticking discards the typed quantity, so 12 entered and then unticked is saved as 0.
        Edit4->setText(QStringLiteral("0"));
        Edit4->setEnabled(false);
    }
}

// Unlike the stock box, this works in both modes: points may be changed on existing goods, and
// unticking sets them back to 0.
void TspxxlrForm::CheckBox1Click() {
    if (CheckBox1->isChecked()) {
        Edit5->setEnabled(true);
    } else {
        Edit5->setText(QStringLiteral("0"));
        Edit5->setEnabled(false);
    }
}

// The entry is filled from the boxes, except for the category number, which comes from m_parentId.
void TspxxlrForm::BitBtn1Click() {
    goods::GoodsEntry e;
    e.parentId = m_parentId;
    e.category = Edit1->text();
    e.code = Edit2->text();
    e.name = Edit3->text();
    e.unit = ComboBox1->currentText();
    e.stocked = CheckBox2->isChecked();
    e.cost = CurrencyEdit1->money();
    e.price = CurrencyEdit2->money();
    e.stock = Edit4->text();
    e.exchangeable = CheckBox1->isChecked();
    e.points = Edit5->text();
    e.remark = Edit6->text();
    ui::runHandler([&] {
        // m_adding tells the check which mode applies. The number boxes are tested only after it
        // passes, so a missing name is reported before a bad number.
        const goods::GoodsProblem p = goods::checkGoods(m_dm, e, m_adding);
        if (p == goods::GoodsProblem::None) {
            goods::stockValue(e); // a box that holds no number stops here
            goods::pointsValue(e);
        }
        // A failed check skips the save and is passed on as the result; saveGoods can also return
        // a problem of its own. Both then go through the same message and focus code. With
        // EmptyCategory from the check, nothing is written and the category button gets the focus.
        const goods::GoodsProblem saved =
            p != goods::GoodsProblem::None
                ? p
                : goods::saveGoods(m_dm, e, m_adding, m_id, core::session().operatorName, core::today());
        if (saved != goods::GoodsProblem::None) {
            ui::error(goods::problemText(saved));
            QWidget* field = Edit2;
            // The button takes the focus because the category box is read-only and the choice
            // starts there.
            if (saved == goods::GoodsProblem::EmptyCategory) field = SpeedButton1;
            if (saved == goods::GoodsProblem::EmptyName || saved == goods::GoodsProblem::ReservedName) field = Edit3;
            field->setFocus();
            return;
        }
        // Reached only when the save reports no problem; otherwise the dialog stays open with the
        // entered values.
        accept();
    });
}

void TspxxlrForm::BitBtn2Click() { reject(); }
