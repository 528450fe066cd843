#pragma once
// 商品基本信息: the category tree beside the goods list; categories added, renamed and
// deleted through the category editor, goods through the goods entry dialog; the list
// printed ("商品信息列表") and exported as it is filtered.
#include "goods/categories.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TeditlbForm;
class TspxxlrForm;

namespace db {
class DataModule;
class Dataset;
}
namespace ui {
class DBGrid;
}

class TspxxForm : public QDialog {
public:
    explicit TspxxForm(db::DataModule& dm);
    void setDialogs(TeditlbForm* categoryEditor, TspxxlrForm* entry);

    // The command "商品基本信息" after its gate: the list opened, the tree built, the boxes
    // cleared, no category selected.
    void prepare();
    void layoutGrid();
    // The tree read again from the database; `selectId` (a category number) selected, or
    // no node when none is given.
    void buildTree(long long selectId = -1);

    void Edit1KeyPress();                          // Enter: find a category by name
    void TreeView1MouseDown(QTreeWidgetItem* item); // select a node and filter the goods
    void BitBtn1Click();                           // 查询
    void BitBtn2Click();                           // 添加类别
    void BitBtn3Click();                           // 修改类别
    void BitBtn4Click();                           // 删除类别
    void SpeedButton1Click();                      // 增加
    void SpeedButton2Click();                      // 修改 (also a double click on the grid)
    void SpeedButton3Click();                      // 删除
    void SpeedButton4Click();                      // 打印
    void SpeedButton5Click();                      // 退出
    void SpeedButton6Click();                      // 导出
    void done(int r) override;                     // closing drops the filter and the list

    // The node the category buttons act on: the tree's current item, however it became
    // current (a click, the arrow keys, a find by name); -1 when none.
    int selectedNode() const;
    const goods::CategoryTree& tree() const { return m_tree; }
    QTreeWidgetItem* itemOf(int node) const;

    QLineEdit* Edit1; // 类别名称
    QTreeWidget* TreeView1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QLineEdit* Edit2; // 商品编号或名称
    QPushButton* BitBtn1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton6;
    QToolButton* SpeedButton5;
    ui::DBGrid* DBGrid1;

private:
    void selectNode(int node);
    void reloadList();
    void runEntry();

    db::DataModule& m_dm;
    TeditlbForm* m_editor = nullptr;
    TspxxlrForm* m_entry = nullptr;
    goods::CategoryTree m_tree;
    std::vector<QTreeWidgetItem*> m_items; // by node index
};

namespace goods {

// The tree of categories in a tree widget, root expanded one level; items carry their
// node index (Qt::UserRole). Returns the items by node index.
std::vector<QTreeWidgetItem*> fillTree(QTreeWidget* view, const CategoryTree& tree);
// The node index an item carries; -1 for none.
int nodeOf(const QTreeWidgetItem* item);

// "导出": the grid's visible rows and columns, under its titles, to a chosen .xlsx or .csv.
void exportGrid(const ui::DBGrid& grid, const db::Dataset& ds, const QString& suggestedName);

} // namespace goods
