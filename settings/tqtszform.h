#pragma once
// 其它设置: points rates, reminder lead times, the daily reminder switch and unattended
// mode. Opened by its command and by the points-for-membership window.
#include "settings/othersettings.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace db {
class DataModule;
}
namespace ui {
class CurrencyEdit;
}

class TqtszForm : public QDialog {
public:
    explicit TqtszForm(db::DataModule& dm);

    // Unattended mode is applied at once when saved (the member panel's switch).
    void setApplyUnattended(std::function<void(bool)> apply) { m_applyUnattended = std::move(apply); }

    // The command "其它设置" after its gate.
    void prepare();
    // From the points-for-membership window: shows the window and returns what was saved
    // (its 使用积分 and 兑换会籍 go back to that window); nullopt when cancelled.
    std::optional<settings::OtherSettings> openFromPointsWindow();

    void BitBtn1Click(); // 保存
    void BitBtn2Click(); // 取消

    const std::optional<settings::OtherSettings>& saved() const { return m_saved; }

    ui::CurrencyEdit* CurrencyEdit1;
    ui::CurrencyEdit* CurrencyEdit2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    db::DataModule& m_dm;
    std::function<void(bool)> m_applyUnattended;
    std::optional<settings::OtherSettings> m_saved;
};
