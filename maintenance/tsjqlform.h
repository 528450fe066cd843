#pragma once
// 数据清理: the journals emptied to start a fresh period.
#include <QDialog>

class QPushButton;
class QTextEdit;
class TysgcForm;

namespace db {
class DataModule;
}

class TsjqlForm : public QDialog {
public:
    explicit TsjqlForm(db::DataModule& dm);

    void setProgressForm(TysgcForm* progress) { m_progress = progress; }
    void prepare();
    void BitBtn1Click(); // 开始清理; the window closes Accepted after a cleanup

    QTextEdit* Memo1;
    QPushButton* BitBtn1;

private:
    db::DataModule& m_dm;
    TysgcForm* m_progress = nullptr;
};
