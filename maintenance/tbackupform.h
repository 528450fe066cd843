#pragma once
// 数据备份: a copy of the database as qmx.clb in a chosen folder.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TselctdirectoryForm;

namespace db {
class DataModule;
}

class TbackupForm : public QDialog {
public:
    explicit TbackupForm(db::DataModule& dm);

    void setFolderPicker(TselctdirectoryForm* picker) { m_picker = picker; }

    // Opening: the folder box holds the backup folder beside the program.
    void prepare();
    void BitBtn2Click(); // 选择路径
    void BitBtn1Click(); // 备份
    void BitBtn3Click(); // 取消

    QLabel* Label1; // heading
    QLineEdit* Edit1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn3;

private:
    db::DataModule& m_dm;
    TselctdirectoryForm* m_picker = nullptr;
};
