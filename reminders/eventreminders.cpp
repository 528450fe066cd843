/*
 * Keeps the event reminders of members and answers the query page. An entry is checked, turned
 * into one text form per kind and written together with its log row in one transaction;
 * entryFromStored takes that text apart again for editing. Queries either pass on to the
 * due-reminder functions or select stored events by comparing those texts, so the fixed width of
 * the stored forms is what makes the ranges work. The resulting rows can then be put into 临时事件提醒
 * through fillQueryTable.
 */
#include "reminders/eventreminders.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "ops/actionlog.h"

namespace reminders {
namespace {

const QString kInsert = QStringLiteral(
    "insert into [事件提醒] ([会员卡号],[会员姓名],[会员类型],[提醒类型],[提醒时间],[提醒内容]) "
    "values(:hykh,:hyxm,:hylx,:txlx,:txsj,:txnr)");
// Shares its parameter names with kInsert, so bindEntry serves both; only bh has to be added.
const QString kUpdate = QStringLiteral(
    "update [事件提醒] set [会员卡号]=:hykh,[会员姓名]=:hyxm,[会员类型]=:hylx,[提醒类型]=:txlx,[提醒时间]=:txsj,"
    "[提醒内容]=:txnr where [编号]=:bh");
const QString kFind = QStringLiteral(
    "select [编号],[会员卡号],[会员姓名],[会员类型],[提醒类型],[提醒时间],[提醒内容] from [事件提醒] where [编号]=:bh");
const QString kDelete = QStringLiteral("delete from [事件提醒] where [编号]=:bh");
// Goes by card, time and content instead of 编号, so identical reminders of a card are deleted
// together.
const QString kDeleteOfMember = QStringLiteral(
    "delete from [事件提醒] where [会员卡号]=:hykh and [提醒时间]=:txsj and [提醒内容]=:txnr");

// Reminders of one kind for the query page, by kind and then in the order entered.
const QString kOneOff = QStringLiteral(
    "select [会员卡号],[会员姓名],[会员类型],[提醒类型],[提醒时间],[提醒内容] from [事件提醒] "
    "where [提醒类型]=0 and [提醒时间]>=:from and [提醒时间]<=:to order by [编号]");
// Times are compared as text, which follows clock order only because every field has two digits:
// "08:30:00" sorts before "17:00:00".
const QString kDailyRange = QStringLiteral(
    "select [会员卡号],[会员姓名],[会员类型],[提醒类型],[提醒时间],[提醒内容] from [事件提醒] "
    "where [提醒类型]=1 and [提醒时间]>=:from and [提醒时间]<=:to order by [编号]");
// The stored text starts with the day, so "05 08:00:00" gives 5, compared as a number with the
// integer bounds.
const QString kMonthlyRange = QStringLiteral(
    "select [会员卡号],[会员姓名],[会员类型],[提醒类型],[提醒时间],[提醒内容] from [事件提醒] "
    "where [提醒类型]=2 and cast(substr([提醒时间],1,2) as integer)>=:from "
    "and cast(substr([提醒时间],1,2) as integer)<=:to order by [编号]");
// Compares the leading "mm-dd" as text: "02-29 09:00:00" lies between "02-10" and "03-05". A range
// running over the year's end, such as "12-20" to "01-10", matches nothing.
const QString kYearlyRange = QStringLiteral(
    "select [会员卡号],[会员姓名],[会员类型],[提醒类型],[提醒时间],[提醒内容] from [事件提醒] "
    "where [提醒类型]=3 and substr([提醒时间],1,5)>=:from and substr([提醒时间],1,5)<=:to order by [编号]");
const QString kEvery = QStringLiteral(
    "select [会员卡号],[会员姓名],[会员类型],[提醒类型],[提醒时间],[提醒内容] from [事件提醒] "
    "order by [提醒类型],[编号]");
const QString kLeadTimes = QStringLiteral("select [生日提醒],[会员提醒],[衣柜提醒] from [其它设置]");

const QString kEmptyQuery = QStringLiteral("delete from [临时事件提醒]");
const QString kAddQuery = QStringLiteral(
    "insert into [临时事件提醒] ([会员卡号],[会员姓名],[会员类型],[提醒类型],[提醒时间],[提醒内容]) "
    "values(:hykh,:hyxm,:hylx,:txlx,:txsj,:txnr)");

// Pads with a zero, 7 becoming "07"; the substr positions and text comparisons of the range
// queries depend on this width.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

bool digitsAt(const QString& t, std::initializer_list<int> at) {
    for (int i : at)
        if (i >= t.size() || !t[i].isDigit()) return false;
    return true;
}

// "hh:nn:ss" with its fields in range.
std::optional<EntryRefusal> checkTime(const QString& t) {
    // The length is tested first, so the indexes that follow stay inside the text. "8:30:00" has
    // seven characters and is refused.
    if (t.size() != 8 || t[2] != QLatin1Char(':') || t[5] != QLatin1Char(':') || !digitsAt(t, {0, 1, 3, 4, 6, 7}))
        return EntryRefusal{QStringLiteral("请输入完整的提醒时间（时:分:秒）！"), EntryField::Time};
    // The digits are known to be there by now, so toInt cannot fail; "23:59:59" is the latest time
    // accepted.
    if (t.left(2).toInt() > 23) return EntryRefusal{QStringLiteral("提醒时间的小时不能大于23！"), EntryField::Time};
    if (t.mid(3, 2).toInt() > 59 || t.mid(6, 2).toInt() > 59)
        return EntryRefusal{QStringLiteral("提醒时间的分钟和秒不能大于59！"), EntryField::Time};
    return std::nullopt;
}

// Turns a refusal into an exception. The writing functions call it before they open a transaction,
// so a refused entry never reaches the database.
void requireAccepted(const ReminderEntry& e) {
    if (const auto refusal = checkEntry(e)) throw core::Error(refusal->message);
}

// Content is trimmed here, and the log texts trim it the same way, so the log shows what was
// stored.
void bindEntry(QVariantMap& p, const ReminderEntry& e) {
    p.insert(QStringLiteral("hykh"), e.card);
    p.insert(QStringLiteral("hyxm"), e.name);
    p.insert(QStringLiteral("hylx"), e.cardType);
    p.insert(QStringLiteral("txlx"), e.kind);
    p.insert(QStringLiteral("txsj"), storedTime(e));
    p.insert(QStringLiteral("txnr"), e.content.trimmed());
}

QString describe(int kind, const QString& when, const QString& content) {
    return frontdesk::eventKindName(kind) + QLatin1Char(' ') + when + QLatin1Char(' ') + content;
}

// The selected columns must come in the field order of ClubReminder, because they are read by
// position. The stored kind number is replaced by its word on the way.
std::vector<ClubReminder> events(db::DataModule& dm, const QString& sql, const QVariantMap& params) {
    std::vector<ClubReminder> out;
    db::Statement st(dm.mainADOC, sql);
    for (auto it = params.begin(); it != params.end(); ++it) st.bind(it.key(), it.value());
    while (st.next())
        out.push_back({st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                       frontdesk::eventKindName(st.value(3).toInt()), st.value(4).toString(), st.value(5).toString()});
    return out;
}

} // namespace

std::optional<EntryRefusal> checkEntry(const ReminderEntry& e) {
    if (e.content.trimmed().isEmpty()) return EntryRefusal{QStringLiteral("提醒内容不能为空！"), EntryField::Content};
    switch (e.kind) {
    case OneOff:
        if (!e.date.isValid()) return EntryRefusal{QStringLiteral("请输入正确的提醒日期！"), EntryField::Date};
        break;
    case Daily: break;
    case Monthly:
        // Day 31 is accepted although some months are shorter, since a monthly entry names no
        // month to check against.
        if (e.day < 1 || e.day > 31) return EntryRefusal{QStringLiteral("提醒日期必须在01号至31号之间！"), EntryField::Day};
        break;
    // The braces give length a scope of its own; without them the jump to default would cross its
    // initialisation, which does not compile.
    case Yearly: {
        // Has to come before the length is worked out: a month outside 1 to 12 makes no valid date
        // and so has no length.
        if (e.month < 1 || e.month > 12)
            return EntryRefusal{QStringLiteral("提醒月份必须在01月至12月之间！"), EntryField::Month};
        // A leap year's length: a yearly reminder may fall on 29 February.
        const int length = QDate(2024, e.month, 1).daysInMonth();
        // For month 4 the length is 30, so day 31 is refused with a message naming both numbers;
        // 29 passes for month 2.
        if (e.day < 1 || e.day > length)
            return EntryRefusal{QStringLiteral("%1月只有%2天，请重新选择提醒日期！").arg(e.month).arg(length), EntryField::Day};
        break;
    }
    default: return EntryRefusal{QStringLiteral("请选择提醒类型！"), EntryField::Content};
    }
    // Every known kind ends here, as each one carries a time of day.
    return checkTime(e.time);
}

// Does no checking of its own, so entries to be stored go through checkEntry first. Yearly with
// month 3, day 5 and "08:30:00" gives "03-05 08:30:00"; Monthly with the same day gives "05
// 08:30:00".
QString storedTime(const ReminderEntry& e) {
    switch (e.kind) {
    case OneOff: return core::dateText(e.date) + QLatin1Char(' ') + e.time;
    case Daily: return e.time;
    case Monthly: return twoDigits(e.day) + QLatin1Char(' ') + e.time;
    case Yearly: return twoDigits(e.month) + QLatin1Char('-') + twoDigits(e.day) + QLatin1Char(' ') + e.time;
    default: return e.time;
    }
}

// The reverse of storedTime, reading by fixed positions. For a yearly "03-05 08:30:00" the month
// comes from position 0, the day from 3 and the time from 6.
ReminderEntry entryFromStored(int kind, const QString& when, const ReminderEntry& defaults) {
    ReminderEntry e = defaults;
    e.kind = kind;
    // Writes to the field only when the digits convert, so an unreadable part keeps its default.
    auto number = [&](int from, int length, int& into) {
        bool ok = false;
        const int n = when.mid(from, length).toInt(&ok);
        if (ok) into = n;
    };
    switch (kind) {
    case OneOff: {
        const QDate d = QDate::fromString(when.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) e.date = d;
        // Position 10 holds the space, so a time is present only when the text is longer than 11
        // characters.
        if (when.size() > 11) e.time = when.mid(11, 8);
        break;
    }
    case Daily: e.time = when; break;
    case Monthly:
        number(0, 2, e.day);
        if (when.size() > 3) e.time = when.mid(3, 8);
        break;
    case Yearly:
        number(0, 2, e.month);
        number(3, 2, e.day);
        if (when.size() > 6) e.time = when.mid(6, 8);
        break;
    default: break;
    }
    return e;
}

std::optional<StoredReminder> findReminder(db::DataModule& dm, long long id) {
    db::Statement st(dm.mainADOC, kFind);
    st.bind(QStringLiteral("bh"), id);
    if (!st.next()) return std::nullopt;
    // Filled by position: the column order of kFind has to match the field order of
    // StoredReminder.
    return StoredReminder{st.value(0).toLongLong(), st.value(1).toString(), st.value(2).toString(),
                          st.value(3).toString(), st.value(4).toInt(),      st.value(5).toString(),
                          st.value(6).toString()};
}

long long addReminder(db::DataModule& dm, const ReminderEntry& e, const QString& operatorName, const QDateTime& now) {
    requireAccepted(e);
    db::Transaction tx(dm.mainADOC);
    QVariantMap p;
    bindEntry(p, e);
    dm.run(kInsert, p);
    // Read straight after the insert, before the log row is written, so that it is the reminder's
    // own id.
    const long long id = dm.mainADOC.insertedId();
    ops::logAction(dm, {QStringLiteral("增加提醒"), e.card, describe(e.kind, storedTime(e), e.content.trimmed()), {}, {},
                        operatorName, now});
    tx.commit();
    return id;
}

void updateReminder(db::DataModule& dm, long long id, const ReminderEntry& e, const QString& operatorName,
                    const QDateTime& now) {
    requireAccepted(e);
    db::Transaction tx(dm.mainADOC);
    // Read before the update, inside the same transaction, because the log needs the old text
    // beside the new one.
    const std::optional<StoredReminder> before = findReminder(dm, id);
    if (!before) throw core::Error(QStringLiteral("该提醒已被删除，不能修改！"));
    QVariantMap p;
    bindEntry(p, e);
    p.insert(QStringLiteral("bh"), id);
    dm.run(kUpdate, p);
    const QString oldText = describe(before->kind, before->when, before->content);
    const QString newText = describe(e.kind, storedTime(e), e.content.trimmed());
    ops::logAction(dm, {QStringLiteral("修改提醒"), e.card, ops::changed(QStringLiteral("提醒"), oldText, newText), {}, {},
                        operatorName, now});
    tx.commit();
}

void deleteReminder(db::DataModule& dm, long long id, const QString& operatorName, const QDateTime& now) {
    db::Transaction tx(dm.mainADOC);
    const std::optional<StoredReminder> r = findReminder(dm, id);
    if (!r) return; // already gone: nothing to do
    // The row was read first, since its card and text are needed for the log once it is gone.
    dm.run(kDelete, {{QStringLiteral("bh"), id}});
    ops::logAction(dm, {QStringLiteral("删除提醒"), r->card, describe(r->kind, r->when, r->content), {}, {}, operatorName,
                        now});
    tx.commit();
}

// Holds for "会员到期提醒" and "衣柜到期提醒" but not for "生日提醒" or "一次性提醒".
bool isExpiryRow(const QString& kindWord) { return kindWord.contains(QStringLiteral("到期提醒")); }

// The arguments have to equal the stored texts exactly. With three identical reminders the result
// is 3 and a single log row ends in "（3条）".
int deleteMemberReminders(db::DataModule& dm, const QString& card, const QString& when, const QString& content,
                          const QString& operatorName, const QDateTime& now) {
    db::Transaction tx(dm.mainADOC);
    const int n = dm.run(kDeleteOfMember,
                         {{QStringLiteral("hykh"), card}, {QStringLiteral("txsj"), when}, {QStringLiteral("txnr"), content}});
    // A birthday row matches no stored reminder: nothing was written, nothing to log.
    if (n > 0) {
        QString summary = QStringLiteral("删除提醒 ") + when + QLatin1Char(' ') + content;
        if (n > 1) summary += QStringLiteral("（%1条）").arg(n);
        ops::logAction(dm, {QStringLiteral("删除提醒"), card, summary, {}, {}, operatorName, now});
    }
    tx.commit();
    return n;
}

// Indexed by the enum's value, so the words must stay in the order of QueryKind: Locker is 3 and
// gives "衣柜到期".
QString queryKindText(QueryKind k) {
    static const char* const words[] = {"所有提醒", "生日提醒", "会员到期", "衣柜到期", "一次性", "每天", "每月", "每年"};
    return QString::fromUtf8(words[static_cast<int>(k)]);
}

std::vector<ClubReminder> queryReminders(db::DataModule& dm, const ReminderQuery& q, const QDate& today) {
    switch (q.kind) {
    case QueryKind::Birthday: return dueBirthdays(dm, today, q.leadDays);
    case QueryKind::CardExpiry: return dueCardExpiries(dm, today, q.leadDays);
    case QueryKind::Locker: return dueLockers(dm, today, q.leadDays);
    case QueryKind::OneOff:
        // The bounds take in both days whole, so equal from and to dates cover that one day.
        return events(dm, kOneOff,
                      {{QStringLiteral("from"), core::dateText(q.from) + QStringLiteral(" 00:00:00")},
                       {QStringLiteral("to"), core::dateText(q.to) + QStringLiteral(" 23:59:59")}});
    case QueryKind::Daily:
        return events(dm, kDailyRange, {{QStringLiteral("from"), q.timeFrom}, {QStringLiteral("to"), q.timeTo}});
    case QueryKind::Monthly:
        return events(dm, kMonthlyRange, {{QStringLiteral("from"), q.dayFrom}, {QStringLiteral("to"), q.dayTo}});
    case QueryKind::Yearly:
        return events(dm, kYearlyRange,
                      {{QStringLiteral("from"), twoDigits(q.monthFrom) + QLatin1Char('-') + twoDigits(q.dayOfMonthFrom)},
                       {QStringLiteral("to"), twoDigits(q.monthTo) + QLatin1Char('-') + twoDigits(q.dayOfMonthTo)}});
    // Uses the stored lead times and ignores q.leadDays. Without a settings row they stay 0, which
    // still lists today's birthdays and whatever expires by today.
    case QueryKind::All: {
        int birthday = 0, member = 0, locker = 0;
        {
            // The inner block ends this statement before the queries below open theirs.
            db::Statement st(dm.mainADOC, kLeadTimes);
            if (st.next()) {
                birthday = st.value(0).toInt();
                member = st.value(1).toInt();
                locker = st.value(2).toInt();
            }
        }
        std::vector<ClubReminder> rows = dueBirthdays(dm, today, birthday);
        append(rows, dueCardExpiries(dm, today, member));
        append(rows, dueLockers(dm, today, locker));
        append(rows, events(dm, kEvery, {}));
        return rows;
    }
    }
    // Reached only by a value outside the enum, as every case returns.
    return {};
}

int fillQueryTable(db::DataModule& dm, const std::vector<ClubReminder>& rows) {
    // Closed while the table is rewritten and opened again after the commit, so that it reads the
    // new rows.
    dm.ADODS_tmpsjtx.close();
    db::Transaction tx(dm.mainADOC);
    dm.run(kEmptyQuery);
    db::Statement st(dm.mainADOC, kAddQuery);
    for (const ClubReminder& r : rows) {
        st.bind(QStringLiteral("hykh"), r.card);
        st.bind(QStringLiteral("hyxm"), r.name);
        st.bind(QStringLiteral("hylx"), r.cardType);
        st.bind(QStringLiteral("txlx"), r.kind);
        st.bind(QStringLiteral("txsj"), r.when);
        st.bind(QStringLiteral("txnr"), r.content);
        st.exec();
        // One prepared statement serves all rows, so it is reset before the next values are bound.
        st.reset();
    }
    tx.commit();
    dm.ADODS_tmpsjtx.open();
    return static_cast<int>(rows.size());
}

} // namespace reminders
