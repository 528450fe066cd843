#pragma once
// The payment journal (会员充值): one row for every sum a member pays at the desk — a
// card bought with the member, a card payment, a top-up. The caller's transaction
// holds the row together with the rest of its action.
#include "core/money.h"

#include <QDateTime>
#include <QString>

namespace db {
class DataModule;
}

namespace members {

struct PaymentEntry {
    QDateTime when;      // 充值日期
    QString card;        // 会员卡号
    QString name;        // 会员姓名
    core::Money amount;  // 充值金额
    core::Money bonus;   // 优惠金额
    QString what;        // 充值说明: "交费等级：…", "续费等级：…", "会员交费"
    QString operatorName;
    QString remark;      // 备注, stored trimmed
};

void journalPayment(db::DataModule& dm, const PaymentEntry& e);

} // namespace members
