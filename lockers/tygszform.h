#pragma once
// 衣柜设置: the locker catalogue with batch add, edit and delete.
#include <QDialog>

class QToolButton;
class TzjygForm;

namespace db {
class DataModule;
}
namespace ui {
class DBGrid;
}

class TygszForm : public QDialog {
public:
    explicit TygszForm(db::DataModule& dm);
    void setEntryForm(TzjygForm* entry) { m_entry = entry; }

    // The command "衣柜设置" after its gate: the catalogue opened and laid out.
    void prepare();
    void layoutGrid();

    void SpeedButton1Click(); // 增加衣柜
    void SpeedButton2Click(); // 修改衣柜 (also a double click on the grid)
    void SpeedButton3Click(); // 删除衣柜
    void SpeedButton4Click(); // 退出

    ui::DBGrid* DBGrid1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;

    void done(int r) override; // closing by any way closes the catalogue

private:
    void runEntry();
    void reload();

    db::DataModule& m_dm;
    TzjygForm* m_entry = nullptr;
};
