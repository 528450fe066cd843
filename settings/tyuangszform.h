#pragma once
// 员工信息: the staff list, narrowed by position, name and whether those who left are
// shown; add, edit, delete, print ("员工信息列表") and export.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TyglrForm;

namespace db {
class DataModule;
}
namespace ui {
class DBGrid;
}

class TyuangszForm : public QDialog {
public:
    explicit TyuangszForm(db::DataModule& dm);
    void setEntryForm(TyglrForm* entry) { m_entry = entry; }

    // The command "员工设置" after its gate: those who left hidden, every position, no name.
    void prepare();
    void layoutGrid();

    void CheckBox1Click();    // 显示离职员工
    void BitBtn1Click();      // 查询
    void SpeedButton1Click(); // 添加
    void SpeedButton2Click(); // 修改 (also a double click on a row)
    void SpeedButton3Click(); // 删除
    void SpeedButton4Click(); // 全部
    void SpeedButton5Click(); // 打印
    void SpeedButton6Click(); // 退出
    void SpeedButton7Click(); // 导出

    QComboBox* ComboBox1; // 职务分类
    QLineEdit* Edit1;     // 员工名称
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1;
    ui::DBGrid* DBGrid1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QToolButton* SpeedButton7;

    void done(int r) override; // closing drops the filter and closes the list

private:
    void runEntry();
    db::DataModule& m_dm;
    TyglrForm* m_entry = nullptr;
};
