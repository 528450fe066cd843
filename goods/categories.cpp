/*
 * Keeps the goods categories as a tree stored in one table, each row holding its parent's number,
 * with 0 for a root that has no row. Loading turns the rows into a flat vector linked by indexes,
 * which the searches and the click filter use. Adding, renaming and deleting work on the database
 * alone, so a loaded tree must be read again to show their effect. Each of them checks, writes and
 * logs in one transaction, and a refusal returns before the commit with a problem that
 * problemText() words.
 */
#include "goods/categories.h"

#include "db/connection.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "ops/actionlog.h"

namespace goods {
namespace {

const QString kRows = QStringLiteral("select [编号],[类别名称],[父结点] from [商品类别]");
const QString kInsert = QStringLiteral("insert into [商品类别] ([类别名称],[父结点]) values(:lbmc,:fjd)");
const QString kNewNumber = QStringLiteral("select max([编号]) from [商品类别]");
const QString kExists = QStringLiteral("select [编号] from [商品类别] where [编号]=:bh");
const QString kRename = QStringLiteral("update [商品类别] set [类别名称]=:lbmc where [编号]=:bh");
// Goods keep their category's name as text: the stock query filters on it.
const QString kRenameGoods = QStringLiteral("update [商品信息] set [商品类别]=:lbmc where [父结点]=:bh");
const QString kChild = QStringLiteral("select [编号] from [商品类别] where [父结点]=:bh");
// The column 父结点 has two meanings: in 商品类别 it is the parent category, in 商品信息 the category the
// goods belong to.
const QString kGoodsIn = QStringLiteral("select [商品名称] from [商品信息] where [父结点]=:fjd");
const QString kCategoryName = QStringLiteral("select [类别名称] from [商品类别] where [编号]=:bh");
const QString kDelete = QStringLiteral("delete from [商品类别] where [编号]=:bh");

// True when the query yields at least one row. Only the first is fetched and its value is not
// looked at.
bool any(db::DataModule& dm, const QString& sql, const QString& param, long long value) {
    db::Statement st(dm.mainADOC, sql);
    st.bind(param, value);
    return st.next();
}

} // namespace

// The first match in load order, the root included, ignoring case. Blank text is refused
// beforehand because every name contains the empty string, which would select the root.
int CategoryTree::find(const QString& text) const {
    const QString t = text.trimmed();
    if (t.isEmpty()) return -1;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name.contains(t, Qt::CaseInsensitive)) return static_cast<int>(i);
    return -1;
}

int CategoryTree::indexOf(long long id) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].id == id) return static_cast<int>(i);
    return -1;
}

CategoryTree loadCategoryTree(db::DataModule& dm) {
    CategoryTree tree;
    // The root takes index 0 and number 0, so rows whose parent number is 0 find it like any other
    // parent.
    tree.nodes.push_back({0, QString::fromUtf8(kRootCaption), -1, {}});
    db::Statement st(dm.mainADOC, kRows);
    while (st.next()) {
        const long long parentId = st.value(2).toLongLong();
        const int parent = tree.indexOf(parentId);
        if (parent < 0) continue;
        // Links are vector indexes, not database numbers, and stay valid when the vector grows. If
        // the first row is number 5 under 0, it gets index 1; a following row 9 under 5 then gets
        // index 2 with parent 1, and index 2 joins the children of node 1. A parent's index is
        // thus lower than its child's.
        tree.nodes.push_back({st.value(0).toLongLong(), st.value(1).toString(), parent, {}});
        tree.nodes[static_cast<size_t>(parent)].children.push_back(static_cast<int>(tree.nodes.size() - 1));
    }
    return tree;
}

// Gives a goods filter for the root (an empty one) and for a category without children (its own
// number). An index out of range or a category with children gives a default NodeFilter. The root
// is tested before the children, since it usually has some.
NodeFilter clickFilter(const CategoryTree& tree, int node) {
    if (node < 0 || node >= static_cast<int>(tree.nodes.size())) return {};
    if (node == 0) return {true, {}};
    if (tree.hasChildren(node)) return {};
    return {true, parentFilter(tree.nodes[static_cast<size_t>(node)].id)};
}

db::Filter parentFilter(long long id) { return db::Filter::equals(QStringLiteral("父结点"), id); }

// The deleting flag matters only for the root, whose refusal is worded differently for deleting
// and changing. None gives an empty text.
QString problemText(CategoryProblem p, bool deleting) {
    switch (p) {
    case CategoryProblem::EmptyName: return QStringLiteral("类别名称不能为空！");
    case CategoryProblem::RootFixed:
        return deleting ? QStringLiteral("“所有类别”是类别的根，不能删除！")
                        : QStringLiteral("“所有类别”是类别的根，不能修改！");
    case CategoryProblem::HasChildren: return QStringLiteral("该类别下有子类别，不能删除！");
    case CategoryProblem::HasGoods: return QStringLiteral("该类别下有货品信息，不能删除！");
    case CategoryProblem::Gone: return QStringLiteral("该类别已不存在！");
    case CategoryProblem::None: break;
    }
    return {};
}

// Returns the new category's number, or 0 with the reason in *problem. The pointer is written on
// every call and must not be null.
long long addCategory(db::DataModule& dm, const QString& name, long long parentId, CategoryProblem* problem) {
    const QString n = name.trimmed();
    *problem = CategoryProblem::None;
    if (n.isEmpty()) {
        *problem = CategoryProblem::EmptyName;
        return 0;
    }
    db::Transaction tx(dm.mainADOC);
    // Parent 0 is the root and has no row to look for, so only other parents are checked.
    if (parentId != 0 && !any(dm, kExists, QStringLiteral("bh"), parentId)) {
        *problem = CategoryProblem::Gone;
        return 0;
    }
    dm.run(kInsert, {{QStringLiteral("lbmc"), n}, {QStringLiteral("fjd"), parentId}});
    const long long id = db::scalar(dm.mainADOC, kNewNumber).toLongLong();
    ops::logAction(dm, {QStringLiteral("商品基本信息"), {}, QStringLiteral("增加商品类别 ") + n, {}, {}, {}, {}});
    tx.commit();
    return id;
}

CategoryProblem renameCategory(db::DataModule& dm, long long id, const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty()) return CategoryProblem::EmptyName;
    if (id == 0) return CategoryProblem::RootFixed;
    db::Transaction tx(dm.mainADOC);
    const QVariantMap params{{QStringLiteral("lbmc"), n}, {QStringLiteral("bh"), id}};
    // Read before the update, or the log entry would show the new name on both sides.
    const QString old = db::scalar(dm.mainADOC, kCategoryName, {{QStringLiteral("bh"), id}}).toString();
    // No row changed means the number no longer exists; the goods are then left alone.
    if (dm.run(kRename, params) == 0) return CategoryProblem::Gone;
    // The same parameters fit both updates: bh is matched against the category's own number first,
    // then against the goods' 父结点. Goods in subcategories keep their text.
    dm.run(kRenameGoods, params);
    ops::logAction(dm, {QStringLiteral("商品基本信息"), {}, ops::changed(QStringLiteral("商品类别"), old, n), {}, {}, {}, {}});
    tx.commit();
    return CategoryProblem::None;
}

// Deletes only an empty category; nothing below it is removed along with it. Subcategories are
// checked before goods, so a category with both reports HasChildren.
CategoryProblem deleteCategory(db::DataModule& dm, long long id) {
    if (id == 0) return CategoryProblem::RootFixed;
    db::Transaction tx(dm.mainADOC);
    if (any(dm, kChild, QStringLiteral("bh"), id)) return CategoryProblem::HasChildren;
    if (any(dm, kGoodsIn, QStringLiteral("fjd"), id)) return CategoryProblem::HasGoods;
    // The name is needed for the log and cannot be read once the row is deleted.
    const QString old = db::scalar(dm.mainADOC, kCategoryName, {{QStringLiteral("bh"), id}}).toString();
    if (dm.run(kDelete, {{QStringLiteral("bh"), id}}) == 0) return CategoryProblem::Gone;
    ops::logAction(dm, {QStringLiteral("商品基本信息"), {}, QStringLiteral("删除商品类别 ") + old, {}, {}, {}, {}});
    tx.commit();
    return CategoryProblem::None;
}

} // namespace goods
