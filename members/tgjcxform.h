#pragma once
// 高级查询: sixteen optional criteria over the members; their conjunction is what the
// opener (the member list, the event reminders) filters its member rows with.
#include "members/memberlist.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace db {
class DataModule;
}
namespace ui {
class DateEdit;
}

class TgjcxForm : public QDialog {
public:
    explicit TgjcxForm(db::DataModule& dm);

    // Every opening: every criterion unticked, every box empty.
    void prepare();
    // The ticked criteria as the boxes hold them.
    members::AdvancedQuery query() const;
    // Their filter: what "确定" hands to the opener (accepted).
    db::Filter filter() const { return members::advancedFilter(query()); }

    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消
    // The lists are read afresh each time they drop down.
    void refillList(QComboBox* box);

    // Tick boxes in the order of the criteria, and their inputs.
    QCheckBox* CheckBox1;  // 会员卡号
    QCheckBox* CheckBox2;  // 会员姓名
    QCheckBox* CheckBox3;  // 会员类型
    QCheckBox* CheckBox4;  // 会员状态
    QCheckBox* CheckBox5;  // 移动电话
    QCheckBox* CheckBox6;  // 固定电话
    QCheckBox* CheckBox7;  // 加入时间
    QCheckBox* CheckBox8;  // 开卡日期
    QCheckBox* CheckBox9;  // 到期日期
    QCheckBox* CheckBox10; // 会员生日
    QCheckBox* CheckBox11; // 会员性别
    QCheckBox* CheckBox12; // 健身教练
    QCheckBox* CheckBox13; // 衣柜编号
    QCheckBox* CheckBox14; // 会籍顾问
    QCheckBox* CheckBox15; // 健身需求
    QCheckBox* CheckBox16; // 备注信息
    QLineEdit* Edit1;  // 会员卡号
    QLineEdit* Edit2;  // 会员姓名
    QLineEdit* Edit3;  // 移动电话
    QLineEdit* Edit4;  // 固定电话
    QLineEdit* Edit5;  // birthday from: month
    QLineEdit* Edit6;  //                day
    QLineEdit* Edit7;  // birthday to: month
    QLineEdit* Edit8;  //              day
    QLineEdit* Edit9;  // 健身需求
    QLineEdit* Edit10; // 备注信息
    QComboBox* ComboBox1; // 会员类型
    QComboBox* ComboBox2; // 会员状态
    QComboBox* ComboBox3; // 会员性别
    QComboBox* ComboBox4; // 健身教练
    QComboBox* ComboBox5; // 衣柜编号
    QComboBox* ComboBox6; // 会籍顾问
    ui::DateEdit* DateEdit1; // 加入时间 from
    ui::DateEdit* DateEdit2; //          to
    ui::DateEdit* DateEdit3; // 开卡日期 from
    ui::DateEdit* DateEdit4; //          to
    ui::DateEdit* DateEdit5; // 到期日期 from
    ui::DateEdit* DateEdit6; //          to
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    db::DataModule& m_dm;
};
