#pragma once
// 事件提醒: the query of every member's reminders by kind with its printout, and the
// members with their reminders to add, change and delete.
#include "db/filter.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TzjtxForm;

namespace db {
class DataModule;
}
namespace ui {
class DateEdit;
class DBGrid;
}

class TsjtxForm : public QDialog {
public:
    explicit TsjtxForm(db::DataModule& dm);
    void setEntryForm(TzjtxForm* entry) { m_entry = entry; }
    // 高级查询: the member list's advanced query; it answers the filter chosen (nullopt:
    // cancelled), which this window puts on the members it lists. Without one the button
    // stays disabled.
    using AdvancedQuery = std::function<std::optional<db::Filter>()>;
    void setAdvancedQuery(AdvancedQuery ask);

    // The command "事件提醒" after its gate: tree, lists and query page as on opening.
    void prepare();

    // 提醒查询
    void ComboBox1Change();
    void BitBtn5Click(); // 查询
    void BitBtn6Click(); // 打印
    void BitBtn7Click(); // 退出
    // 提醒设置
    void TreeView1Click(QTreeWidgetItem* node);
    void BitBtn1Click(); // 查询
    void DBGrid1Click(); // the member's reminders
    void BitBtn2Click(); // 添加提醒
    void BitBtn3Click(); // 修改提醒 (also a double click on DBGrid2)
    void BitBtn4Click(); // 删除提醒
    void SpeedButton1Click(); // 高级查询
    void SpeedButton3Click(); // 退出

    QTabWidget* PageControl1;
    QComboBox* ComboBox1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    ui::DateEdit* DateEdit3;
    ui::DateEdit* DateEdit4;
    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QComboBox* ComboBox4;
    QComboBox* ComboBox5;
    QComboBox* ComboBox6;
    QComboBox* ComboBox7;
    QPushButton* BitBtn5;
    QPushButton* BitBtn6;
    QPushButton* BitBtn7;
    ui::DBGrid* DBGrid3;

    QTreeWidget* TreeView1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    ui::DBGrid* DBGrid1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    ui::DBGrid* DBGrid2;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton3;

    void done(int r) override; // however it closes: filters off, lists closed

private:
    void buildQueryPage(QWidget* page);
    void buildSettingsPage(QWidget* page);
    void layoutMembers();
    void layoutReminders();
    void layoutResults();
    void reopenReminders();
    void runEntry();

    db::DataModule& m_dm;
    TzjtxForm* m_entry = nullptr;
    AdvancedQuery m_advanced;
    QWidget* m_ranges[8] = {};
    QString m_queried; // the kind the result list was queried for, as the printout names it
};
