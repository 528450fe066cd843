#pragma once
// Goods categories (商品类别): a tree of any depth under the root "所有类别" (number 0).
// The tree is read once per showing, each row attached under the first node met in tree
// order whose number is its parent; a row whose parent is not in the tree is left out.
#include "db/filter.h"

#include <QString>
#include <vector>

namespace db {
class DataModule;
}

namespace goods {

inline constexpr const char* kRootCaption = "所有类别";

struct CategoryNode {
    long long id = 0;       // 编号; 0 for the root
    QString name;           // the caption
    int parent = -1;        // index of the parent node; -1 for the root
    std::vector<int> children; // indexes, in the order they were attached
};

// Nodes in tree order: the root first, every node after its parent.
struct CategoryTree {
    std::vector<CategoryNode> nodes;

    bool hasChildren(int node) const { return !nodes[static_cast<size_t>(node)].children.empty(); }
    // The first node in tree order whose caption contains `text`; -1 when none or when the
    // trimmed text is empty.
    int find(const QString& text) const;
    int indexOf(long long id) const; // -1 when the tree has no node with that number
};

CategoryTree loadCategoryTree(db::DataModule& dm);

// The goods a click on a node shows: every item for the root, the node's own items for a
// category without sub-categories. `changes` is false when the list stays as it was (a
// category with sub-categories).
struct NodeFilter {
    bool changes = false;
    db::Filter filter;
};
NodeFilter clickFilter(const CategoryTree& tree, int node);
// A find by name filters to the node's own number, whatever it holds beneath it.
db::Filter parentFilter(long long id);

enum class CategoryProblem { None, EmptyName, RootFixed, HasChildren, HasGoods, Gone };
QString problemText(CategoryProblem p, bool deleting = false);

// Adds a category under `parentId` in one transaction; returns its number (0 on refusal,
// `problem` says why).
long long addCategory(db::DataModule& dm, const QString& name, long long parentId, CategoryProblem* problem);
// Renames the category and the category name the goods rows of it carry, in one transaction.
CategoryProblem renameCategory(db::DataModule& dm, long long id, const QString& name);
// Deletes a category with neither sub-categories nor goods (checked inside the transaction).
CategoryProblem deleteCategory(db::DataModule& dm, long long id);

} // namespace goods
