#include "frontdesk/cardlookup.h"

#include "core/datetext.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "members/leave.h"

#include <cmath>

namespace frontdesk {
namespace {

const QString kSettings = QStringLiteral("select [会员提醒],[衣柜提醒],[生日提醒] from [其它设置]");
const QString kLastVisit =
    QStringLiteral("select [登记时间] from [会员登记] where [会员卡号]=:hykh order by [登记时间] DESC");
// Every running rental of the card, oldest first: the panel shows the one of the
// member's locker, the reminders take the first.
const QString kRentals = QStringLiteral(
    "select [衣柜编号],[截止日期] from [衣柜出租] where [会员卡号]=:hykh and [出租状态]='租用' order by [编号]");
// In the order the leave was entered, so that "the first" is always the same row.
const QString kLeave =
    QStringLiteral("select [开始日期],[结束日期] from [会员请假] where [会员卡号]=:hykh order by [编号]");
const QString kEvents = QStringLiteral(
    "select [提醒类型],[提醒时间],[提醒内容] from [事件提醒] where [会员卡号]=:hykh order by [编号]");

QString dateLabel(const QDate& d) { return d.isValid() ? core::dateText(d) : QString(); }

} // namespace

QString countText(long long n, const QString& unit) { return QString::number(n) + unit; }

ReminderDays readReminderDays(db::DataModule& dm) {
    db::Statement st(dm.mainADOC, kSettings);
    ReminderDays d;
    if (st.next()) {
        d.member = st.value(0).toInt();
        d.locker = st.value(1).toInt();
        d.birthday = st.value(2).toInt();
    }
    return d;
}

std::optional<DeskMember> lookupMember(db::DataModule& dm, const QString& card, const QDate& today) {
    db::Dataset& row = dm.reopen(dm.ADOQ_hykhxx, {{QStringLiteral("hykh"), card}});
    if (row.isEmpty()) return std::nullopt;

    DeskMember m;
    m.card = row.text(QStringLiteral("会员卡号"));
    m.name = row.text(QStringLiteral("会员姓名"));
    m.type = row.text(QStringLiteral("会员类型"));
    m.status = row.text(QStringLiteral("会员状态"));
    m.visits = row.integer(QStringLiteral("刷卡次数"));
    m.remaining = row.integer(QStringLiteral("有效次数"));
    m.balance = row.money(QStringLiteral("卡内余额"));
    m.points = std::llround(row.number(QStringLiteral("会员积分")));
    m.opened = core::parseDate(row.text(QStringLiteral("开卡日期")));
    m.expires = core::parseDate(row.text(QStringLiteral("到期日期")));
    m.birthday = row.text(QStringLiteral("会员生日"));
    m.coach = row.text(QStringLiteral("健身教练"));
    m.consultant = row.text(QStringLiteral("会籍顾问"));
    m.locker = row.text(QStringLiteral("衣柜编号"));
    m.mobile = row.text(QStringLiteral("移动电话"));
    m.phone = row.text(QStringLiteral("固定电话"));
    m.photo = row.text(QStringLiteral("会员照片"));

    m.days = readReminderDays(dm);
    m.cardType = settings::findCardType(dm, m.type);
    {
        // Only the newest visit is wanted: the first row in the card's index order.
        db::Statement st(dm.mainADOC, kLastVisit);
        st.bind(QStringLiteral("hykh"), m.card);
        if (st.next()) m.lastVisit = core::parseDateTime(st.value(0).toString());
    }
    {
        db::Statement st(dm.mainADOC, kRentals);
        st.bind(QStringLiteral("hykh"), m.card);
        bool first = true;
        while (st.next()) {
            const QDate ends = core::parseDate(st.value(1).toString());
            if (first) m.rentalEnds = ends;
            first = false;
            if (!m.locker.isEmpty() && st.value(0).toString() == m.locker && !m.lockerExpires.isValid())
                m.lockerExpires = ends;
        }
    }
    {
        db::Statement st(dm.mainADOC, kLeave);
        st.bind(QStringLiteral("hykh"), m.card);
        while (st.next()) {
            const QDate from = core::parseDate(st.value(0).toString());
            const QDate to = core::parseDate(st.value(1).toString());
            if (from.isValid() && to.isValid() && members::onLeave(from, to, today)) {
                m.leaveToday = Leave{from, to};
                break;
            }
        }
    }
    {
        db::Statement st(dm.mainADOC, kEvents);
        st.bind(QStringLiteral("hykh"), m.card);
        while (st.next()) m.events.push_back({st.value(0).toInt(), st.value(1).toString(), st.value(2).toString()});
    }
    return m;
}

QString hintText(const DeskMember& m, const QDate& today) {
    QString hint;
    if (!m.activated()) hint = QStringLiteral("该会员还未开卡，首次登记时间为开卡时间。");
    if (m.expires.isValid()) {
        if (today >= m.expires)
            hint += QStringLiteral("该会员已经到期，请续费。");
        else if (today.daysTo(m.expires) <= m.days.member)
            hint += QStringLiteral("该会员快要到期，请即时续费。");
    }
    if (m.leaveToday)
        hint += QStringLiteral("该会员今天请假，请假日期为") + core::dateText(m.leaveToday->from) +
                QStringLiteral("至") + core::dateText(m.leaveToday->to) + QStringLiteral("。");
    if (m.lockerExpires.isValid()) {
        if (today >= m.lockerExpires)
            hint += QStringLiteral("该衣柜已经到期，请续租。");
        else if (today.daysTo(m.lockerExpires) <= m.days.locker)
            hint += QStringLiteral("该衣柜快要到期，请即时续租。");
    }
    return hint;
}

std::vector<QString> panelTexts(const DeskMember& m, const QDate& today) {
    const settings::CardType* t = m.cardType ? &*m.cardType : nullptr;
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
