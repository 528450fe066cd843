#pragma once
// Personal training (私教): lessons bought from a coach and used up one consumption at a
// time. A purchase is journalled in 购买私教 and copied, with the same 编号, into
// 购买私教副本, whose 数量 counts the lessons still left on that purchase; a
// consumption is always taken from one purchase and records that purchase's coach.
#include "core/money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class DataModule;
class Transaction;
}
namespace members {
struct Member;
}

namespace training {

// The member as the training windows show it.
struct TrainingMember {
    QString card, name, type, status;
    QDate expiry; // invalid: none
    bool loaded() const { return !card.isEmpty(); }
};
TrainingMember trainingMember(const members::Member& m);
// The member's row of 会员信息; nullopt when no member has the card.
std::optional<TrainingMember> readTrainingMember(db::DataModule& dm, const QString& card);

// 私教次数: the lessons left over all the member's purchases.
long long lessonsLeft(db::DataModule& dm, const QString& card);
// "n次".
QString lessonsText(long long n);
// A quantity box (digits only): its number, 0 when empty ("00" is 0 too).
int quantityOf(const QString& text);

struct Purchase {
    TrainingMember member;
    QString coach;
    core::Money unitPrice; // as typed; a gift stores 0
    int quantity = 0;
    bool gift = false;     // 赠送
    QString remark;
    QDate date;            // 购买日期
};
// TooMuch: a paid purchase whose unit price x quantity is beyond whole cents.
enum class PurchaseRefusal { None, NoMember, NoCoach, NoQuantity, TooMuch };
PurchaseRefusal checkPurchase(const Purchase& p);
// "请选择会员！", "请选择教练！", "购买数量不能为空或零！", "购买金额过大，请检查单价和数量！".
QString refusalText(PurchaseRefusal r);
// Journals the purchase ("购买" at unit price × quantity, or "赠送" at 0) and its copy
// with the same 编号, in one transaction; returns the 编号. Throws core::Error with the
// refusal's text, or the engine's (nothing written).
long long savePurchase(db::DataModule& dm, const Purchase& p, const QString& operatorName);

// One purchase with lessons left, as the consumption list shows it.
struct PurchaseLeft {
    long long id = 0;
    QString card, coach;
    long long left = 0;
};
std::optional<PurchaseLeft> readPurchaseLeft(db::DataModule& dm, long long id);

struct Consumption {
    TrainingMember member;
    long long purchaseId = 0; // the chosen purchase; 0: none listed
    int quantity = 0;
    QDate date;               // 消费日期
    QString remark;
};
enum class ConsumptionRefusal { None, NoMember, NoQuantity, NoPurchase, TooMany };
// "请选择会员！", "消费数量不能为空或零！", "该会员没有购买过私教不能消费！",
// "消费数量不能大于余额数量！".
QString refusalText(ConsumptionRefusal r);
// The refusals in their order against the purchase as stored now.
ConsumptionRefusal checkConsumption(db::DataModule& dm, const Consumption& c);
// Journals the consumption under the coach of the purchase it is taken from and lowers
// that purchase's lessons left, in one transaction. Returns the coach recorded. Throws
// core::Error with the refusal's text, or the engine's (nothing written).
QString saveConsumption(db::DataModule& dm, const Consumption& c, const QString& operatorName);

// The panel's coach picker: the member's 健身教练. One transaction.
void setMemberCoach(db::DataModule& dm, const QString& card, const QString& coach);

// A card change moves the member's lessons with the card: the journal, the copies, the
// uses and the summary all take the new number, inside the change's transaction.
void moveCard(db::DataModule& dm, const db::Transaction& change, const QString& from, const QString& to);
// Deleting a member takes the member's lessons left with the purchases: the copies and
// the summary rows go too, inside the deletion's transaction.
void forgetMember(db::DataModule& dm, const db::Transaction& deletion, const QString& card);

} // namespace training
