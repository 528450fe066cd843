#pragma once
// 会员衣柜退柜: takes a rented locker back and pays the deposit back.
#include "lockers/rental.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace db {
class DataModule;
}

class ThytgForm : public QDialog {
public:
    enum Mode { LockerView = 1, FrontDesk = 2 };

    explicit ThytgForm(db::DataModule& dm);

    void prepare(Mode mode, const lockers::RunningRental& rental);
    Mode mode() const { return m_mode; }
    bool saved() const { return m_saved; }

    void BitBtn1Click(); // 退柜
    void BitBtn2Click(); // 退出

    QGroupBox* GroupBox1;
    QLabel* Label6;  // 衣柜编号
    QLabel* Label7;  // 衣柜名称
    QLabel* Label8;  // 衣柜押金
    QLabel* Label9;  // 租用会员
    QLabel* Label10; // 备注信息
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    db::DataModule& m_dm;
    Mode m_mode = FrontDesk;
    lockers::RunningRental m_rental;
    bool m_saved = false;
};
