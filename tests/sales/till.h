#pragma once
// A small till for the sales tests: two card types (金卡 at 0.80, 普通卡 without discount),
// three members, stock-counted and uncounted goods, exchangeable goods, the points rate
// 10 and the exchange ratio 100 points for 30 days.
#include "core/money.h"
#include "db/datamodule.h"
#include "tests/support/rulesfixture.h"

#include <QDate>

namespace salestest {

template <class Fixture> class TillOn : public Fixture {
protected:
    using Fixture::conn;
    using Fixture::dm;
    using Fixture::one;
    using Fixture::rows;
    TillOn() {
        dm().run(QStringLiteral("insert into [会员卡类型] ([类型编号],[类型名称],[有效次数],[有效天数],[售价],[折扣率],"
                                "[是否有时间段]) values('01','金卡',0,365,1000,0.8,0),('02','普通卡',0,30,100,1,0)"));
        dm().run(QStringLiteral("update [用户信息] set [用户名称]='健身俱乐部',[联系地址]='滨江路8号',[联系电话]='0571-8888'"));
        dm().run(QStringLiteral("update [其它设置] set [消费积分]=10,[使用积分]=100,[兑换会籍]=30"));
        addMember("K1", "张三", "金卡", 100, 2, QDate(2024, 1, 1), QDate(2024, 12, 31));
        addMember("K2", "李四", "普通卡", 0, 0, QDate(2024, 1, 1), QDate(2024, 6, 30));
        addMember("K3", "王五", "已停用", 50, 450, QDate(2024, 1, 1), QDate(2024, 6, 1));
        addGoods("A01", "蛋白棒", "条", 12.50, 10, true, false, 0);
        addGoods("A02", "矿泉水", "瓶", 1.10, 20, true, false, 0);
        addGoods("B01", "淋浴", "次", 9.99, 0, false, false, 0);
        addGoods("T01", "毛巾", "条", 20, 5, true, true, 10);
        addGoods("T02", "水杯", "个", 15, 0, false, true, 300);
        addGoods("T03", "背包", "个", 80, 2, true, true, 200);
    }

    void addMember(const char* card, const char* name, const char* type, double balance, double points,
                   const QDate& opened, const QDate& expiry) {
        dm().run(QStringLiteral("insert into [会员信息] ([会员卡号],[会员姓名],[会员类型],[会员状态],[卡内余额],[消费总额],"
                                "[会员积分],[开卡日期],[到期日期],[刷卡次数],[有效次数]) values(:hykh,:hyxm,:hylx,'可用',"
                                ":knye,500,:hyjf,:kkrq,:dqrq,0,0)"),
                 {{"hykh", QString::fromUtf8(card)}, {"hyxm", QString::fromUtf8(name)}, {"hylx", QString::fromUtf8(type)},
                  {"knye", balance}, {"hyjf", points}, {"kkrq", opened}, {"dqrq", expiry}});
    }

    void addGoods(const char* code, const char* name, const char* unit, double price, double stock, bool counted,
                  bool exchangeable, int points) {
        dm().run(QStringLiteral("insert into [商品信息] ([父结点],[商品类别],[商品编号],[商品名称],[单位],[是否计库存],"
                                "[预设进价],[预售单价],[数量],[销售总数],[是否兑换],[兑换积分],[备注]) values(0,'',:spbh,"
                                ":spmc,:dw,:jkc,0,:dj,:sl,0,:sfdh,:dhjf,'')"),
                 {{"spbh", QString::fromUtf8(code)}, {"spmc", QString::fromUtf8(name)}, {"dw", QString::fromUtf8(unit)},
                  {"jkc", counted}, {"dj", price}, {"sl", stock}, {"sfdh", exchangeable}, {"dhjf", points}});
    }

    // The member's balance, spending, points and expiry: "a|b|c|d".
    QString member(const char* card) {
        return rows(QStringLiteral("select [卡内余额],[消费总额],[会员积分],[到期日期] from [会员信息] where [会员卡号]=:hykh"),
                    {{"hykh", QString::fromUtf8(card)}})
            .value(0);
    }
    // Stock and units sold: "a|b".
    QString stock(const char* code) {
        return rows(QStringLiteral("select [数量],[销售总数] from [商品信息] where [商品编号]=:spbh"),
                    {{"spbh", QString::fromUtf8(code)}})
            .value(0);
    }
    QStringList journal() {
        return rows(QStringLiteral("select [会员卡号],[会员姓名],[储值卡],[现金],[信用卡],[日期],[操作员] from [金额记录] "
                                   "order by [编号]"));
    }
    QStringList sales() {
        return rows(QStringLiteral("select [消费日期],[会员卡号],[会员姓名],[商品编号],[商品名称],[单位],[单价],[数量],"
                                   "[折扣率],[总金额],[操作员],[付款方式],[备注] from [会员消费] order by [编号]"));
    }
    QStringList movements() {
        return rows(QStringLiteral("select [日期],[状态说明],[商品编号],[商品名称],[单位],[单价],[数量],[折扣率],[总金额],"
                                   "[操作员] from [商品进退单] order by [编号]"));
    }
    QStringList exchanges() {
        return rows(QStringLiteral("select [会员卡号],[会员积分],[商品编号],[商品名称],[兑换日期],[数量],[兑换积分],[备注],"
                                   "[会籍天数] from [兑换商品] order by [编号]"));
    }
    QStringList log() {
        return rows(QStringLiteral("select [功能],[会员卡号],[金额] from [操作日志] order by [编号]"));
    }
    // Everything a sale, return or exchange may touch, to compare before and after.
    QStringList everything() {
        QStringList all;
        for (const char* t : {"会员信息", "金额记录", "会员消费", "商品信息", "商品进退单", "兑换商品", "操作日志"})
            all << rows(QStringLiteral("select * from [%1] order by [编号]").arg(QString::fromUtf8(t)));
        return all;
    }
};

inline core::Money yuan(double v) { return core::Money::fromYuan(v); }

} // namespace salestest
