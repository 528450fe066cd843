#pragma once
// 商品采购查询 (and, as TxfcxForm, 商品销售查询): the movements of a range of days with a
// text filter, and the per-item summary of exactly the rows listed; both tabs printed
// and exported.
#include "goods/stockqueries.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace db {
class DataModule;
}
namespace ui {
class DateEdit;
class DBGrid;
}

class TjhcxForm : public QDialog {
public:
    explicit TjhcxForm(db::DataModule& dm) : TjhcxForm(dm, goods::Journal::Purchases) {}
    goods::Journal journal() const { return m_journal; }

    // Both dates today, the text cleared, today's rows listed, the summary empty.
    void prepare();
    void layoutGrids();

    void BitBtn1Click();      // 查询
    void SpeedButton1Click(); // 打印 the tab shown
    void SpeedButton2Click(); // 导出 the tab shown
    void SpeedButton3Click(); // 退出
    void done(int r) override;

    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QTabWidget* PageControl1;
    ui::DBGrid* DBGrid1; // detail
    ui::DBGrid* DBGrid2; // summary

protected:
    TjhcxForm(db::DataModule& dm, goods::Journal j);

private:
    db::DataModule& m_dm;
    goods::Journal m_journal;
    // The period the lists were queried for, as the printouts name it.
    QString m_from, m_to;
};
