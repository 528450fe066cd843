/*
 * Turns the choices made around the member list into db::Filter conditions that narrow its rows.
 * The tree and the card-number search both start from the status criterion, while the advanced
 * query starts from an empty filter and joins on whatever was set. An empty filter is how a helper
 * says that a criterion takes no part, so the parts can be joined without testing each one. Only
 * the locker list reads the database.
 */
#include "members/memberlist.h"

#include "db/datamodule.h"

#include <QDateTime>
#include <QTime>

namespace members {
namespace {

const QString kStatus = QStringLiteral("会员状态");

// An unset value and one of blanks alone both give the empty filter: " 12 " searches for "12",
// while "  " leaves the column unrestricted.
db::Filter containsText(const std::optional<QString>& text, const QString& column) {
    if (!text) return {};
    const QString t = text->trimmed();
    return t.isEmpty() ? db::Filter() : db::Filter::contains(column, t);
}

db::Filter equalsText(const std::optional<QString>& text, const QString& column) {
    if (!text) return {};
    const QString t = text->trimmed();
    return t.isEmpty() ? db::Filter() : db::Filter::equals(column, t);
}

// Date columns hold "yyyy-mm-dd 00:00:00"; the upper bound takes the whole last day, so
// a value carrying a time of that day is inside too.
db::Filter dateRange(const std::optional<AdvancedQuery::Dates>& d, const QString& column) {
    // With neither bound valid the column is left alone, so rows without a date stay in; one valid
    // bound is enough to shut them out.
    if (!d || (!d->from.isValid() && !d->to.isValid())) return {};
    // A card never opened has no date at all: outside every range.
    db::Filter f = db::Filter::notEquals(column, QString());
    if (d->from.isValid()) f = f && db::Filter::atLeast(column, QDateTime(d->from, QTime(0, 0)));
    if (d->to.isValid()) f = f && db::Filter::atMost(column, QDateTime(d->to, QTime(23, 59, 59)));
    return f;
}

} // namespace

db::Filter statusFilter(bool showDisabled) {
    return showDisabled ? db::Filter() : db::Filter::equals(kStatus, kActive);
}

db::Filter typeNodeFilter(bool showDisabled, const QString& type) {
    db::Filter f = statusFilter(showDisabled);
    if (!type.isEmpty()) f = f && db::Filter::equals(QStringLiteral("会员类型"), type);
    return f;
}

db::Filter cardSearchFilter(bool showDisabled, const QString& cardText) {
    db::Filter f = statusFilter(showDisabled);
    const QString t = cardText.trimmed();
    if (!t.isEmpty()) f = f && db::Filter::contains(QStringLiteral("会员卡号"), t);
    return f;
}

QString monthDayText(int month, int day) {
    // Both numbers are padded to two digits because the birthday range compares texts: "03-07"
    // sorts before "10-01", as in the calendar, whereas "3-7" would sort after it.
    return QStringLiteral("%1-%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

db::Filter advancedFilter(const AdvancedQuery& q) {
    db::Filter f;
    f = f && containsText(q.card, QStringLiteral("会员卡号"));
    f = f && containsText(q.name, QStringLiteral("会员姓名"));
    f = f && equalsText(q.type, QStringLiteral("会员类型"));
    f = f && equalsText(q.status, kStatus);
    f = f && containsText(q.mobile, QStringLiteral("移动电话"));
    f = f && containsText(q.phone, QStringLiteral("固定电话"));
    f = f && dateRange(q.joined, QStringLiteral("加入时间"));
    f = f && dateRange(q.opened, QStringLiteral("开卡日期"));
    f = f && dateRange(q.expires, QStringLiteral("到期日期"));
    if (q.birthday) {
        const QString column = QStringLiteral("会员生日");
        f = f && db::Filter::atLeast(column, monthDayText(q.birthday->fromMonth, q.birthday->fromDay)) &&
            db::Filter::atMost(column, monthDayText(q.birthday->toMonth, q.birthday->toDay));
    }
    f = f && equalsText(q.sex, QStringLiteral("性别"));
    f = f && equalsText(q.coach, QStringLiteral("健身教练"));
    f = f && equalsText(q.locker, QStringLiteral("衣柜编号"));
    f = f && equalsText(q.consultant, QStringLiteral("会籍顾问"));
    f = f && containsText(q.needs, QStringLiteral("健身需求"));
    f = f && containsText(q.remark, QStringLiteral("备注说明"));
    return f;
}

QStringList lockerCodes(db::DataModule& dm) {
    // The dataset is borrowed from the data module, so the codes are copied out before it is
    // closed.
    db::Dataset& q = dm.list(QStringLiteral("select [衣柜编号] from [衣柜设置] order by [编号]"));
    QStringList codes;
    for (int i = 0; i < q.recordCount(); ++i) codes << q.valueAt(i, 0).toString();
    q.close();
    return codes;
}

} // namespace members
