/*
 * Turns a loaded member into display text for a given day, without touching the database.
 * panelTexts fills fixed positions and takes its last entry from hintText, which joins whichever
 * sentences apply.
 */
#include "frontdesk/cardlookup.h"

#include "core/datetext.h"

namespace frontdesk {
namespace {

// An invalid date gives an empty text, so the panel entry keeps its place.
QString dateLabel(const QDate& d) { return d.isValid() ? core::dateText(d) : QString(); }

} // namespace

QString countText(long long n, const QString& unit) { return QString::number(n) + unit; }

QString hintText(const members::Member& m, const QDate& today) {
    QString hint;
    if (!m.activated()) hint = QStringLiteral("该会员还未开卡，首次登记时间为开卡时间。");
    if (m.expires.isValid()) {
        // The expiry day itself counts as expired. With expiry on 10 June and m.days.member at 7,
        // the reminder shows from 3 to 9 June and the expired text from the 10th.
        if (today >= m.expires)
            hint += QStringLiteral("该会员已经到期，请续费。");
        else if (today.daysTo(m.expires) <= m.days.member)
            hint += QStringLiteral("该会员快要到期，请即时续费。");
    }
    if (m.leaveToday)
        hint += QStringLiteral("该会员今天请假，请假日期为") + core::dateText(m.leaveToday->from) +
                QStringLiteral("至") + core::dateText(m.leaveToday->to) + QStringLiteral("。");
    if (m.lockerExpires.isValid()) {
        // The same day boundaries as for the membership, with the locker's own number of warning
        // days.
        if (today >= m.lockerExpires)
            hint += QStringLiteral("该衣柜已经到期，请续租。");
        else if (today.daysTo(m.lockerExpires) <= m.days.locker)
            hint += QStringLiteral("该衣柜快要到期，请即时续租。");
    }
    return hint;
}

std::vector<QString> panelTexts(const members::Member& m, const QDate& today) {
    // Points into m, and is null for a member without a card type, whose slot text is then empty.
    const settings::CardType* t = m.cardType ? &*m.cardType : nullptr;
    // Readers go by position, so a new value or a changed order must be matched by the labels.
    return {m.card,
            m.name,
            m.type,
            m.status,
            countText(m.visits, QStringLiteral("次")),
            m.balance.labelText(),
            countText(m.points, QStringLiteral("分")),
            countText(m.remaining, QStringLiteral("次")),
            dateLabel(m.opened),
            dateLabel(m.expires),
            t ? settings::slotText(t->hasSlot, t->slotKind, t->time1, t->time2, t->time3) : QString(),
            m.lastVisit.isValid() ? core::dateTimeText(m.lastVisit) : QString(),
            m.coach,
            m.consultant,
            m.locker,
            dateLabel(m.lockerExpires),
            m.mobile,
            m.phone,
            hintText(m, today)};
}

} // namespace frontdesk
