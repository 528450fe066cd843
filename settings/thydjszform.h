#pragma once
// 会员卡类型: the list of card types with add, edit and delete.
#include <QDialog>

class QToolButton;
class TklxszForm;

namespace db {
class DataModule;
}
namespace ui {
class DBGrid;
}

class ThydjszForm : public QDialog {
public:
    explicit ThydjszForm(db::DataModule& dm);
    void setEntryForm(TklxszForm* entry) { m_entry = entry; }

    // The command "会员类型设置" after its gate: the list opened and laid out.
    void prepare();
    void layoutGrid();

    void SpeedButton1Click(); // 增加类型
    void SpeedButton2Click(); // 修改类型 (also a double click on the grid)
    void SpeedButton3Click(); // 删除类型
    void SpeedButton4Click(); // 退出

    ui::DBGrid* DBGrid1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;

    void done(int r) override; // closing by any way closes the list

private:
    void runEntry();

    db::DataModule& m_dm;
    TklxszForm* m_entry = nullptr;
};
