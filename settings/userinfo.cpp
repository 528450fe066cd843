/*
 * Reads and updates the club's own details in 用户信息. A save reads the stored row, overwrites it and
 * logs the differences, all within one transaction, so the change and its log row are committed
 * together.
 */
#include "settings/userinfo.h"

#include "core/errors.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "ops/actionlog.h"

#include <QStringList>

namespace settings {
namespace {

// readUserInfo() takes the columns by position, so this order must match its indexes 0 to 4.
const QString kRead = QStringLiteral("select [用户名称],[联系电话],[电子邮箱],[公司网址],[联系地址] from [用户信息]");
// There is no where clause: the statement relies on the table holding a single row, and it adds
// none to an empty table.
const QString kSave = QStringLiteral(
    "update [用户信息] set [用户名称]=:yhmc,[联系电话]=:lxdh,[电子邮箱]=:dzyx,[公司网址]=:gswz,[联系地址]=:lxdz");

} // namespace

UserInfo readUserInfo(db::DataModule& dm) {
    UserInfo u;
    db::Statement st(dm.mainADOC, kRead);
    // Without a row the five texts stay empty.
    if (st.next()) {
        u.name = st.value(0).toString();
        u.phone = st.value(1).toString();
        u.email = st.value(2).toString();
        u.website = st.value(3).toString();
        u.address = st.value(4).toString();
    }
    return u;
}

UserInfo saveUserInfo(db::DataModule& dm, const UserInfo& info, const QString& operatorName, const QDateTime& now) {
    const UserInfo u{info.name.trimmed(), info.phone.trimmed(), info.email.trimmed(), info.website.trimmed(),
                     info.address.trimmed()};
    if (u.name.isEmpty()) throw core::Error(QStringLiteral("用户名称不能为空！"));
    db::Transaction tx(dm.mainADOC);
    // Must precede the update, or old and new would be equal and no change would be logged.
    const UserInfo before = readUserInfo(dm);
    dm.run(kSave, {{QStringLiteral("yhmc"), u.name},
                   {QStringLiteral("lxdh"), u.phone},
                   {QStringLiteral("dzyx"), u.email},
                   {QStringLiteral("gswz"), u.website},
                   {QStringLiteral("lxdz"), u.address}});
    QStringList what;
    // Adds an entry only for a text that differs. If just the phone and the address change, the
    // log gets two entries joined by "；".
    auto field = [&](const char* name, const QString& a, const QString& b) {
        if (a != b) what << ops::changed(QString::fromUtf8(name), a, b);
    };
    field("用户名称", before.name, u.name);
    field("联系电话", before.phone, u.phone);
    field("电子邮箱", before.email, u.email);
    field("公司网址", before.website, u.website);
    field("联系地址", before.address, u.address);
    ops::logAction(dm, {QStringLiteral("用户信息"), {}, what.isEmpty() ? QStringLiteral("保存，无改动") : what.join(QStringLiteral("；")),
                        {}, {}, operatorName, now});
    tx.commit();
    return u;
}

} // namespace settings
