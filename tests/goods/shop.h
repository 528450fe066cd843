/*
 * Fills the database of whichever fixture it is laid over with five categories and six goods
 * before a test body starts. The constructor inserts the categories first, because the ids they
 * return become the parents of the goods. A test then adds rows to the movement and sales journals
 * with the helpers and reads results back as lists of text. The journal helpers insert a journal
 * row and nothing else, so the stock in 商品信息 stays as the constructor set it until the code under
 * test changes it.
 */
#pragma once
// A small shop for the goods tests: categories 饮料 (with 碳酸饮料 and 果汁 under it),
// 毛巾 and 服务, and goods in the leaves; helpers to add goods, movements and sales.
#include "core/money.h"
#include "db/datamodule.h"
#include "tests/support/rulesfixture.h"

#include <QDate>

namespace goodstest {

// The shop on either fixture: RulesTest for the rules, DataTest for the windows.
template <class Fixture> class ShopOn : public Fixture {
protected:
    using Fixture::conn;
    using Fixture::dm;
    using Fixture::one;
    using Fixture::rows;
    // A parent has to be inserted before its children, since fizzy and juice are stored with the
    // id just returned for drinks. Parent 0 puts a category at the top level.
    ShopOn() {
        drinks = category("饮料", 0);
        fizzy = category("碳酸饮料", drinks);
        juice = category("果汁", drinks);
        towels = category("毛巾", 0);
        services = category("服务", 0);
        addGoods("A01", "可乐", fizzy, "碳酸饮料", "瓶", 2.5, 4, 5, true);
        addGoods("A02", "雪碧", fizzy, "碳酸饮料", "瓶", 2.5, 4, 0, true);
        addGoods("B01", "橙汁", juice, "果汁", "盒", 3.3, 6, 8, true);
        // The quote in this name and the percent sign in the next let a test check that a filter
        // takes both as plain characters.
        addGoods("C01", "毛巾'大", towels, "毛巾", "条", 10, 20, 2, true);
        addGoods("C02", "100%纯棉", towels, "毛巾", "条", 12, 25, 1, true);
        addGoods("S01", "私教体验", services, "服务", "次", 0, 100, 0, false);
    }

    long long category(const char* name, long long parent) {
        dm().run(QStringLiteral("insert into [商品类别] ([类别名称],[父结点]) values(:lbmc,:fjd)"),
                 {{"lbmc", QString::fromUtf8(name)}, {"fjd", parent}});
        return conn().insertedId();
    }

    // The category is stored twice, as the parent id and as its name in text. Nothing here
    // compares the two, so a caller must pass a matching pair.
    void addGoods(const char* code, const char* name, long long parent, const char* category, const char* unit,
                  double cost, double price, double stock, bool stocked) {
        dm().run(QStringLiteral("insert into [商品信息] ([父结点],[商品类别],[商品编号],[商品名称],[单位],[是否计库存],"
                                "[预设进价],[预售单价],[数量],[销售总数],[是否兑换],[兑换积分],[备注]) values(:fjd,"
                                ":splb,:spbh,:spmc,:dw,:jkc,:jj,:dj,:sl,0,0,0,'')"),
                 {{"fjd", parent}, {"splb", QString::fromUtf8(category)}, {"spbh", QString::fromUtf8(code)},
                  {"spmc", QString::fromUtf8(name)}, {"dw", QString::fromUtf8(unit)}, {"jkc", stocked}, {"jj", cost},
                  {"dj", price}, {"sl", stock}});
    }

    // A return is passed with a negative quantity. The amount is worked out from the absolute
    // quantity, so -3 at price 1 is stored as quantity -3 with amount 3.
    void movement(const QDate& day, const char* kind, const QString& code, const QString& name, double qty,
                  double price = 1, const char* unit = "瓶") {
        dm().run(QStringLiteral("insert into [商品进退单] ([日期],[状态说明],[商品编号],[商品名称],[单位],[单价],[数量],"
                                "[折扣率],[总金额],[操作员]) values(:rq,:zt,:spbh,:spmc,:dw,:dj,:sl,1,:zje,'甲')"),
                 {{"rq", day}, {"zt", QString::fromUtf8(kind)}, {"spbh", code}, {"spmc", name},
                  {"dw", QString::fromUtf8(unit)}, {"dj", price}, {"sl", qty},
                  {"zje", core::Money::lineAmount(core::Money::fromYuan(price), qty < 0 ? -qty : qty, 1).yuan()}});
    }

    // The price is fixed at 4 and the amount keeps the sign of the quantity: -1 is stored with
    // amount -4, unlike in movement().
    void sale(const QDateTime& at, const QString& code, const QString& name, double qty, const char* unit = "瓶") {
        dm().run(QStringLiteral("insert into [会员消费] ([消费日期],[会员卡号],[会员姓名],[商品编号],[商品名称],[单位],"
                                "[单价],[数量],[折扣率],[总金额],[操作员],[付款方式],[备注]) values(:rq,'K1','张三',"
                                ":spbh,:spmc,:dw,4,:sl,1,:zje,'甲','现金结帐','')"),
                 {{"rq", at}, {"spbh", code}, {"spmc", name}, {"dw", QString::fromUtf8(unit)}, {"sl", qty},
                  {"zje", 4 * qty}});
    }

    double stockOf(const char* code) {
        return one(QStringLiteral("select [数量] from [商品信息] where [商品编号]=:spbh"),
                   {{"spbh", QString::fromUtf8(code)}})
            .toDouble();
    }

    // Every movement row, oldest first, "kind|code|name|unit|price|qty|rate|amount|operator".
    QStringList movements() {
        return rows(QStringLiteral("select [状态说明],[商品编号],[商品名称],[单位],[单价],[数量],[折扣率],[总金额],"
                                   "[操作员] from [商品进退单] order by [编号]"));
    }

    // The rows a dataset lets through, one column.
    static QStringList column(const db::Dataset& ds, const QString& name) {
        QStringList out;
        for (int i = 0; i < ds.recordCount(); ++i) out << ds.valueAt(i, name).toString();
        return out;
    }

    // These initialisers run before the constructor body, which then replaces the zeros with the
    // real ids.
    long long drinks = 0, fizzy = 0, juice = 0, towels = 0, services = 0;
};

using Shop = ShopOn<testsupport::RulesTest>;

} // namespace goodstest
