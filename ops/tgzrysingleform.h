#pragma once
// 操作人员: the entry of a new operator's name and password.
#include "ui/passwordboxes.h"

#include <functional>

namespace db {
class DataModule;
}

class TgzrysingleForm : public ui::PasswordBoxes {
public:
    explicit TgzrysingleForm(db::DataModule& dm);

    void prepare(); // the three boxes cleared
    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

    // Stores the checked entry (trimmed name, trimmed password) before the window closes;
    // false (the failure already shown) keeps the window open.
    void setConfirmed(std::function<bool(const QString&, const QString&)> f) { m_confirmed = std::move(f); }

private:
    db::DataModule& m_dm;
    std::function<bool(const QString&, const QString&)> m_confirmed;
};
