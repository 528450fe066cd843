#pragma once
// 商品类别: the category name editor, adding a category under a parent or renaming one.
// It writes the category and reports the number saved; the caller shows the tree anew.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace db {
class DataModule;
}

class TeditlbForm : public QDialog {
public:
    explicit TeditlbForm(db::DataModule& dm);

    void prepareAdd(long long parentId);
    void prepareRename(long long id, const QString& name);
    bool adding() const { return m_adding; }
    // The category added or renamed by the last "确定".
    long long savedId() const { return m_saved; }

    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    db::DataModule& m_dm;
    bool m_adding = true;
    long long m_id = 0; // the parent (adding) or the category (renaming)
    long long m_saved = -1;
};
