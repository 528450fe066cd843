#pragma once
// 选择教练: the active coaches; the choice becomes the member's own coach (健身教练).
#include <QDialog>

class QPushButton;

namespace db {
class DataModule;
}
namespace ui {
class DBGrid;
}

class TxzjlForm : public QDialog {
public:
    explicit TxzjlForm(db::DataModule& dm);

    // For the member of `card`: the coach list opened.
    void prepare(const QString& card);
    // "请首先选择会员！" without a card; else the window shown. True when a coach was set.
    bool openFor(const QString& card);
    bool saved() const { return m_saved; }

    void BitBtn1Click(); // 选中 (also a double click)
    void BitBtn2Click(); // 取消

    ui::DBGrid* DBGrid1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void done(int r) override; // closing closes the list

private:
    db::DataModule& m_dm;
    QString m_card;
    bool m_saved = false;
};
