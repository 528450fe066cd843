#pragma once
// Operators signing in, changing shifts and changing their password.
#include <QString>
#include <QStringList>

namespace db {
class DataModule;
}

namespace ops {

// Every operator name in the order they were stored, the super user (stored first) included.
QStringList operatorNames(db::DataModule& dm);

enum class SignIn { Ok, NoSuchOperator, WrongPassword };
// Verifies the password exactly as typed against the operator's stored hash.
SignIn checkSignIn(db::DataModule& dm, const QString& operatorName, const QString& password);

enum class PasswordChange { Ok, EmptyNew, Mismatch, WrongOld };
// Checks in the window's order; on Ok stores the hash of the trimmed new password.
PasswordChange changePassword(db::DataModule& dm, const QString& operatorName, const QString& oldPassword,
                              const QString& newPassword, const QString& confirmation);

// Whether the super user still signs in with the initial password the schema gave it (the
// login window shows that password only then).
bool superUserHasInitialPassword(db::DataModule& dm);

// The club's name (用户信息.用户名称).
QString clubName(db::DataModule& dm);

} // namespace ops
