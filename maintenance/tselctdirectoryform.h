#pragma once
// 硬盘备份路径选择: a folder tree of the file system; 确定 gives the chosen folder.
#include <QDialog>

class QFileSystemModel;
class QGroupBox;
class QPushButton;
class QTreeView;

class TselctdirectoryForm : public QDialog {
public:
    TselctdirectoryForm();

    // Opening: the tree shows `folder` selected (when it exists, else the desktop).
    void prepare(const QString& folder);
    // Selects a folder in the tree as a click would.
    void selectFolder(const QString& folder);
    // The folder chosen with 确定 (full path, native separators).
    QString chosenFolder() const { return m_chosen; }

    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

    QGroupBox* GroupBox1;
    QTreeView* TreeView1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    QFileSystemModel* m_model;
    QString m_chosen;
    bool m_rooted = false;
};
