#pragma once
// 数据压缩: the database file rewritten compact.
#include <QDialog>

class QPushButton;
class QTextEdit;
class TysgcForm;

namespace db {
class DataModule;
}

class TsjysForm : public QDialog {
public:
    explicit TsjysForm(db::DataModule& dm);

    void setProgressForm(TysgcForm* progress) { m_progress = progress; }
    void prepare();
    void BitBtn1Click(); // 开始压缩; the window closes Accepted after a compaction

    // True when the connection was closed and opened again during this showing.
    bool reopened() const { return m_reopened; }

    QTextEdit* Memo1;
    QPushButton* BitBtn1;

private:
    db::DataModule& m_dm;
    TysgcForm* m_progress = nullptr;
    bool m_reopened = false;
};
