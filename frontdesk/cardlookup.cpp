#include "frontdesk/cardlookup.h"

#include "core/datetext.h"
#include "core/money.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "settings/cardtypes.h"

#include <cmath>

namespace frontdesk {
namespace {

const QString kSettings = QStringLiteral("select [会员提醒],[衣柜提醒],[生日提醒] from [其它设置]");
const QString kSlot =
    QStringLiteral("select [是否有时间段],[时间段类型],[时间1],[时间2],[时间3] from [会员卡类型] where [类型名称]=:lxmc");
const QString kLastVisit =
    QStringLiteral("select [登记时间] from [会员登记] where [会员卡号]=:hykh order by [登记时间] DESC");
const QString kLockerExpiry = QStringLiteral(
    "select [截止日期] from [衣柜出租] where [会员卡号]=:hykh and [衣柜编号]=:ygbh and [出租状态]='租用'");
// In the order the leave was entered, so that "the first" is always the same row.
const QString kLeave =
    QStringLiteral("select [开始日期],[结束日期] from [会员请假] where [会员卡号]=:hykh order by [编号]");

QString dateLabel(const QVariant& stored) { return core::dateText(core::parseDate(stored.toString())); }

} // namespace

QString countText(long long n, const QString& unit) { return QString::number(n) + unit; }

long long countOf(const QString& labelText) {
    QString t = labelText;
    const int cut = static_cast<int>(t.indexOf(QStringLiteral("次")));
    if (cut >= 0) t.truncate(cut);
    return t.trimmed().toLongLong();
}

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

std::optional<std::pair<QDate, QDate>> leaveToday(db::DataModule& dm, const QString& card, const QDate& today) {
    db::Statement st(dm.mainADOC, kLeave);
    st.bind(QStringLiteral("hykh"), card);
    while (st.next()) {
        const QDate from = core::parseDate(st.value(0).toString());
        const QDate to = core::parseDate(st.value(1).toString());
        if (from.isValid() && to.isValid() && from <= today && today <= to) return std::make_pair(from, to);
    }
    return std::nullopt;
}

QString hintText(const HintFacts& f, const QDate& today, const ReminderDays& days) {
    QString hint;
    if (!f.opened) hint = QStringLiteral("该会员还未开卡，首次登记时间为开卡时间。");
    if (f.expires.isValid()) {
        if (today >= f.expires)
            hint += QStringLiteral("该会员已经到期，请续费。");
        else if (today.daysTo(f.expires) <= days.member)
            hint += QStringLiteral("该会员快要到期，请即时续费。");
    }
    if (f.leaveFrom.isValid())
        hint += QStringLiteral("该会员今天请假，请假日期为") + core::dateText(f.leaveFrom) + QStringLiteral("至") +
                core::dateText(f.leaveTo) + QStringLiteral("。");
    if (f.lockerExpires.isValid()) {
        if (today >= f.lockerExpires)
            hint += QStringLiteral("该衣柜已经到期，请续租。");
        else if (today.daysTo(f.lockerExpires) <= days.locker)
            hint += QStringLiteral("该衣柜快要到期，请即时续租。");
    }
    return hint;
}

std::optional<Lookup> lookupCard(db::DataModule& dm, const QString& card, const QDate& today) {
    db::Dataset& m = dm.reopen(dm.ADOQ_hykhxx, {{QStringLiteral("hykh"), card}});
    if (m.isEmpty()) return std::nullopt;

    Lookup r;
    r.days = readReminderDays(dm);
    r.visitCount = m.integer(QStringLiteral("刷卡次数"));
    r.remainingCount = m.integer(QStringLiteral("有效次数"));
    r.card = m.text(QStringLiteral("会员卡号"));
    r.name = m.text(QStringLiteral("会员姓名"));
    r.type = m.text(QStringLiteral("会员类型"));
    r.status = m.text(QStringLiteral("会员状态"));
    r.visits = countText(r.visitCount, QStringLiteral("次"));
    r.balance = m.money(QStringLiteral("卡内余额")).labelText();
    r.points = countText(std::llround(m.number(QStringLiteral("会员积分"))), QStringLiteral("分"));
    r.remaining = countText(r.remainingCount, QStringLiteral("次"));
    r.opened = dateLabel(m.value(QStringLiteral("开卡日期")));
    r.expires = dateLabel(m.value(QStringLiteral("到期日期")));
    r.coach = m.text(QStringLiteral("健身教练"));
    r.consultant = m.text(QStringLiteral("会籍顾问"));
    r.locker = m.text(QStringLiteral("衣柜编号"));
    r.mobile = m.text(QStringLiteral("移动电话"));
    r.phone = m.text(QStringLiteral("固定电话"));

    {
        db::Statement st(dm.mainADOC, kSlot);
        st.bind(QStringLiteral("lxmc"), r.type);
        if (st.next())
            r.slot = settings::slotText(st.value(0).toLongLong() != 0, st.value(1).toInt(), st.value(2).toString(),
                                        st.value(3).toString(), st.value(4).toString());
    }
    {
        // Only the newest visit is wanted: the first row in the card's index order.
        db::Statement st(dm.mainADOC, kLastVisit);
        st.bind(QStringLiteral("hykh"), r.card);
        if (st.next()) {
            const QString stored = st.value(0).toString();
            const QDateTime t = core::parseDateTime(stored);
            r.lastVisit = t.isValid() ? core::dateTimeText(t) : stored;
        }
    }
    if (!r.locker.isEmpty()) {
        db::Statement st(dm.mainADOC, kLockerExpiry);
        st.bind(QStringLiteral("hykh"), r.card).bind(QStringLiteral("ygbh"), r.locker);
        if (st.next()) r.lockerExpiry = dateLabel(st.value(0));
    }

    HintFacts f;
    f.opened = !r.opened.isEmpty();
    f.expires = core::parseDate(r.expires);
    if (const auto leave = leaveToday(dm, r.card, today)) {
        f.leaveFrom = leave->first;
        f.leaveTo = leave->second;
    }
    f.lockerExpires = core::parseDate(r.lockerExpiry);
    r.hint = hintText(f, today, r.days);
    return r;
}

} // namespace frontdesk
