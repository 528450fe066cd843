#pragma once
// 会员信息录入: adds a member (selling the card) or edits a member's personal data.
// Opened from the member panel and from the member list; the opener picks the mode.
#include <QDialog>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TphotoForm;
class TxzjsrForm;

namespace db {
class DataModule;
class Dataset;
}
namespace members {
struct Member;
}
namespace ui {
class CurrencyEdit;
class DateEdit;
}

class ThyxxlrForm : public QDialog {
public:
    enum Mode { AddMode = 1, ModifyMode = 2 };
    enum Caller { FrontDesk = 1, MemberList = 2 };

    explicit ThyxxlrForm(db::DataModule& dm);

    void setMemberPicker(TxzjsrForm* picker) { m_picker = picker; }
    void setPhotoForm(TphotoForm* photo) { m_photo = photo; }
    // The locker picker of the rentals: gets the card number, name and type typed so
    // far, fills the 临时衣柜出租 row and returns the chosen locker (empty: none).
    using LockerPicker = std::function<QString(const QString& card, const QString& name, const QString& type)>;
    void setLockerPicker(LockerPicker picker);

    void prepareAdd(Caller caller);
    // Modify from the member panel: the panel's fields, the rest from the member's row.
    // The window is accepted when the member was saved; the opener then reloads it.
    void prepareModify(const members::Member& panel);
    // Modify from the member list: everything from the list's current row.
    void prepareModifyFromRow(const db::Dataset& row);
    Mode mode() const { return m_mode; }
    Caller caller() const { return m_caller; }
    QString photoPath() const { return m_photoPath; }
    QString introducerCard() const { return m_introducerCard; }

    void ComboBox1Change();
    void SpeedButton1Click(); // locker
    void SpeedButton2Click(); // introducer
    void N1Click();           // 选择照片
    void N2Click();           // 放大照片
    void N3Click();           // 清除照片
    void Image1DblClick();
    void BitBtn1Click();      // 确定
    void BitBtn2Click();      // 取消

    QLineEdit* Edit1;  // 会员卡号
    QLineEdit* Edit2;  // 会员姓名
    QComboBox* ComboBox1; // 会员类型
    QLineEdit* Edit3;  // 移动电话
    QLineEdit* Edit4;  // 固定电话
    ui::DateEdit* DateEdit1; // 加入时间
    QLineEdit* Edit5;  // 有效次数
    QLineEdit* Edit6;  // 有效天数
    ui::CurrencyEdit* CurrencyEdit1; // 售价
    QLineEdit* Edit7;  // 卡内密码
    QLineEdit* Edit8;  // 确定密码
    QLineEdit* Edit9;  // birthday month
    QLineEdit* Edit10; // birthday day
    QComboBox* ComboBox2; // 会员性别
    QComboBox* ComboBox3; // 健身教练
    QLineEdit* Edit11; // 衣柜编号
    QToolButton* SpeedButton1;
    QComboBox* ComboBox4; // 会籍顾问
    QLineEdit* Edit12; // 健身需求
    QLineEdit* Edit13; // 介绍人
    QToolButton* SpeedButton2;
    QPlainTextEdit* Memo1;
    QFrame* Panel1;        // captioned "（会员照片）" behind the picture
    QLabel* Panel1Caption;
    QLabel* Image1;
    QMenu* PopupMenu1;
    QAction* N1;
    QAction* N2;
    QAction* N3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLists();
    void setPickerEdits(bool adding);
    void showPhoto();
    void selectText(QComboBox* box, const QString& text);
    void fillFromRow(const db::Dataset& row, bool personalOnly);

    db::DataModule& m_dm;
    TxzjsrForm* m_picker = nullptr;
    TphotoForm* m_photo = nullptr;
    LockerPicker m_lockerPicker;
    Mode m_mode = AddMode;
    Caller m_caller = FrontDesk;
    QString m_photoPath;
    QString m_introducerCard;
};
