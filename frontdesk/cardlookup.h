#pragma once
// What only the front desk shows of a member: the hint and the panel's texts.
#include "members/member.h"

#include <QDate>
#include <QString>
#include <vector>

namespace frontdesk {

// The hint (提示信息): activation, expiry, leave today and the locker, in that order.
QString hintText(const members::Member& m, const QDate& today);

// The nineteen values of the panel in label order (Label25 … Label43).
std::vector<QString> panelTexts(const members::Member& m, const QDate& today);

// "n次", "n分": the display form of a count.
QString countText(long long n, const QString& unit);

} // namespace frontdesk
