#pragma once
// 商品进货 (and, as TspthForm, 采购退货): goods found in a list or in the category tree,
// one line each collected in 选择商品 through the line dialog, and "确定" writing every
// line's movement and stock at once.
#include "goods/categories.h"
#include "goods/purchasing.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TjhsplrForm;

namespace db {
class DataModule;
class Dataset;
}
namespace ui {
class DBGrid;
}

class TspjhForm : public QDialog {
public:
    explicit TspjhForm(db::DataModule& dm) : TspjhForm(dm, goods::Direction::Purchase) {}
    void setLineForm(TjhsplrForm* line) { m_line = line; }
    goods::Direction direction() const { return m_direction; }

    // The command after its gate: both goods lists opened, the tree built, 选择商品 emptied.
    void prepare();
    void layoutGrids();

    void Edit1Change();                              // filter the first tab
    void TreeView1MouseDown(QTreeWidgetItem* item);  // filter the tree tab's grid
    void BitBtn1Click();                             // 加入所选商品 (also a double click on a goods grid)
    void BitBtn2Click();                             // 修改 (also a double click on the lines)
    void BitBtn3Click();                             // 删除
    void BitBtn4Click();                             // 确定
    void BitBtn5Click();                             // 取消
    void done(int r) override;                       // closing closes the three lists

    // The lines written by the last "确定".
    int written() const { return m_written; }

    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QTabWidget* PageControl1;
    ui::DBGrid* DBGrid1;  // 商品清单
    QTreeWidget* TreeView1;
    ui::DBGrid* DBGrid2;  // 商品列表
    ui::DBGrid* DBGrid3;  // 所选商品
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QPushButton* BitBtn5;

protected:
    TspjhForm(db::DataModule& dm, goods::Direction d);

private:
    void addFrom(db::Dataset& source);
    void reloadLines();
    void reloadAll();

    db::DataModule& m_dm;
    goods::Direction m_direction;
    TjhsplrForm* m_line = nullptr;
    goods::CategoryTree m_tree;
    int m_written = 0;
};
