/*
 * Gathers a member from several tables into one value. lookupMember first reads the member's own
 * row, because its card number, type name and locker number steer the queries that follow; the
 * reminder lead times come from the settings. The last visit, rentals, leaves and event reminders
 * are read one after another, each statement closed by its block before the next one opens. The
 * fields of whatever isn't found keep their defaults, and only a missing member gives nullopt.
 */
#include "members/member.h"

#include "core/datetext.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "members/leave.h"

#include <cmath>

namespace members {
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

} // namespace

// Without a settings row the three lead times stay 0.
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

std::optional<Member> lookupMember(db::DataModule& dm, const QString& card, const QDate& today) {
    // The dataset belongs to the DataModule and is reopened by the next lookup, so its fields are
    // copied into `m` rather than handed out.
    db::Dataset& row = dm.reopen(dm.ADOQ_hykhxx, {{QStringLiteral("hykh"), card}});
    if (row.isEmpty()) return std::nullopt;

    Member m;
    m.card = row.text(QStringLiteral("会员卡号"));
    m.name = row.text(QStringLiteral("会员姓名"));
    m.type = row.text(QStringLiteral("会员类型"));
    m.status = row.text(QStringLiteral("会员状态"));
    m.visits = row.integer(QStringLiteral("刷卡次数"));
    m.remaining = row.integer(QStringLiteral("有效次数"));
    m.balance = row.money(QStringLiteral("卡内余额"));
    // Halves round away from zero: 2.5 points become 3.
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
        // Left invalid when the card has no visit.
        if (st.next()) m.lastVisit = core::parseDateTime(st.value(0).toString());
    }
    {
        db::Statement st(dm.mainADOC, kRentals);
        st.bind(QStringLiteral("hykh"), m.card);
        bool first = true;
        // One pass fills two dates. With locker 5 ending 05-01 and locker 8 ending 06-01, a member
        // whose locker is 8 gets rentalEnds 05-01 and lockerExpires 06-01. rentalEnds takes the
        // first row even if its date is invalid, while lockerExpires goes on to the first matching
        // row with a valid one.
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
            // Rows with an unreadable start or end are passed over, and the end day itself no
            // longer counts as leave.
            if (from.isValid() && to.isValid() && onLeave(from, to, today)) {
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

} // namespace members
