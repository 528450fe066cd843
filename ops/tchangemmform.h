#pragma once
// 更改密码: the signed-in operator changes their own password.
#include "ui/passwordboxes.h"

namespace db {
class DataModule;
}

class TchangemmForm : public ui::PasswordBoxes {
public:
    explicit TchangemmForm(db::DataModule& dm);

    // Opening: the three boxes cleared, the signed-in operator remembered.
    void prepare();
    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

private:
    db::DataModule& m_dm;
    QString m_operator;
};
