/*
 * Inserts the 会员充值 row that records one payment.
 */
#include "members/paymentjournal.h"

#include "db/datamodule.h"

namespace members {
namespace {

const QString kJournal = QStringLiteral(
    "insert into [会员充值] ([充值日期],[会员卡号],[会员姓名],[充值金额],[优惠金额],[充值说明],[操作员],[备注]) "
    "values(:czrq,:hykh,:hyxm,:czje,:yhje,:czsm,:czy,:bz)");

} // namespace

// Opens no transaction of its own: a caller that ties the row to other writes, as saveCardPayment
// and saveRecharge do, opens one first. The remark loses its outer blanks here, so callers pass it
// as typed.
void journalPayment(db::DataModule& dm, const PaymentEntry& e) {
    dm.run(kJournal, {{QStringLiteral("czrq"), e.when},
                      {QStringLiteral("hykh"), e.card},
                      {QStringLiteral("hyxm"), e.name},
                      {QStringLiteral("czje"), QVariant::fromValue(e.amount)},
                      {QStringLiteral("yhje"), QVariant::fromValue(e.bonus)},
                      {QStringLiteral("czsm"), e.what},
                      {QStringLiteral("czy"), e.operatorName},
                      {QStringLiteral("bz"), e.remark.trimmed()}});
}

} // namespace members
