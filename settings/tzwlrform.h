#pragma once
// 职务: the list of position names, typed in place; "确定" hands the current position
// to the staff entry window.
#include <QDialog>

class QPushButton;

namespace db {
class DataModule;
}
namespace ui {
class DBGrid;
}

class TzwlrForm : public QDialog {
public:
    explicit TzwlrForm(db::DataModule& dm);

    // The position list opened and laid out; nothing chosen yet.
    void prepare();
    void layoutGrid();
    // The 职务名称 handed over by the last "确定".
    const QString& chosen() const { return m_chosen; }

    void BitBtn1Click(); // 增加: a new row to type the name in
    void BitBtn2Click(); // 删除
    void BitBtn3Click(); // 确定 (also a double click)
    void BitBtn4Click(); // 退出

    ui::DBGrid* DBGrid1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;

    void done(int r) override; // closing drops rows left blank and closes the list

private:
    void reopenAt(long long id);
    db::DataModule& m_dm;
    QString m_chosen;
};
