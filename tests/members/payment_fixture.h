#pragma once
// A club with four card types and helpers to add members and payments, for the payment
// and payment-statistics tests.
#include "core/money.h"
#include "tests/support/rulesfixture.h"

#include <QDate>
#include <QVariant>

namespace paymenttest {

// The club on either fixture: RulesTest for the rules, DataTest for the windows.
template <class Fixture> class ClubOn : public Fixture {
protected:
    using Fixture::dm;
    using Fixture::conn;
    using Fixture::rows;
    ClubOn() {
        addType("01", "月卡", 0, 30, 100);
        addType("02", "季卡", 0, 90, 270);
        addType("03", "次卡", 20, 0, 150);
        addType("04", "年卡", 0, 365, 1000);
        dm().run(QStringLiteral("update [用户信息] set [用户名称]='健身俱乐部',[联系地址]='滨江路8号',[联系电话]='0571-8888'"));
    }

    void addType(const char* code, const char* name, int visits, int days, double price) {
        dm().run(QStringLiteral("insert into [会员卡类型] ([类型编号],[类型名称],[有效次数],[有效天数],[售价],[折扣率],"
                                "[是否有时间段]) values(:lxbh,:lxmc,:yxcs,:yxts,:sj,1,0)"),
                 {{"lxbh", QString::fromUtf8(code)}, {"lxmc", QString::fromUtf8(name)}, {"yxcs", visits}, {"yxts", days},
                  {"sj", price}});
    }

    // A member; invalid dates are stored as null.
    void addMember(const QString& card, const QString& name, const QString& type, const QDate& opened,
                   const QDate& expiry, double balance = 0, int remaining = 0, double price = 0) {
        dm().run(QStringLiteral("insert into [会员信息] ([会员卡号],[会员姓名],[会员类型],[开卡日期],[到期日期],[会员状态],"
                                "[卡内余额],[有效次数],[售价],[刷卡次数]) values(:hykh,:hyxm,:hylx,:kkrq,:dqrq,'可用',"
                                ":knye,:yxcs,:sj,0)"),
                 {{"hykh", card}, {"hyxm", name}, {"hylx", type}, {"kkrq", opened}, {"dqrq", expiry},
                  {"knye", balance}, {"yxcs", remaining}, {"sj", price}});
    }

    void addPayment(const QString& when, const QString& card, const QString& name, double amount, double bonus,
                    const QString& what = QStringLiteral("会员交费")) {
        dm().run(QStringLiteral("insert into [会员充值] ([充值日期],[会员卡号],[会员姓名],[充值金额],[优惠金额],[充值说明],"
                                "[操作员],[备注]) values(:czrq,:hykh,:hyxm,:czje,:yhje,:czsm,'超级用户','')"),
                 {{"czrq", when}, {"hykh", card}, {"hyxm", name}, {"czje", amount}, {"yhje", bonus}, {"czsm", what}});
    }

    // The member's type, days, count, price, opening and expiry dates, balance: "a|b|...".
    QString memberRow(const QString& card) {
        const QStringList r = rows(QStringLiteral("select [会员类型],[有效天数],[有效次数],[售价],[开卡日期],[到期日期],"
                                                  "[卡内余额] from [会员信息] where [会员卡号]=:hykh"),
                                   {{"hykh", card}});
        return r.value(0);
    }

    // Makes every later update of 会员信息 fail, as an engine error half-way through a save.
    void failMemberUpdates() {
        conn().exec(QStringLiteral("create temp trigger [停电] before update on [会员信息] begin "
                                   "select raise(abort, '磁盘已满'); end"));
    }
};

using RulesClub = ClubOn<testsupport::RulesTest>;

inline core::Money yuan(double v) { return core::Money::fromYuan(v); }

} // namespace paymenttest
