#pragma once
// 会员基本信息: every member in a grid, narrowed by card type, card number or the advanced
// query, with the back office's member commands: add, modify, delete, pay, print,
// export, cancellation and card change.
#include "members/cardchange.h"

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TgjcxForm;
class ThyhkForm;
class ThyjfForm;
class ThyxxlrForm;
class ThyzxForm;

namespace db {
class DataModule;
class Dataset;
class Filter;
}
namespace ui {
class DBGrid;
}

class ThyxxForm : public QDialog {
public:
    explicit ThyxxForm(db::DataModule& dm);

    void setWindows(ThyxxlrForm* entry, ThyjfForm* payment, TgjcxForm* query, ThyhkForm* cardChange,
                    ThyzxForm* cancellation);
    // The member password prompt: true when the typed password is the member's. Without
    // one a member with a password gets no card change.
    using PasswordPrompt = std::function<bool(const members::MemberCard& member, const QString& storedHash)>;
    void setPasswordPrompt(PasswordPrompt prompt) { m_passwordPrompt = std::move(prompt); }
    // Told when a member's card number, status or existence changed (newCard empty: the
    // member was deleted), so the front desk can show the database again.
    using MemberChanged = std::function<void(const QString& oldCard, const QString& newCard)>;
    void setMemberChanged(MemberChanged changed) { m_changed = std::move(changed); }

    // The command "会员管理" after its gate: the tree rebuilt, active members listed, the
    // tick and the card box cleared.
    void prepare();
    void layoutGrid();
    // The list read again with its filter, the current row on `card` when it is listed.
    void reload(const QString& card);
    // The selected member's card; empty when the list is closed or empty.
    QString selectedCard() const;

    void TreeView1Click(QTreeWidgetItem* item);
    void CheckBox1Click();
    void BitBtn1Click();      // 查询
    void BitBtn2Click();      // 高级查询
    void SpeedButton1Click(); // 增加会员
    void SpeedButton2Click(); // 修改会员 (also a double click on a row)
    void SpeedButton3Click(); // 删除会员
    void SpeedButton4Click(); // 会员交费
    void SpeedButton5Click(); // 打印
    void SpeedButton6Click(); // 导出
    void SpeedButton7Click(); // 其它操作: the menu under the button
    void SpeedButton8Click(); // 退出
    void N1Click();           // 会员注销
    void N2Click();           // 会员换卡
    void done(int r) override; // closing drops the filter and closes the list

    QTreeWidget* TreeView1;
    QCheckBox* CheckBox1; // 显示禁用会员
    QLineEdit* Edit1;     // 请输入会员卡号
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QToolButton* SpeedButton7;
    QToolButton* SpeedButton8;
    ui::DBGrid* DBGrid1;
    QMenu* PopupMenu1;
    QAction* N1;
    QAction* N2;

private:
    void buildTree();
    void applyFilter(const db::Filter& f);
    bool selected() const;
    void notify(const QString& oldCard, const QString& newCard);

    db::DataModule& m_dm;
    ThyxxlrForm* m_entry = nullptr;
    ThyjfForm* m_payment = nullptr;
    TgjcxForm* m_query = nullptr;
    ThyhkForm* m_cardChange = nullptr;
    ThyzxForm* m_cancellation = nullptr;
    PasswordPrompt m_passwordPrompt;
    MemberChanged m_changed;
};
