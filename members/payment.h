#pragma once
// Member payment (会员交费): buying or renewing a card type (会员卡交费) and topping up
// the stored-value balance (储值卡充值). Each save journals one 会员充值 row and updates
// the member's row in one transaction; the receipt's lines are built here too.
#include "core/money.h"
#include "reports/reportlayout.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace db {
class DataModule;
class Dataset;
}
namespace settings {
struct CardType;
}

namespace members {

struct Member;

// The member as the payment window holds it for one opening.
struct PaymentMember {
    QString cardNo;       // 会员卡号; empty: no member loaded
    QString name;         // 会员姓名
    QString type;         // 会员类型, the current card type
    core::Money balance;  // 卡内余额
    int remaining = 0;    // 有效次数, the remaining count
    QDate openingDate;    // 开卡日期; invalid: the card has not been opened
    QDate expiry;         // 到期日期; invalid: none
    core::Money currentPrice; // the price the member's level is worth (see the loaders)

    bool loaded() const { return !cardNo.isEmpty(); }
    bool opened() const { return openingDate.isValid(); }
};

// The member's row of 会员信息 with the price the member paid (售价): what the member
// list and the member picker hand over. nullopt when no member has the card.
std::optional<PaymentMember> readMember(db::DataModule& dm, const QString& cardNo);

// A row of 会员信息 (the member list's current row), priced at the recorded 售价.
PaymentMember memberFromRow(const db::Dataset& row);

// The front desk's member, priced at the current 售价 of its card type (0 when the type
// no longer exists).
PaymentMember paymentMember(const members::Member& m);

// The current 售价 of a card type (the front desk prices the member's level so); 0 when
// no type has that name.
core::Money currentTypePrice(db::DataModule& dm, const QString& typeName);

// What the card tab proposes for a chosen type.
struct CardProposal {
    QString expiryText;            // 到期日期: "yyyy-mm-dd", "开卡N天后" or "不限天数"
    QString visitsText;            // 累计次数: "C次" or "不限次数"
    std::optional<QDate> newExpiry; // set when expiryText is a date: the expiry to write
    core::Money fee;               // the proposed 交费金额
};

// When the proposal is made: as the window opens on the member's own type, or after the
// operator changed the type or the tick.
enum class ProposalMoment { Opening, Change };

// The proposal for a member and a chosen type. A card not yet opened, or one changing
// level (changeLevel), pays the type's price minus the member's current price and, when
// opened, expires the type's days after its opening date; a renewal pays the full price
// and expires the type's days after the old expiry. At opening the member's own type
// costs nothing more in the first two cases, whatever its price is now. An opened card
// without expiry has no old expiry to extend: it is extended from today. Days are
// calendar days.
CardProposal proposeCard(const PaymentMember& m, const settings::CardType& type, bool changeLevel,
                         const QDate& today, ProposalMoment moment = ProposalMoment::Change);

// 累计次数 as the card tab shows it: "30次", or "不限次数" for a type without a count.
QString visitsText(int visits);

// The card tab's save.
struct CardPayment {
    PaymentMember member;
    QString typeName;   // the chosen type
    bool changeLevel = false;
    core::Money fee;    // as typed: not checked, journalled as it stands
    QString remark;     // 备注信息
};

struct CardPaymentDone {
    QString typeName;
    int visits = 0;     // the type's 有效次数: the new remaining count
    CardProposal proposal; // as written (the expiry text prints on the receipt)
    reports::Labels receipt; // the receipt's lines, as the log keeps them
};

// Journals the payment ("交费等级：" + type), gives the member the chosen type's name,
// days, count and price (the remaining count is replaced, not added to) and, when the
// proposal is a date, the new expiry; a card not yet opened, or a type without days,
// keeps its expiry. One transaction. Throws core::Error (nothing written) when the type
// or the member does not exist, or the engine fails.
CardPaymentDone saveCardPayment(db::DataModule& dm, const CardPayment& p, const QString& operatorName,
                                const QDateTime& now);

// The recharge tab's save.
struct Recharge {
    PaymentMember member;
    core::Money amount; // 充值金额
    core::Money bonus;  // 优惠金额
    QString remark;
};

// The balance after the recharge as the window foresees it: amount + bonus + the balance
// held at opening.
inline core::Money balanceAfter(const Recharge& r) { return r.amount + r.bonus + r.member.balance; }

// Journals the recharge ("会员交费", amount and bonus) and adds amount and bonus to the
// member's 卡内余额 as the row holds it (a sale at another desk since the window opened
// stays taken); returns the balance the row then holds, which the receipt shows. One
// transaction; throws core::Error (nothing written) when the member does not exist or
// the engine fails.
// The receipt's lines go to `receipt` when given.
core::Money saveRecharge(db::DataModule& dm, const Recharge& r, const QString& operatorName, const QDateTime& now,
                         reports::Labels* receipt = nullptr);

// A payment's receipt printed again: the lines kept when it was saved (the 充值日期 of the
// journal row is the moment of the save), the club's name marked "（补打）". One log row
// says who printed it again. nullopt, nothing written, when no receipt was kept (a card
// sold with the member prints none).
std::optional<reports::Labels> reprintPaymentReceipt(db::DataModule& dm, const QString& card, const QDateTime& when,
                                                     const QString& operatorName, const QDateTime& now);

// The receipt's lines as the log keeps them, and back.
QString receiptLogText(const reports::Labels& labels);
reports::Labels receiptFromLog(const QString& text);

// The club's name, address and telephone from the first row of 用户信息.
struct ClubInfo {
    QString name, address, phone;
};
ClubInfo readClubInfo(db::DataModule& dm);

// The payment receipt's lines (QRLabel1 .. QRLabel11), captions and values.
reports::Labels cardReceiptLabels(const ClubInfo& club, const CardPayment& p, const CardPaymentDone& done,
                                  const QString& operatorName, const QDateTime& now);
reports::Labels rechargeReceiptLabels(const ClubInfo& club, const Recharge& r, core::Money newBalance,
                                      const QString& operatorName, const QDateTime& now);

} // namespace members
