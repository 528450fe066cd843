/*
 * Builds a small database for the locker tests: lockers A1 to A3 at a deposit of 50 and two
 * members without a locker. Rentals go through the locker rules, while members and forced states
 * are written straight to the tables. The readers return table contents as text, and a test can
 * compare everything() before and after a refused action to show that nothing was written.
 */
#pragma once
// A club with lockers and members for the locker tests: lockers made by the batch add,
// members row by row, the rows of the ledger and the lockers as "a|b|c" texts.
#include "core/clock.h"
#include "lockers/catalogue.h"
#include "lockers/rental.h"
#include "tests/support/fixture.h"

#include <QDate>
#include <QStringList>

namespace lockertest {

inline core::Money yuan(double v) { return core::Money::fromYuan(v); }

// A null locker is stored as empty text, so the column holds '' and not null for a member without
// one.
inline void addMember(db::Connection& c, const QString& card, const QString& name,
                      const QString& type = QStringLiteral("年卡"), const QString& locker = QString()) {
    testsupport::insertRow(c, QStringLiteral("会员信息"),
                           {{QStringLiteral("会员卡号"), card},
                            {QStringLiteral("会员姓名"), name},
                            {QStringLiteral("会员类型"), type},
                            {QStringLiteral("会员状态"), QStringLiteral("可用")},
                            {QStringLiteral("会员生日"), QStringLiteral("00-00")},
                            {QStringLiteral("加入时间"), QDate(2024, 1, 2)},
                            {QStringLiteral("衣柜编号"), locker.isNull() ? QStringLiteral("") : locker}});
}

class Lockers : public testsupport::DataTest {
protected:
    Lockers() {
        lockers::addLockers(dm(), {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("3"), yuan(50), QString()});
        addMember(conn(), QStringLiteral("K1"), QStringLiteral("张三"));
        addMember(conn(), QStringLiteral("K2"), QStringLiteral("李四"), QStringLiteral("月卡"));
    }

    // The result is dereferenced unchecked, so the code has to exist.
    long long idOf(const QString& code) { return lockers::lockerByCode(dm(), code)->id; }

    // Writes the state alone and leaves member and end date as they are; a state of 已租 set here
    // would have no rental behind it.
    void setState(const QString& code, const QString& state) {
        dm().run(QStringLiteral("update [衣柜设置] set [状态]=:zt where [衣柜编号]=:ygbh"),
                 {{QStringLiteral("zt"), state}, {QStringLiteral("ygbh"), code}});
    }

    // Rents through the rule, today .. today + 30.
    lockers::RentProblem rent(const QString& card, const QString& code, double rentYuan = 40) {
        // The name is a dummy that must not be empty: the ledger is expected to show the member's
        // own name, 张三 for K1.
        const QDate today = core::today();
        return lockers::rentLocker(dm(), {card, QStringLiteral("名字"), QString()},
                                   {code, today, today.addDays(30), yuan(rentYuan), QStringLiteral("靠窗")}, today);
    }

    QStringList ledger() {
        return rows(QStringLiteral("select [会员卡号],[会员姓名],[衣柜编号],[衣柜名称],[出租状态],[登记日期],[起始日期],"
                                   "[截止日期],[租金],[押金],[备注],[会员类型] from [衣柜出租] order by [编号]"));
    }
    // Gives an empty text when no locker has the code.
    QString locker(const QString& code) {
        return rows(QStringLiteral("select [状态],[会员卡号],[会员姓名],[到期日期] from [衣柜设置] where [衣柜编号]=:k"),
                    {{QStringLiteral("k"), code}})
            .value(0);
    }
    QString memberLocker(const QString& card) {
        return one(QStringLiteral("select [衣柜编号] from [会员信息] where [会员卡号]=:k"), {{QStringLiteral("k"), card}})
            .toString();
    }
    // Every table a locker action writes, as it stands.
    QStringList everything() {
        // The ledger comes first, so a change in any listed column of a rental makes the
        // comparison fail.
        QStringList all = ledger();
        all << rows(QStringLiteral("select * from [衣柜设置] order by [编号]"));
        all << rows(QStringLiteral("select [会员卡号],[衣柜编号] from [会员信息] order by [会员卡号]"));
        all << rows(QStringLiteral("select * from [临时衣柜出租]"));
        return all;
    }
};

} // namespace lockertest
