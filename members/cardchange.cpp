/*
 * Reads a member's card data, moves a member to another card number, cancels or reinstates a
 * membership, and deletes a member with the records. The card number is the key that ties the
 * tables together, so changeCard and deleteMember walk fixed table lists and treat the introducer
 * column separately. The three changing functions follow one pattern: open a transaction, read the
 * member with requireMember, update, write the action log, commit. The log entry thus stands or
 * falls with the change it describes.
 */
#include "members/cardchange.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "db/connection.h"
#include "db/datamodule.h"
#include "ops/actionlog.h"

namespace members {
namespace {

// A null password reads as empty text, so having no password has a single form for both functions
// that use this query.
const char* const kReadMember = "select [会员卡号],[会员姓名],[会员类型],[会员状态],[到期日期],"
                                "coalesce([会员密码],'') as [会员密码] from [会员信息] where [会员卡号]=:hykh";
const char* const kMemberExists = "select count(*) from [会员信息] where [会员卡号]=:hykh";
// Table names come from the fixed lists below, never from input.
const char* const kMoveCard = "update [%1] set [会员卡号]=:newhykh where [会员卡号]=:oldhykh";
// The members this member introduced name it by card number.
const char* const kMoveIntroducer = "update [会员信息] set [介绍人卡号]=:newhykh where [介绍人卡号]=:oldhykh";
const char* const kDropIntroducer = "update [会员信息] set [介绍人卡号]='' where [介绍人卡号]=:hykh";
const char* const kSetStatus = "update [会员信息] set [会员状态]=:hyzt where [会员卡号]=:hykh";
const char* const kDeleteRows = "delete from [%1] where [会员卡号]=:hykh";
// The locker's row stays, since the locker outlives its tenant; only the tenant's data is cleared
// and the status set back.
const char* const kFreeLockers = "update [衣柜设置] set [状态]='可用',[会员卡号]='',[会员姓名]='',[到期日期]=null "
                                 "where [会员卡号]=:hykh";
const char* const kDeleteMember = "delete from [会员信息] where [会员卡号]=:hykh";

const QString kCard = QStringLiteral("hykh");

// Turns a missing member into an error. The callers use it inside their transaction and before the
// first update, so the throw leaves them without a commit.
MemberCard requireMember(db::DataModule& dm, const QString& card) {
    std::optional<MemberCard> m = readMemberCard(dm, card);
    if (!m) throw core::Error(QStringLiteral("会员卡号不存在！"));
    return *m;
}

} // namespace

// Copies the row out and closes the dataset before returning. The result says only whether a
// password is set, not what it is; an unknown card gives an empty optional.
std::optional<MemberCard> readMemberCard(db::DataModule& dm, const QString& card) {
    db::Dataset& q = dm.query(QString::fromUtf8(kReadMember), {{kCard, card}});
    std::optional<MemberCard> m;
    if (!q.isEmpty()) {
        m = MemberCard{q.text(QStringLiteral("会员卡号")), q.text(QStringLiteral("会员姓名")),
                       q.text(QStringLiteral("会员类型")), q.text(QStringLiteral("会员状态")),
                       core::parseDate(q.text(QStringLiteral("到期日期"))),
                       !q.text(QStringLiteral("会员密码")).isEmpty()};
    }
    q.close();
    return m;
}

QString storedPassword(db::DataModule& dm, const QString& card) {
    db::Dataset& q = dm.query(QString::fromUtf8(kReadMember), {{kCard, card}});
    const QString hash = q.text(QStringLiteral("会员密码"));
    q.close();
    return hash;
}

// The twelve tables of deletionTables plus 衣柜设置 and 会员信息. One update statement serves them all, so
// each needs a 会员卡号 column. A new table keyed by card must be added here, or its rows stay under
// the old number after a change.
const QStringList& cardTables() {
    static const QStringList all = {
        QStringLiteral("兑换商品"),     QStringLiteral("购买私教"),     QStringLiteral("会员充值"),
        QStringLiteral("会员登记"),     QStringLiteral("会员请假"),     QStringLiteral("会员消费"),
        QStringLiteral("金额记录"),     QStringLiteral("事件提醒"),     QStringLiteral("私教消费"),
        QStringLiteral("购买私教副本"), QStringLiteral("会员私教汇总"), QStringLiteral("衣柜出租"),
        QStringLiteral("衣柜设置"),     QStringLiteral("会员信息")};
    return all;
}

QString refusalText(CardChangeRefusal r) {
    switch (r) {
    case CardChangeRefusal::Empty: return QStringLiteral("会员卡号不能为空，请重新输入！");
    case CardChangeRefusal::Exists: return QStringLiteral("该会员卡号已存在，请输入其它卡号！");
    case CardChangeRefusal::None: break;
    }
    return {};
}

// An unusable new number comes back as a refusal, while an unknown old one throws. The new number
// is trimmed before the checks, and the member's own number counts as taken: changing 1001 to "
// 1001 " finds one row and returns Exists.
CardChangeRefusal changeCard(db::DataModule& dm, const QString& oldCard, const QString& newCard,
                             const QString& operatorName, const QDateTime& now) {
    const QString to = newCard.trimmed();
    if (to.isEmpty()) return CardChangeRefusal::Empty;
    db::Dataset& q = dm.query(QString::fromUtf8(kMemberExists), {{kCard, to}});
    // The count has no alias in the query, so it is fetched by whatever name the first column has.
    const bool taken = q.integer(q.columns().value(0)) > 0;
    q.close();
    if (taken) return CardChangeRefusal::Exists;

    db::Transaction tx(dm.mainADOC);
    // Must precede the updates: once they have run, no member row carries the old number, and the
    // log needs the name.
    const MemberCard m = requireMember(dm, oldCard);
    const QVariantMap cards{{QStringLiteral("newhykh"), to}, {QStringLiteral("oldhykh"), oldCard}};
    for (const QString& table : cardTables()) dm.run(QString::fromUtf8(kMoveCard).arg(table), cards);
    // The loop changes only the 会员卡号 column. If 1001 becomes 2001, members introduced by 1001
    // would otherwise point to a number that no longer exists.
    dm.run(QString::fromUtf8(kMoveIntroducer), cards);
    // The former number kept with the row finds the receipts logged under it.
    ops::logAction(dm, {ops::kCardChange, to,
                        m.name + QStringLiteral("：") + ops::changed(QStringLiteral("会员卡号"), oldCard, to),
                        {}, oldCard, operatorName, now});
    tx.commit();
    return CardChangeRefusal::None;
}

void setCancelled(db::DataModule& dm, const QString& card, bool cancelled, const QString& operatorName,
                  const QDateTime& now) {
    const QString status = cancelled ? QStringLiteral("禁用") : QStringLiteral("可用");
    db::Transaction tx(dm.mainADOC);
    // Read before the update, so m.status still holds the former status for the log text.
    const MemberCard m = requireMember(dm, card);
    dm.run(QString::fromUtf8(kSetStatus), {{QStringLiteral("hyzt"), status}, {kCard, card}});
    ops::logAction(dm, {cancelled ? QStringLiteral("会员注销") : QStringLiteral("撤销注销"), card,
                        m.name + QStringLiteral("：") + ops::changed(QStringLiteral("会员状态"), m.status, status),
                        {}, {}, operatorName, now});
    tx.commit();
}

QString cancellationText(bool cancelled) {
    return cancelled ? QStringLiteral("该会员注销成功！") : QStringLiteral("该会员撤销注销成功！");
}

// An exact, case-sensitive comparison with the operator's name; deleteMember repeats it itself, so
// a caller need not have asked first.
bool mayDeleteMembers(const QString& operatorName) { return operatorName == kSuperUser; }

// Tables whose rows go with the member. 衣柜设置 is left out because its rows are freed, not deleted,
// and 会员信息 because deleteMember removes that row in a step of its own.
const QStringList& deletionTables() {
    static const QStringList all = {
        QStringLiteral("兑换商品"),     QStringLiteral("购买私教"),     QStringLiteral("会员充值"),
        QStringLiteral("会员登记"),     QStringLiteral("会员请假"),     QStringLiteral("会员消费"),
        QStringLiteral("金额记录"),     QStringLiteral("事件提醒"),     QStringLiteral("私教消费"),
        QStringLiteral("购买私教副本"), QStringLiteral("会员私教汇总"), QStringLiteral("衣柜出租")};
    return all;
}

void deleteMember(db::DataModule& dm, const QString& card, const QString& operatorName, const QDateTime& now) {
    // Refused before the transaction opens, so nothing has been read or changed by then.
    if (!mayDeleteMembers(operatorName))
        throw core::Error(QStringLiteral("对不起，只有超级用户可以进行删除会员操作！"));
    db::Transaction tx(dm.mainADOC);
    // Name and type are taken now for the log entry, which is written when the member's row is
    // already gone.
    const MemberCard m = requireMember(dm, card);
    for (const QString& table : deletionTables()) dm.run(QString::fromUtf8(kDeleteRows).arg(table), {{kCard, card}});
    dm.run(QString::fromUtf8(kFreeLockers), {{kCard, card}});
    // A number given out again inherits no introductions.
    dm.run(QString::fromUtf8(kDropIntroducer), {{kCard, card}});
    dm.run(QString::fromUtf8(kDeleteMember), {{kCard, card}});
    ops::logAction(dm, {QStringLiteral("删除会员"), card,
                        QStringLiteral("删除会员 %1（%2）及其全部记录").arg(m.name, m.type), {}, {}, operatorName, now});
    tx.commit();
}

} // namespace members
