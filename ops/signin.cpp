/*
 * Answers who may sign in, changes passwords and reads the club's name. checkSignIn is the one
 * place where a password is compared with the stored hash; changePassword and
 * superUserHasInitialPassword both go through it. Errors from the database are not caught here, so
 * callers run these functions inside their own handler.
 */
#include "ops/signin.h"

#include "core/password.h"
#include "db/datamodule.h"
#include "db/schema.h"
#include "ops/actionlog.h"

namespace ops {

QStringList operatorNames(db::DataModule& dm) {
    db::Dataset& list = dm.list(QStringLiteral("select [操作人员] from [操作人员] order by [编号]"));
    QStringList names;
    for (list.first(); !list.eof(); list.next()) names << list.text(QStringLiteral("操作人员"));
    list.close();
    return names;
}

SignIn checkSignIn(db::DataModule& dm, const QString& operatorName, const QString& password) {
    db::Dataset& q = dm.reopen(dm.ADOQ_findsamery, {{QStringLiteral("czry"), operatorName}});
    // An operator without a row is told apart from a wrong password, so the window can react
    // differently to each.
    if (q.isEmpty()) return SignIn::NoSuchOperator;
    return core::verifyPassword(password, q.text(QStringLiteral("操作密码"))) ? SignIn::Ok : SignIn::WrongPassword;
}

PasswordChange changePassword(db::DataModule& dm, const QString& operatorName, const QString& oldPassword,
                              const QString& newPassword, const QString& confirmation) {
    // The hash is made from this trimmed text: " 12 " is stored as the hash of "12", and that is
    // what must be typed at the next sign-in.
    const QString fresh = newPassword.trimmed();
    if (fresh.isEmpty()) return PasswordChange::EmptyNew;
    if (fresh != confirmation.trimmed()) return PasswordChange::Mismatch;
    // The old password is checked last and untrimmed; an empty new password is therefore reported
    // even when the old one is wrong too.
    if (checkSignIn(dm, operatorName, oldPassword) != SignIn::Ok) return PasswordChange::WrongOld;
    db::Transaction tx(dm.mainADOC);
    dm.run(QStringLiteral("update [操作人员] set [操作密码]=:czmm where [操作人员]=:czry"),
           {{QStringLiteral("czmm"), core::hashPassword(fresh)}, {QStringLiteral("czry"), operatorName}});
    logAction(dm, {QStringLiteral("更改密码"), {}, QStringLiteral("更改了操作员 %1 的密码").arg(operatorName), {}, {}, operatorName, {}});
    tx.commit();
    return PasswordChange::Ok;
}

bool superUserHasInitialPassword(db::DataModule& dm) {
    // Also false when the super user has no row, since anything but Ok counts as no.
    return checkSignIn(dm, QString::fromUtf8(db::schema::kSuperUser),
                       QString::fromLatin1(db::schema::kInitialSuperUserPassword)) == SignIn::Ok;
}

QString clubName(db::DataModule& dm) {
    db::Dataset& list = dm.list(QStringLiteral("select * from [用户信息]"));
    const QString name = list.text(QStringLiteral("用户名称"));
    list.close();
    return name;
}

} // namespace ops
