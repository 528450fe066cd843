#include "reminders/clubreminders.h"

#include "core/datetext.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "frontdesk/cardlookup.h"

#include <QHash>
#include <QSet>

namespace reminders {
namespace {

// Birthdays between two "mm-dd" texts of this year; the rule then drops texts that form
// no date. A lead time running past the year's end stops at 12-31: birthdays of January
// are not announced in December.
const QString kBirthdays = QStringLiteral(
    "select [会员卡号],[会员姓名],[会员类型],[会员生日] from [会员信息] "
    "where [会员生日]>=:from and [会员生日]<=:to order by [会员卡号]");
// Dates are stored as "yyyy-mm-dd 00:00:00": every expiry before the day after the last
// day of the lead time.
const QString kExpiries = QStringLiteral(
    "select [会员卡号],[会员姓名],[会员类型],[到期日期],[会员状态] from [会员信息] "
    "where [会员状态]='可用' and [到期日期] is not null and [到期日期]<:limit order by [会员卡号]");
// A renewal adds a 租用 row of its own to the rental, ending where the rental ends: the
// first row of each card and locker stands for the rental.
const QString kLockers = QStringLiteral(
    "select [会员卡号],[会员姓名],[会员类型],[截止日期],[衣柜编号] from [衣柜出租] "
    "where [出租状态]='租用' and [截止日期] is not null and [截止日期]<:limit order by [编号]");
// One-off reminders of today and every recurring one; the rule decides the recurring ones.
const QString kEvents = QStringLiteral(
    "select [会员卡号],[会员姓名],[会员类型],[提醒类型],[提醒时间],[提醒内容] from [事件提醒] "
    "where ([提醒类型]=0 and [提醒时间]>=:from and [提醒时间]<=:to) or [提醒类型] in (1,2,3) "
    "order by [提醒类型],[编号]");

// One row of the front desk's rule, as the tab of the member would show it.
void addDue(std::vector<ClubReminder>& out, const members::Member& m, const QDate& today) {
    for (const frontdesk::ReminderRow& r : frontdesk::reminderRows(dueReminders(m, today, frontdesk::ReminderPlace::Tab)))
        out.push_back({m.card, m.name, m.type, r.kind, r.when, r.content});
}

members::Member holder(const db::Statement& st) {
    members::Member m;
    m.card = st.value(0).toString();
    m.name = st.value(1).toString();
    m.type = st.value(2).toString();
    // Lead times large enough for every narrowed row: the statement has applied them.
    m.days = {1 << 30, 1 << 30, 0};
    return m;
}

QString monthDay(const QDate& d) { return d.toString(QStringLiteral("MM-dd")); }

// Whether a date's midnight exists on this machine's clock (a day that starts with a
// daylight-saving jump has none). Asking the time zone costs microseconds, and the club's
// expiries fall on a few hundred distinct days: each day is asked once per pass.
class Midnights {
public:
    bool exist(const QDate& d) {
        const auto known = m_known.constFind(d.toJulianDay());
        if (known != m_known.cend()) return *known;
        const bool valid = QDateTime(d, QTime(0, 0)).isValid();
        m_known.insert(d.toJulianDay(), valid);
        return valid;
    }

private:
    QHash<qint64, bool> m_known;
};

// core::parseDate for the one form dates are stored in ("yyyy-mm-dd 00:00:00"), read from
// its digits: the general parser costs tens of microseconds a row, which over the club's
// expired cards is most of the pass. Any other text goes to the general parser.
QDate storedDate(const QString& text, Midnights& midnights) {
    if (text.size() == 19 && text.endsWith(QStringLiteral(" 00:00:00")) && text[4] == QLatin1Char('-') &&
        text[7] == QLatin1Char('-')) {
        int n[8];
        const int at[8] = {0, 1, 2, 3, 5, 6, 8, 9};
        bool digits = true;
        for (int i = 0; i < 8 && digits; ++i) {
            const QChar c = text[at[i]];
            digits = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            n[i] = c.unicode() - '0';
        }
        if (digits) {
            const QDate d(n[0] * 1000 + n[1] * 100 + n[2] * 10 + n[3], n[4] * 10 + n[5], n[6] * 10 + n[7]);
            if (d.isValid() && midnights.exist(d)) return d;
        }
    }
    return core::parseDate(text);
}

} // namespace

std::vector<ClubReminder> dueBirthdays(db::DataModule& dm, const QDate& today, int leadDays) {
    std::vector<ClubReminder> out;
    if (leadDays < 0) return out;
    const QDate yearEnd(today.year(), 12, 31);
    const QDate last = today.daysTo(yearEnd) < leadDays ? yearEnd : today.addDays(leadDays);
    QString to = monthDay(last);
    // 29 February is kept on the 28th in other years.
    if (to == QStringLiteral("02-28")) to = QStringLiteral("02-29");
    db::Statement st(dm.mainADOC, kBirthdays);
    st.bind(QStringLiteral("from"), monthDay(today));
    st.bind(QStringLiteral("to"), to);
    while (st.next()) {
        members::Member m = holder(st);
        m.birthday = st.value(3).toString();
        m.days.birthday = leadDays;
        addDue(out, m, today);
    }
    return out;
}

std::vector<ClubReminder> dueCardExpiries(db::DataModule& dm, const QDate& today, int leadDays) {
    std::vector<ClubReminder> out;
    Midnights midnights;
    db::Statement st(dm.mainADOC, kExpiries);
    st.bind(QStringLiteral("limit"), core::storedDateText(today.addDays(static_cast<qint64>(leadDays) + 1)));
    while (st.next()) {
        members::Member m = holder(st);
        m.expires = storedDate(st.value(3).toString(), midnights);
        m.status = st.value(4).toString();
        m.days.member = leadDays;
        addDue(out, m, today);
    }
    return out;
}

std::vector<ClubReminder> dueLockers(db::DataModule& dm, const QDate& today, int leadDays) {
    std::vector<ClubReminder> out;
    Midnights midnights;
    db::Statement st(dm.mainADOC, kLockers);
    st.bind(QStringLiteral("limit"), core::storedDateText(today.addDays(static_cast<qint64>(leadDays) + 1)));
    QSet<QPair<QString, QString>> rentals; // card, locker
    while (st.next()) {
        const QPair<QString, QString> rental{st.value(0).toString(), st.value(4).toString()};
        if (rentals.contains(rental)) continue;
        rentals.insert(rental);
        members::Member m = holder(st);
        m.rentalEnds = storedDate(st.value(3).toString(), midnights);
        m.days.locker = leadDays;
        addDue(out, m, today);
    }
    return out;
}

std::vector<ClubReminder> dueEvents(db::DataModule& dm, const QDate& today) {
    std::vector<ClubReminder> out;
    const QString day = core::dateText(today);
    db::Statement st(dm.mainADOC, kEvents);
    st.bind(QStringLiteral("from"), day + QStringLiteral(" 00:00:00"));
    st.bind(QStringLiteral("to"), day + QStringLiteral(" 23:59:59"));
    while (st.next()) {
        members::Member m = holder(st);
        m.events.push_back({st.value(3).toInt(), st.value(4).toString(), st.value(5).toString()});
        addDue(out, m, today);
    }
    return out;
}

void append(std::vector<ClubReminder>& rows, std::vector<ClubReminder>&& more) {
    rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

} // namespace reminders
