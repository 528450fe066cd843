#pragma once
// 私教消费: lessons used, taken from one chosen purchase of the member; from the front
// desk (the panel's member) or from training management (a member chosen with the picker).
#include "training/lessons.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TxzjsrForm;

namespace db {
class DataModule;
}
namespace ui {
class DateEdit;
class DBGrid;
}

class TsjxfForm : public QDialog {
public:
    enum class Caller { FrontDesk, Management };
    explicit TsjxfForm(db::DataModule& dm);
    void setPicker(TxzjsrForm* picker) { m_picker = picker; }

    void prepareFrontDesk(const training::TrainingMember& m);
    void prepareManagement();
    void loadPickedMember(const QString& card);
    Caller mode() const { return m_mode; }
    bool saved() const { return m_saved; }

    void DBGrid1CellClick();  // the coach shown follows the chosen purchase
    void SpeedButton1Click(); // the member picker
    void BitBtn1Click();      // 保存
    void BitBtn2Click();      // 退出

    QLineEdit* Edit1; // 会员卡号
    QToolButton* SpeedButton1;
    QLabel* Label12; // 会员姓名
    QLabel* Label13; // 会员类型
    QLabel* Label14; // 到期日期
    QLabel* Label15; // 私教次数
    QLabel* Label16; // 会员状态
    QLabel* Label11; // 教练
    QLineEdit* Edit2; // 数量
    ui::DateEdit* DateEdit1; // 消费日期
    QLineEdit* Edit3; // 备注
    ui::DBGrid* DBGrid1; // 会员购买消费私教明细
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void refill();
    void showMember();
    void layoutGrid();
    db::DataModule& m_dm;
    Caller m_mode = Caller::FrontDesk;
    training::TrainingMember m_member;
    bool m_saved = false;
    TxzjsrForm* m_picker = nullptr;
};
