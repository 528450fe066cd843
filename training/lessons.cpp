/*
 * Sells personal training lessons and uses them up, working on the club database through the data
 * module. A purchase goes into a journal table and, under the same 编号, into a copy table; later
 * consumptions lower only the copy, so the journal keeps the quantity bought. Both save functions
 * run their check first and throw its refusal text, then write the rows and the action log in one
 * transaction. Card changes and member deletions are handled by functions that work inside the
 * caller's transaction.
 */
#include "training/lessons.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "frontdesk/cardlookup.h"
#include "ops/actionlog.h"

#include <cmath>

namespace training {
namespace {

// readTrainingMember reads these columns by position, so their order must match the fields of
// TrainingMember.
const QString kMember = QStringLiteral(
    "select [会员卡号],[会员姓名],[会员类型],[会员状态],[到期日期] from [会员信息] where [会员卡号]=:hykh");
const QString kLessonsLeft = QStringLiteral("select sum([数量]) from [购买私教副本] where [会员卡号]=:hykh");
// 编号 is left out of the columns: the engine assigns it, and savePurchase reads it back to make the
// copy.
const QString kInsertPurchase = QStringLiteral(
    "insert into [购买私教] ([购买日期],[会员卡号],[会员姓名],[教练姓名],[单价],[数量],[总金额],[状态],[备注],[操作员]) "
    "values(:gmrq,:hykh,:hyxm,:jlxm,:dj,:sl,:zje,:zt,:bz,:czy)");
// The copy carries the journal row's own 编号.
const QString kInsertCopy = QStringLiteral(
    "insert into [购买私教副本] ([编号],[购买日期],[会员卡号],[会员姓名],[教练姓名],[单价],[数量],[总金额],[状态],[备注],"
    "[操作员]) select [编号],[购买日期],[会员卡号],[会员姓名],[教练姓名],[单价],[数量],[总金额],[状态],[备注],[操作员] "
    "from [购买私教] where [编号]=:bh");
const QString kPurchaseLeft =
    QStringLiteral("select [编号],[会员卡号],[教练姓名],[数量] from [购买私教副本] where [编号]=:bh");
const QString kInsertUse = QStringLiteral(
    "insert into [私教消费] ([消费日期],[会员卡号],[会员姓名],[消费数量],[教练],[备注],[操作员]) "
    "values(:xfrq,:hykh,:hyxm,:xfsl,:jl,:bz,:czy)");
// Lessons used come off what the purchase has left as the row stands, and only while it
// has that many.
const QString kLowerCopy = QStringLiteral(
    "update [购买私教副本] set [数量]=coalesce([数量],0)-:sl where [编号]=:bh and [数量]>=:sl");
const QString kSetCoach = QStringLiteral("update [会员信息] set [健身教练]=:jlxm where [会员卡号]=:hykh");
const QString kCoach = QStringLiteral("select [健身教练] from [会员信息] where [会员卡号]=:hykh");

} // namespace

// Filled by position: card, name, type and status are all strings here, so swapping two would
// still compile.
TrainingMember trainingMember(const members::Member& m) { return {m.card, m.name, m.type, m.status, m.expires}; }

std::optional<TrainingMember> readTrainingMember(db::DataModule& dm, const QString& card) {
    db::Statement st(dm.mainADOC, kMember);
    st.bind(QStringLiteral("hykh"), card);
    if (!st.next()) return std::nullopt;
    return TrainingMember{st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                          st.value(3).toString(), core::parseDate(st.value(4).toString())};
}

// A member without purchases has no rows to sum; the null result converts to 0, so the answer is 0
// and not an error.
long long lessonsLeft(db::DataModule& dm, const QString& card) {
    return std::llround(db::scalar(dm.mainADOC, kLessonsLeft, {{QStringLiteral("hykh"), card}}).toDouble());
}

QString lessonsText(long long n) { return QString::number(n) + QStringLiteral("次"); }

// Text that is empty, not a number or beyond int gives 0, and a negative number comes through as
// it is. The checks refuse both, since they require a quantity above 0.
int quantityOf(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The first failing test decides the message, so the order matters. A gift still needs a coach and
// a positive quantity, but skips the amount test because its price is stored as 0.
PurchaseRefusal checkPurchase(const Purchase& p) {
    if (!p.member.loaded()) return PurchaseRefusal::NoMember;
    if (p.coach.isEmpty()) return PurchaseRefusal::NoCoach;
    if (p.quantity <= 0) return PurchaseRefusal::NoQuantity;
    if (!p.gift && !core::Money::lineFits(p.unitPrice, p.quantity, 1.0)) return PurchaseRefusal::TooMuch;
    return PurchaseRefusal::None;
}

QString refusalText(PurchaseRefusal r) {
    switch (r) {
    case PurchaseRefusal::NoMember: return QStringLiteral("请选择会员！");
    case PurchaseRefusal::NoCoach: return QStringLiteral("请选择教练！");
    case PurchaseRefusal::NoQuantity: return QStringLiteral("购买数量不能为空或零！");
    case PurchaseRefusal::TooMuch: return QStringLiteral("购买金额过大，请检查单价和数量！");
    case PurchaseRefusal::None: break;
    }
    // Reached for None, which has no message: the text is empty.
    return {};
}

long long savePurchase(db::DataModule& dm, const Purchase& p, const QString& operatorName) {
    const PurchaseRefusal r = checkPurchase(p);
    if (r != PurchaseRefusal::None) throw core::Error(refusalText(r));
    // A gift drops whatever price was typed, which makes the total 0 too.
    const core::Money price = p.gift ? core::Money() : p.unitPrice;
    // At 150.00 for 10 lessons this is 15000 × 10 = 150000 cents, or 1500.00. The amount test in
    // checkPurchase has already bounded the product.
    const core::Money total = core::Money::fromCents(price.cents() * p.quantity); // whole cents, exact
    db::Transaction tx(dm.mainADOC);
    dm.run(kInsertPurchase, {{QStringLiteral("gmrq"), p.date},
                             {QStringLiteral("hykh"), p.member.card},
                             {QStringLiteral("hyxm"), p.member.name},
                             {QStringLiteral("jlxm"), p.coach},
                             {QStringLiteral("dj"), QVariant::fromValue(price)},
                             {QStringLiteral("sl"), p.quantity},
                             {QStringLiteral("zje"), QVariant::fromValue(total)},
                             {QStringLiteral("zt"), p.gift ? QStringLiteral("赠送") : QStringLiteral("购买")},
                             {QStringLiteral("bz"), p.remark.trimmed()},
                             {QStringLiteral("czy"), operatorName}});
    // The row just inserted, whatever else was inserted before: the id the engine gave it.
    const long long id = dm.mainADOC.insertedId();
    // Copied from the stored journal row, so both start with equal values. From here on the copy's
    // 数量 is the balance that consumptions draw on.
    dm.run(kInsertCopy, {{QStringLiteral("bh"), id}});
    const QString what = p.gift ? QStringLiteral("赠送私教 %1，教练 %2，%3节").arg(p.member.name, p.coach).arg(p.quantity)
                                : QStringLiteral("购买私教 %1，教练 %2，%3节 × %4").arg(p.member.name, p.coach).arg(p.quantity).arg(price.text());
    // Logged before the commit, so the purchase and its log entry are kept or dropped together.
    ops::logAction(dm, {QStringLiteral("购买私教"), p.member.card, what, total, {}, operatorName, {}});
    tx.commit();
    return id;
}

std::optional<PurchaseLeft> readPurchaseLeft(db::DataModule& dm, long long id) {
    db::Statement st(dm.mainADOC, kPurchaseLeft);
    st.bind(QStringLiteral("bh"), id);
    if (!st.next()) return std::nullopt;
    return PurchaseLeft{st.value(0).toLongLong(), st.value(1).toString(), st.value(2).toString(),
                        std::llround(st.value(3).toDouble())};
}

QString refusalText(ConsumptionRefusal r) {
    switch (r) {
    case ConsumptionRefusal::NoMember: return QStringLiteral("请选择会员！");
    case ConsumptionRefusal::NoQuantity: return QStringLiteral("消费数量不能为空或零！");
    case ConsumptionRefusal::NoPurchase: return QStringLiteral("该会员没有购买过私教不能消费！");
    case ConsumptionRefusal::TooMany: return QStringLiteral("消费数量不能大于余额数量！");
    case ConsumptionRefusal::None: break;
    }
    return {};
}

// A purchase id of 0, an unknown id, another member's purchase and a used-up one all end as
// NoPurchase. With 5 lessons left, 6 is TooMany; 5 passes and leaves 0, after which the same
// purchase gives NoPurchase.
ConsumptionRefusal checkConsumption(db::DataModule& dm, const Consumption& c) {
    if (!c.member.loaded()) return ConsumptionRefusal::NoMember;
    if (c.quantity <= 0) return ConsumptionRefusal::NoQuantity;
    const std::optional<PurchaseLeft> p = c.purchaseId ? readPurchaseLeft(dm, c.purchaseId) : std::nullopt;
    if (!p || p->card != c.member.card || p->left <= 0) return ConsumptionRefusal::NoPurchase;
    if (c.quantity > p->left) return ConsumptionRefusal::TooMany;
    return ConsumptionRefusal::None;
}

QString saveConsumption(db::DataModule& dm, const Consumption& c, const QString& operatorName) {
    db::Transaction tx(dm.mainADOC);
    const ConsumptionRefusal r = checkConsumption(dm, c);
    if (r != ConsumptionRefusal::None) throw core::Error(refusalText(r));
    // Dereferenced without a test: the check just above has passed only because this row was
    // found.
    const PurchaseLeft p = *readPurchaseLeft(dm, c.purchaseId);
    // The update repeats the balance condition in its where clause. If the row no longer has
    // enough lessons, no row changes and the throw leaves the transaction uncommitted.
    if (dm.run(kLowerCopy, {{QStringLiteral("sl"), c.quantity}, {QStringLiteral("bh"), p.id}}) == 0)
        throw core::Error(refusalText(ConsumptionRefusal::TooMany));
    // Read again after the update, so this is the balance that remains.
    const long long left = readPurchaseLeft(dm, p.id)->left;
    dm.run(kInsertUse, {{QStringLiteral("xfrq"), c.date},
                        {QStringLiteral("hykh"), c.member.card},
                        {QStringLiteral("hyxm"), c.member.name},
                        {QStringLiteral("xfsl"), c.quantity},
                        {QStringLiteral("jl"), p.coach},
                        {QStringLiteral("bz"), c.remark.trimmed()},
                        {QStringLiteral("czy"), operatorName}});
    // The earlier balance is worked back from the new one: taking 3 from 10 leaves 7, and the log
    // shows 7 + 3 = 10 changing to 7.
    ops::logAction(dm, {QStringLiteral("私教消费"), c.member.card,
                        QStringLiteral("私教消费 %1节，教练 %2；").arg(c.quantity).arg(p.coach) +
                            ops::changed(QStringLiteral("剩余数量"), QString::number(left + c.quantity),
                                         QString::number(left)),
                        {}, {}, operatorName, {}});
    tx.commit();
    return p.coach;
}

// The old coach must be read before the update, or the log would show the new name on both sides.
// An unknown card shows up as an update that touches no row, and throws.
void setMemberCoach(db::DataModule& dm, const QString& card, const QString& coach) {
    db::Transaction tx(dm.mainADOC);
    const QString before = db::scalar(dm.mainADOC, kCoach, {{QStringLiteral("hykh"), card}}).toString();
    if (dm.run(kSetCoach, {{QStringLiteral("jlxm"), coach}, {QStringLiteral("hykh"), card}}) == 0)
        throw core::Error(QStringLiteral("会员卡号不存在！"));
    ops::logAction(dm, {QStringLiteral("选择教练"), card, ops::changed(QStringLiteral("健身教练"), before, coach), {}, {},
                        {}, {}});
    tx.commit();
}

// The unnamed transaction parameter makes the caller show that one is open; nothing is committed
// here. Table names cannot be bound as parameters, so they are put into the text from this fixed
// list. A table without rows for the card is no error.
void moveCard(db::DataModule& dm, const db::Transaction&, const QString& from, const QString& to) {
    for (const char* table : {"购买私教", "购买私教副本", "私教消费", "会员私教汇总"})
        dm.run(QStringLiteral("update [%1] set [会员卡号]=:xkh where [会员卡号]=:hykh").arg(QString::fromUtf8(table)),
               {{QStringLiteral("xkh"), to}, {QStringLiteral("hykh"), from}});
}

// The journals 购买私教 and 私教消费 keep their rows as history. With the copies gone, lessonsLeft gives 0
// for the card. Committing is again left to the caller.
void forgetMember(db::DataModule& dm, const db::Transaction&, const QString& card) {
    for (const char* table : {"购买私教副本", "会员私教汇总"})
        dm.run(QStringLiteral("delete from [%1] where [会员卡号]=:hykh").arg(QString::fromUtf8(table)),
               {{QStringLiteral("hykh"), card}});
}

} // namespace training
