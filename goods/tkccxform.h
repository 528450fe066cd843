#pragma once
// 当前库存查询: every goods item that counts in stock, filtered by category and name,
// with one item's movements ("库存详细情况"), printed ("库存查询报表") and exported.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
class TkcxxqkForm;

namespace db {
class DataModule;
}
namespace ui {
class DBGrid;
}

class TkccxForm : public QDialog {
public:
    explicit TkccxForm(db::DataModule& dm);
    void setDetailForm(TkcxxqkForm* detail) { m_detail = detail; }

    void prepare();
    void layoutGrid();

    void BitBtn1Click();      // 查询
    void SpeedButton1Click(); // 查看明细
    void SpeedButton2Click(); // 导出
    void SpeedButton3Click(); // 打印
    void SpeedButton4Click(); // 退出
    void done(int r) override;

    QLineEdit* Edit1; // 商品类别
    QLineEdit* Edit2; // 商品名称
    QPushButton* BitBtn1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton4;
    ui::DBGrid* DBGrid1;

private:
    db::DataModule& m_dm;
    TkcxxqkForm* m_detail = nullptr;
};
