/*
 * Puts the rows a front-desk test needs straight into the database, one short call per row, so a
 * test can build up a member's situation piece by piece. The card number ties visits, leave,
 * rentals and reminders to a member, and the type's name ties the member to a card type. Nothing
 * here checks these links, so a test can also write a member whose type has no row. The caller's
 * values are bound as named parameters, not pasted into the SQL.
 */
#pragma once
// Rows for front-desk tests: card types, members, visits, leave, lockers, reminders.
#include "db/connection.h"
#include "db/statement.h"
#include "tests/support/rulesfixture.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace club {

struct Type {
    // Not explicit, and with a default for every argument, so a call can pass a braced list: {} is
    // a 月卡 without limits, {十次卡, 10} a type with ten visits, {月卡, 0, 30} one of thirty days.
    Type(QString n = QStringLiteral("月卡"), int v = 0, int d = 0, double p = 0, int kind = 0, QString f = {},
         QString t = {}, QString w = {})
        : name(std::move(n)), visits(v), days(d), price(p), slotKind(kind), from(std::move(f)), to(std::move(t)),
          weekdays(std::move(w)) {}
    QString name;
    int visits;
    int days;
    double price;
    int slotKind; // 0 none, 1 daily, 2 weekdays
    // The first two are the daily window of kind 1. The third is a seven-character string for kind
    // 2, Monday first: 1010100 stands for 一三五.
    QString from, to, weekdays;
};

inline void addType(db::Connection& c, const Type& t) {
    // The type number is made from the name, so two types need different names to get different
    // numbers. A slotKind other than 0 also sets the flag column, even a kind that is not listed
    // above.
    db::execute(c,
                QStringLiteral("insert into [会员卡类型] ([类型编号],[类型名称],[有效次数],[有效天数],[售价],[折扣率],"
                               "[是否有时间段],[时间段类型],[时间1],[时间2],[时间3]) "
                               "values(:bh,:mc,:cs,:ts,:sj,1,:sjd,:lx,:t1,:t2,:t3)"),
                {{QStringLiteral("bh"), QStringLiteral("T-") + t.name},
                 {QStringLiteral("mc"), t.name},
                 {QStringLiteral("cs"), t.visits},
                 {QStringLiteral("ts"), t.days},
                 {QStringLiteral("sj"), t.price},
                 {QStringLiteral("sjd"), t.slotKind != 0},
                 {QStringLiteral("lx"), t.slotKind},
                 {QStringLiteral("t1"), t.from},
                 {QStringLiteral("t2"), t.to},
                 {QStringLiteral("t3"), t.weekdays}});
}

// A member of type `type`; `more` sets further columns of 会员信息 by name.
inline void addMember(db::Connection& c, const QString& card, const QString& name, const QString& type,
                      const QVariantMap& more = {}) {
    // Without `more` this is a usable member whose card was opened on 2024-01-02, with no expiry
    // date set here and a birthday that is no calendar day.
    QVariantMap cols{{QStringLiteral("会员卡号"), card},   {QStringLiteral("会员姓名"), name},
                     {QStringLiteral("会员类型"), type},   {QStringLiteral("会员状态"), QStringLiteral("可用")},
                     {QStringLiteral("会员生日"), QStringLiteral("00-00")}, {QStringLiteral("加入时间"), QDate(2024, 1, 2)},
                     {QStringLiteral("开卡日期"), QDate(2024, 1, 2)}};
    // insert() replaces the value of a key that is already there, so this has to run after the
    // defaults: a null 开卡日期 in `more` turns the member into one whose card was not opened yet.
    for (auto it = more.cbegin(); it != more.cend(); ++it) cols.insert(it.key(), it.value());
    testsupport::insertRow(c, QStringLiteral("会员信息"), cols);
}

inline void addVisit(db::Connection& c, const QString& card, const QDateTime& at,
                     const QString& op = QStringLiteral("前台")) {
    // Writes the visit row alone. The member's counters stay as they are, so a test that compares
    // them sets 刷卡次数 and 有效次数 itself.
    db::execute(c,
                QStringLiteral("insert into [会员登记] ([会员卡号],[会员姓名],[会员类型],[登记时间],[操作员]) "
                               "values(:hykh,'','',:djsj,:czy)"),
                {{QStringLiteral("hykh"), card}, {QStringLiteral("djsj"), at}, {QStringLiteral("czy"), op}});
}

inline void addLeave(db::Connection& c, const QString& card, const QDate& from, const QDate& to) {
    db::execute(c,
                QStringLiteral("insert into [会员请假] ([会员卡号],[请假日期],[开始日期],[结束日期]) "
                               "values(:hykh,:qj,:ks,:js)"),
                {{QStringLiteral("hykh"), card},
                 {QStringLiteral("qj"), from},
                 {QStringLiteral("ks"), from},
                 {QStringLiteral("js"), to}});
}

// The member's own 衣柜编号 is not set here; a test that expects the locker on the panel gives
// addMember the same number.
inline void addRental(db::Connection& c, const QString& card, const QString& locker, const QDate& end,
                      const QString& state = QStringLiteral("租用")) {
    db::execute(c,
                QStringLiteral("insert into [衣柜出租] ([会员卡号],[衣柜编号],[出租状态],[截止日期]) "
                               "values(:hykh,:ygbh,:zt,:jz)"),
                {{QStringLiteral("hykh"), card},
                 {QStringLiteral("ygbh"), locker},
                 {QStringLiteral("zt"), state},
                 {QStringLiteral("jz"), end}});
}

// `when` is text because its form depends on the type: a full date and time for 0, 每天 for 1, a day
// of the month such as 10 for 2, month and day such as 05-10 for 3.
inline void addEvent(db::Connection& c, const QString& card, int type, const QString& when, const QString& text) {
    db::execute(c,
                QStringLiteral("insert into [事件提醒] ([会员卡号],[提醒类型],[提醒时间],[提醒内容]) "
                               "values(:hykh,:lx,:sj,:nr)"),
                {{QStringLiteral("hykh"), card},
                 {QStringLiteral("lx"), type},
                 {QStringLiteral("sj"), when},
                 {QStringLiteral("nr"), text}});
}

inline void setReminderDays(db::Connection& c, int member, int locker, int birthday) {
    db::execute(c, QStringLiteral("update [其它设置] set [会员提醒]=:a,[衣柜提醒]=:b,[生日提醒]=:c"),
                {{QStringLiteral("a"), member}, {QStringLiteral("b"), locker}, {QStringLiteral("c"), birthday}});
}

} // namespace club
