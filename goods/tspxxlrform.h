#pragma once
// 商品信息录入: adds a goods item (with its opening stock) or edits one; the category is
// chosen from a category tree inside the dialog.
#include "goods/categories.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace db {
class DataModule;
}
namespace ui {
class CurrencyEdit;
}

class TspxxlrForm : public QDialog {
public:
    explicit TspxxlrForm(db::DataModule& dm);

    // "增加": empty boxes, stock and points "0" and disabled, prices 0, boxes unticked.
    void prepareAdd();
    // "修改": the row `id` read again; the code and the stock locked. Throws core::Error
    // when the row is gone.
    bool prepareEdit(long long id);
    bool adding() const { return m_adding; }
    long long parentId() const { return m_parentId; }

    void SpeedButton1Click();                    // the category chooser
    void BitBtn3Click();                         // 确认, in the chooser (also a double click)
    void CheckBox2Click();                       // 此商品项目参与库存计算
    void CheckBox1Click();                       // 该商品可用积分兑换
    void BitBtn1Click();                         // 确定
    void BitBtn2Click();                         // 取消

    QLineEdit* Edit1; // 商品类别 (read-only)
    QToolButton* SpeedButton1;
    QLineEdit* Edit2; // 商品编号
    QLineEdit* Edit3; // 商品名称
    QComboBox* ComboBox1; // 单位
    ui::CurrencyEdit* CurrencyEdit1; // 进货单价
    ui::CurrencyEdit* CurrencyEdit2; // 销售单价
    QLineEdit* Edit4; // 库存数量
    QLineEdit* Edit5; // 兑换积分
    QLineEdit* Edit6; // 备注信息
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QWidget* Panel1; // the category chooser
    QTreeWidget* TreeView1;
    QPushButton* BitBtn3;

private:
    db::DataModule& m_dm;
    bool m_adding = true;
    long long m_id = 0;
    long long m_parentId = 0;
    goods::CategoryTree m_tree;
};
