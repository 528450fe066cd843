#pragma once
// 增加提醒: the entry window of an event reminder, opened from the 事件提醒 window and from
// the member panel. It says whether it saved; its caller refreshes its own lists.
#include "reminders/eventreminders.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace db {
class DataModule;
}
namespace ui {
class DateEdit;
}

class TzjtxForm : public QDialog {
public:
    explicit TzjtxForm(db::DataModule& dm);

    // A new reminder for the member: 一次性, today, the current time, empty content.
    void prepareAdd(const QString& card, const QString& name, const QString& cardType);
    // The stored reminder, its fields shown by its kind.
    void prepareEdit(const reminders::StoredReminder& r);
    // The panel's 删除提醒 of one listed row (提醒类型, 提醒时间, 提醒内容 as shown): refused for
    // an expiry row, asked for, then every identical stored row of the card deleted and logged.
    // False when nothing was deleted.
    bool deleteListed(const QString& card, const QString& kindWord, const QString& when, const QString& content);

    void ComboBox1Change();
    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

    bool editing() const { return m_id != 0; }

    QLabel* Label1; // card
    QLabel* Label2; // name
    QComboBox* ComboBox1;
    ui::DateEdit* DateEdit1;
    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QComboBox* ComboBox2;
    QLineEdit* MaskEdit3;
    QComboBox* ComboBox3;
    QComboBox* ComboBox4;
    QLineEdit* MaskEdit4;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void fill(const reminders::ReminderEntry& e);
    reminders::ReminderEntry entry() const;
    QLineEdit* timeBox(int kind) const;
    void focus(reminders::EntryField f);

    db::DataModule& m_dm;
    long long m_id = 0; // 编号 of the reminder edited; 0: a new one
    QString m_card, m_name, m_cardType;
    QWidget* m_kindRows[4] = {};
};
