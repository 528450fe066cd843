#pragma once
// Card change (会员换卡), cancellation (会员注销) and deletion (删除会员) of a member: each one
// transaction with its line in the action log. A card change moves every row that names
// the member by card number to the new number; a deletion removes them all and frees the
// member's locker.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class DataModule;
}

namespace members {

// The four values the card change and cancellation windows show of a member.
struct MemberCard {
    QString card;
    QString name;
    QString type;
    QString status;  // 会员状态
    QDate expires;   // 到期日期; invalid: none
    bool hasPassword = false; // 会员密码 not empty
};
// The member of the card; nullopt when no member has it.
std::optional<MemberCard> readMemberCard(db::DataModule& dm, const QString& card);
// The member's stored 会员密码 (the hash; empty: none), for the password prompt.
QString storedPassword(db::DataModule& dm, const QString& card);

// The tables whose 会员卡号 follows a card change, in the order they are rewritten; the
// member's own 会员信息 row comes last. The personal-training copy and summary are among
// them, so the lessons left stay with the member.
const QStringList& cardTables();

enum class CardChangeRefusal { None, Empty, Exists };
// "会员卡号不能为空，请重新输入！", "该会员卡号已存在，请输入其它卡号！".
QString refusalText(CardChangeRefusal r);

// Gives the member of `oldCard` the new number (trimmed) in every table of cardTables()
// and as the introducer of the members it introduced, in one transaction; the log row
// keeps the former number. Refused, with nothing written, when the new number is empty or a
// member has it already (the member's own number included). Throws core::Error (nothing
// written) when the member is gone or the engine fails.
CardChangeRefusal changeCard(db::DataModule& dm, const QString& oldCard, const QString& newCard,
                             const QString& operatorName, const QDateTime& now);

// 注销 (cancelled: "禁用") or 撤销注销 ("可用"). One transaction; throws core::Error
// (nothing written) when the member is gone or the engine fails.
void setCancelled(db::DataModule& dm, const QString& card, bool cancelled, const QString& operatorName,
                  const QDateTime& now);
// "该会员注销成功！" / "该会员撤销注销成功！".
QString cancellationText(bool cancelled);

// Only the super user deletes members.
inline const QString kSuperUser = QStringLiteral("超级用户");
bool mayDeleteMembers(const QString& operatorName);

// The tables a deletion empties of the member's rows, in order; then the member's locker
// is freed and last the member's own row goes. The personal-training copy and summary go
// too: a new member given the same number must not inherit the lessons.
const QStringList& deletionTables();

// Deletes the member of the card everywhere, in one transaction: the rows of
// deletionTables(), every locker rented to the card back to "可用" with no member and no
// expiry, the card taken off the members it introduced, the member's row. Throws core::Error (nothing written) when the operator is
// not the super user, the member is gone or the engine fails.
void deleteMember(db::DataModule& dm, const QString& card, const QString& operatorName, const QDateTime& now);

} // namespace members
