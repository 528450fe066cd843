#pragma once
// The single row of 用户信息: the club that uses the program. Its name titles the main
// window and the receipts.
#include <QDateTime>
#include <QString>

namespace db {
class DataModule;
}

namespace settings {

struct UserInfo {
    QString name;    // 用户名称
    QString phone;   // 联系电话
    QString email;   // 电子邮箱
    QString website; // 公司网址
    QString address; // 联系地址
};

UserInfo readUserInfo(db::DataModule& dm);
// Stores the five texts trimmed, in one action with its log row; throws core::Error
// "用户名称不能为空！" when the trimmed name is empty. Returns what was stored.
UserInfo saveUserInfo(db::DataModule& dm, const UserInfo& info, const QString& operatorName, const QDateTime& now);

} // namespace settings
