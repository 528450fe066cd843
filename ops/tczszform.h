#pragma once
// 操作人员权限设置: the operators (the super user never listed) and each one's rights.
#include <QDialog>

class QPushButton;
class TgzrysingleForm;

namespace db {
class DataModule;
}
namespace ui {
class DBGrid;
}

class TczszForm : public QDialog {
public:
    explicit TczszForm(db::DataModule& dm);

    // The operator entry window is created after this one (start-up order) and handed in.
    void setEntryForm(TgzrysingleForm* entry);

    // Opening after the gate: the operator list, and the first operator's rights.
    void prepare();
    void DBGrid1CellClick();                                  // an operator clicked
    void DBGrid2CellClick(int row, const QString& column);    // a right clicked
    void BitBtn1Click(); // 增加
    void BitBtn2Click(); // 删除
    void done(int r) override; // closing stores the pending ticks

    ui::DBGrid* DBGrid1;
    ui::DBGrid* DBGrid2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void loadPermissions();
    void writePending();
    // 增加's write, the entry window's 确定; false when the engine refused it (shown).
    bool addOperator(const QString& name, const QString& password);
    // After a failed write: both lists as the database holds them.
    void showStored();

    db::DataModule& m_dm;
    TgzrysingleForm* m_entry = nullptr;
};
