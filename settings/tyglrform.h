#pragma once
// 员工信息 (entry): one employee's name, position, phone, state, address and remark, in
// add or edit mode; the button beside the position opens the position list.
#include "settings/staff.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TzwlrForm;

namespace db {
class DataModule;
}

class TyglrForm : public QDialog {
public:
    explicit TyglrForm(db::DataModule& dm);
    void setPositionForm(TzwlrForm* positions) { m_positions = positions; }

    // Add mode: the boxes empty, no position chosen, state "正常".
    void prepareAdd();
    // Edit mode: the boxes filled from the employee, its position and state chosen.
    void prepareEdit(const settings::StaffMember& s);

    // Whether the last showing saved, and the 编号 it saved.
    bool saved() const { return m_saved; }
    long long savedId() const { return m_savedId; }

    void SpeedButton1Click(); // the position list
    void BitBtn1Click();      // 保存
    void BitBtn2Click();      // 退出

    QLineEdit* Edit1;     // 员工姓名
    QComboBox* ComboBox1; // 所任职务
    QToolButton* SpeedButton1;
    QLineEdit* Edit2;     // 联系电话
    QComboBox* ComboBox2; // 员工状态
    QLineEdit* Edit3;     // 联系地址
    QLineEdit* Edit4;     // 备注

private:
    void fillPositions();
    db::DataModule& m_dm;
    TzwlrForm* m_positions = nullptr;
    long long m_id = 0;
    bool m_saved = false;
    long long m_savedId = 0;

public:
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
