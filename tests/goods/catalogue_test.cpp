/*
 * Checks the goods catalogue against a test shop database: the category tree and its filters,
 * category edits, saving and deleting goods, and the text filter of the goods list. The tests call
 * the goods functions on dm() and then read the tables back, with the columns of a row joined by
 * '|', so one string compares a whole row. Refusals are checked twice over: the returned problem
 * or exception first, then that the tables still hold what they held. Opening stock ties goods to
 * movements, so tests that save goods also look at the movement table.
 */
#include "core/errors.h"
#include "goods/categories.h"
#include "goods/goodsitems.h"
#include "tests/goods/shop.h"

namespace {

class Catalogue : public goodstest::Shop {
protected:
    // A node's parent is an index into t.nodes, not a category number, and is negative for the
    // root, which therefore gets no prefix. Only the direct parent is shown: a category three
    // levels down reads 碳酸饮料/可乐类.
    QStringList captions(const goods::CategoryTree& t) {
        QStringList out;
        for (const goods::CategoryNode& n : t.nodes)
            out << (n.parent < 0 ? QString() : t.nodes[static_cast<size_t>(n.parent)].name + QLatin1Char('/')) + n.name;
        return out;
    }

    // Builds an entry that saveGoods accepts, so a test spoils just the field it is about.
    // parentId and category describe the same category and must agree. Stock stays text because
    // saveGoods interprets it: "" counts as 0 and "1.2.3" throws.
    goods::GoodsEntry entry(const char* code, const char* name, double cost, const char* stock) {
        goods::GoodsEntry e;
        e.parentId = juice;
        e.category = QStringLiteral("果汁");
        e.code = QString::fromUtf8(code);
        e.name = QString::fromUtf8(name);
        e.unit = QStringLiteral("瓶");
        e.stocked = true;
        e.cost = core::Money::fromYuan(cost);
        e.price = core::Money::fromYuan(8);
        e.stock = QString::fromUtf8(stock);
        e.points = QStringLiteral("0");
        return e;
    }
};

} // namespace

TEST_F(Catalogue, TreeInTreeOrderUnderTheRootWithOrphansLeftOut) {
    const long long cola = category("可乐类", fizzy); // three levels deep
    category("无主", 999);                           // a parent that does not exist
    const goods::CategoryTree t = goods::loadCategoryTree(dm());
    // 可乐类 comes last although its parent stands third, so the order is not depth-first. 无主 is
    // absent because its parent 999 leads to no node.
    EXPECT_EQ(captions(t), (QStringList{"所有类别", "所有类别/饮料", "饮料/碳酸饮料", "饮料/果汁", "所有类别/毛巾",
                                        "所有类别/服务", "碳酸饮料/可乐类"}));
    EXPECT_EQ(t.nodes.front().id, 0);
    EXPECT_EQ(t.find(QStringLiteral(" 饮料 ")), 1); // the first in tree order, not 碳酸饮料
    // Part of a name is enough: 可乐 finds 可乐类.
    EXPECT_EQ(t.find(QStringLiteral("可乐")), 6);
    // Blank text must find nothing; as a plain substring it would match the first node.
    EXPECT_EQ(t.find(QStringLiteral("  ")), -1);
    EXPECT_EQ(t.find(QStringLiteral("没有")), -1);

    // A click filters by the leaf's own number, shows all for the root and leaves the list
    // alone on a category with sub-categories.
    EXPECT_TRUE(goods::clickFilter(t, 0).changes);
    EXPECT_TRUE(goods::clickFilter(t, 0).filter.isTrue());
    EXPECT_FALSE(goods::clickFilter(t, 1).changes);
    EXPECT_FALSE(goods::clickFilter(t, 2).changes); // 碳酸饮料 now has 可乐类 under it
    db::Dataset& ds = dm().ADODS_spxx;
    ds.open();
    // 3 is 果汁 in the list above, and B01 is its only item.
    ds.setFilter(goods::clickFilter(t, 3).filter);
    EXPECT_EQ(column(ds, QStringLiteral("商品编号")), QStringList{"B01"});
    // 可乐类 was created in this test and has no goods, so its filter must leave no rows.
    ds.setFilter(goods::clickFilter(t, 6).filter);
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_EQ(t.indexOf(cola), 6);
}

TEST_F(Catalogue, CategoryEditsAndTheirRefusals) {
    goods::CategoryProblem p;
    // The name is stored trimmed. Joining name and parent number in the query below checks both
    // with a single value.
    const long long tea = goods::addCategory(dm(), QStringLiteral("  茶饮  "), drinks, &p);
    EXPECT_EQ(p, goods::CategoryProblem::None);
    EXPECT_EQ(one(QStringLiteral("select [类别名称]||'|'||[父结点] from [商品类别] where [编号]=:bh"), {{"bh", tea}}),
              QStringLiteral("茶饮|%1").arg(drinks));
    // A refused add returns 0 instead of a category number, and the reason arrives through p.
    EXPECT_EQ(goods::addCategory(dm(), QStringLiteral(" "), drinks, &p), 0);
    EXPECT_EQ(p, goods::CategoryProblem::EmptyName);
    EXPECT_EQ(goods::problemText(p), QStringLiteral("类别名称不能为空！"));

    // A rename reaches the goods of the category: the stock query filters on that name.
    EXPECT_EQ(goods::renameCategory(dm(), fizzy, QStringLiteral("汽水")), goods::CategoryProblem::None);
    // Goods rows carry the category name as well as the parent number, so a rename has to update
    // them too. Both fizzy drinks change while B01, under another parent, keeps 果汁.
    EXPECT_EQ(rows(QStringLiteral("select [商品类别] from [商品信息] where [父结点]=:f"), {{"f", fizzy}}),
              (QStringList{"汽水", "汽水"}));
    EXPECT_EQ(one(QStringLiteral("select [商品类别] from [商品信息] where [商品编号]='B01'")), QStringLiteral("果汁"));

    // Taken while 茶饮 still exists, so deleting it at the end must give one less.
    const long long before = count(QStringLiteral("商品类别"));
    struct Case {
        long long id;
        goods::CategoryProblem deleting;
        const char* text;
    } cases[] = {
        {drinks, goods::CategoryProblem::HasChildren, "该类别下有子类别，不能删除！"},
        {towels, goods::CategoryProblem::HasGoods, "该类别下有货品信息，不能删除！"},
        {0, goods::CategoryProblem::RootFixed, "“所有类别”是类别的根，不能删除！"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(goods::deleteCategory(dm(), c.id), c.deleting);
        // The second argument asks for the wording used when deleting.
        EXPECT_EQ(goods::problemText(c.deleting, true), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(goods::renameCategory(dm(), 0, QStringLiteral("全部")), goods::CategoryProblem::RootFixed);
    EXPECT_EQ(count(QStringLiteral("商品类别")), before);
    // 茶饮 has neither sub-categories nor goods, the two things that block the others.
    EXPECT_EQ(goods::deleteCategory(dm(), tea), goods::CategoryProblem::None);
    EXPECT_EQ(count(QStringLiteral("商品类别")), before - 1);
}

TEST_F(Catalogue, ANewItemsOpeningStockIsOnePurchaseMovement) {
    const QString op = QStringLiteral("甲");
    const QDate today(2024, 5, 10);
    // Adding passes true with id 0, as the item has no number yet. Opening stock 12 at cost 3.5
    // gives the movement amount 42; the selling price 8 plays no part.
    EXPECT_EQ(goods::saveGoods(dm(), entry("D01", "椰汁", 3.5, "12"), true, 0, op, today), goods::GoodsProblem::None);
    EXPECT_EQ(movements(), QStringList{"采购进货|D01|椰汁|瓶|3.5|12|1|42|甲"});
    EXPECT_EQ(one(QStringLiteral("select [日期] from [商品进退单]")), QStringLiteral("2024-05-10 00:00:00"));
    EXPECT_EQ(rows(QStringLiteral("select [父结点],[商品类别],[数量],[销售总数],[预设进价] from [商品信息] where "
                                  "[商品编号]='D01'")),
              QStringList{QStringLiteral("%1|果汁|12|0|3.5").arg(juice)});

    // Stock 0 writes no movement; the amount is rounded by the money rule (3.33 x 1.5).
    EXPECT_EQ(goods::saveGoods(dm(), entry("D02", "椰奶", 3.5, ""), true, 0, op, today), goods::GoodsProblem::None);
    EXPECT_EQ(goods::saveGoods(dm(), entry("D03", "豆奶", 3.33, "1.5"), true, 0, op, today), goods::GoodsProblem::None);
    // D01 and D03 only: D02's empty stock counts as 0.
    EXPECT_EQ(movements().size(), 2);
    // 3.33 x 1.5 is 4.995, which rounds to 5.00 and prints as 5.
    EXPECT_EQ(movements().back(), QStringLiteral("采购进货|D03|豆奶|瓶|3.33|1.5|1|5|甲"));

    // Refusals in order; nothing written.
    struct Case {
        goods::GoodsEntry e;
        goods::GoodsProblem p;
        const char* text;
    } cases[] = {
        {entry("X", "x", 1, "1"), goods::GoodsProblem::None, ""},
        {entry(" ", "x", 1, "1"), goods::GoodsProblem::EmptyCode, "商品编号不能为空！"},
        {entry("X", "  ", 1, "1"), goods::GoodsProblem::EmptyName, "商品名称不能为空！"},
        {entry("A01", "可乐", 1, "1"), goods::GoodsProblem::CodeExists, "该商品编号已存在！"},
    };
    // entry() always fills in the category, so the first case starts out valid and is blanked
    // here.
    cases[0].e.category = QStringLiteral(" ");
    cases[0].p = goods::GoodsProblem::EmptyCategory;
    cases[0].text = "商品类别不能为空！";
    const long long goodsBefore = count(QStringLiteral("商品信息"));
    for (const Case& c : cases) {
        EXPECT_EQ(goods::saveGoods(dm(), c.e, true, 0, op, today), c.p);
        EXPECT_EQ(goods::problemText(c.p), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(count(QStringLiteral("商品信息")), goodsBefore);
    EXPECT_EQ(movements().size(), 2);
    // Unreadable stock text is reported by an exception, not by a GoodsProblem. The count after it
    // shows that no goods row was left behind.
    EXPECT_THROW(goods::saveGoods(dm(), entry("X", "x", 1, "1.2.3"), true, 0, op, today), core::Error);
    EXPECT_EQ(count(QStringLiteral("商品信息")), goodsBefore);
}

// The membership item's name is its own: another item added under it, or renamed to it,
// could never be edited or deleted, and the exchange would take it for membership days.
TEST_F(Catalogue, NoOtherItemTakesTheMembershipItemsName) {
    const QString op = QStringLiteral("甲");
    const QDate today(2024, 5, 10);
    const long long cola = one(QStringLiteral("select [编号] from [商品信息] where [商品编号]='A01'")).toLongLong();
    const QStringList before = rows(QStringLiteral("select * from [商品信息] order by [编号]"));
    // The padded name must be refused as well, so the comparison has to ignore surrounding blanks.
    // The last case renames an existing item instead of adding one.
    const struct {
        bool adding;
        const char* name;
    } cases[] = {{true, "积分换会籍"}, {true, " 积分换会籍 "}, {false, "积分换会籍"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stock 3 means that an add wrongly let through would also show up as a movement.
        goods::GoodsEntry e = entry("D01", "椰汁", 1, "3");
        if (!c.adding) {
            // Reading the stored item first makes the name the only difference from what is in the
            // table.
            ASSERT_TRUE(goods::readGoods(dm(), cola, &e));
        }
        e.name = QString::fromUtf8(c.name);
        const goods::GoodsProblem p = goods::saveGoods(dm(), e, c.adding, c.adding ? 0 : cola, op, today);
        EXPECT_EQ(goods::problemText(p), QStringLiteral("“积分换会籍”是系统默认商品的名称，请输入其它商品名称！"));
        EXPECT_EQ(rows(QStringLiteral("select * from [商品信息] order by [编号]")), before);
        EXPECT_TRUE(movements().isEmpty());
    }
    // A name that only contains it is a name of its own.
    EXPECT_EQ(goods::saveGoods(dm(), entry("D02", "积分换会籍卡", 1, "0"), true, 0, op, today), goods::GoodsProblem::None);
}

TEST_F(Catalogue, AnEditKeepsCodeStockAndSalesAndTheSystemItemStaysAsItIs) {
    // A non-zero sales total, so that an edit resetting it would be noticed.
    dm().run(QStringLiteral("update [商品信息] set [销售总数]=7 where [商品编号]='A01'"));
    const long long id = one(QStringLiteral("select [编号] from [商品信息] where [商品编号]='A01'")).toLongLong();
    goods::GoodsEntry e;
    ASSERT_TRUE(goods::readGoods(dm(), id, &e));
    EXPECT_EQ(e.stock, QStringLiteral("5"));
    // Code and stock are changed along with the name, exchange flag and points. Only the last
    // three may reach the table: the row keeps A01 and 5.
    e.code = QStringLiteral("改了");
    e.name = QStringLiteral("可口可乐");
    e.stock = QStringLiteral("999");
    e.exchangeable = true;
    e.points = QStringLiteral("30");
    EXPECT_EQ(goods::saveGoods(dm(), e, false, id, QStringLiteral("甲"), QDate(2024, 5, 10)), goods::GoodsProblem::None);
    EXPECT_EQ(rows(QStringLiteral("select [商品编号],[商品名称],[数量],[销售总数],[是否兑换],[兑换积分] from [商品信息] "
                                  "where [编号]=:bh"),
                   {{"bh", id}}),
              QStringList{"A01|可口可乐|5|7|1|30"});
    // The edit ignored stock 999, so there is no difference to book as a movement.
    EXPECT_TRUE(movements().isEmpty());

    const long long system = one(QStringLiteral("select [编号] from [商品信息] where [商品编号]='000000'")).toLongLong();
    const QStringList before = rows(QStringLiteral("select * from [商品信息] where [编号]=:bh"), {{"bh", system}});
    ASSERT_TRUE(goods::readGoods(dm(), system, &e));
    EXPECT_TRUE(goods::isSystemItem(e.name));
    e.category = QStringLiteral("服务");
    // Even a change of category alone is refused for the system item, and by an exception.
    // deleteGoods refuses the same item by returning false, so callers have to handle both ways.
    EXPECT_THROW(goods::saveGoods(dm(), e, false, system, QStringLiteral("甲"), QDate(2024, 5, 10)), core::Error);
    EXPECT_FALSE(goods::deleteGoods(dm(), system));
    EXPECT_EQ(rows(QStringLiteral("select * from [商品信息] where [编号]=:bh"), {{"bh", system}}), before);
    EXPECT_EQ(goods::systemItemText(false), QStringLiteral("该商品为系统默认，不能修改！"));
    EXPECT_EQ(goods::systemItemText(true), QStringLiteral("该商品为系统默认，不能删除！"));

    // The edits above wrote no movements, so this is the only one, and the count of 1 below must
    // be this row outliving its item.
    movement(QDate(2024, 5, 1), "采购进货", QStringLiteral("A02"), QStringLiteral("雪碧"), 3);
    const long long sprite = one(QStringLiteral("select [编号] from [商品信息] where [商品编号]='A02'")).toLongLong();
    EXPECT_TRUE(goods::deleteGoods(dm(), sprite));
    EXPECT_EQ(count(QStringLiteral("商品进退单")), 1); // its movements stay
}

TEST_F(Catalogue, TheTextFilterTakesQuotesPercentAndStarLiterally) {
    // Puts a star into a code, so that "*" has exactly one literal match.
    addGoods("X*1", "星号", services, "服务", "个", 0, 0, 0, false);
    db::Dataset& ds = dm().ADODS_spxx;
    ds.open();
    struct Case {
        const char* text;
        QStringList codes;
    } cases[] = {
        {"", {"000000", "A01", "A02", "B01", "C01", "C02", "S01", "X*1"}},
        {" 大", {"C01"}},
        {"'", {"C01"}},
        {"毛巾'大", {"C01"}},
        {"%", {"C02"}},
        {"*", {"X*1"}},
        {"a0", {"A01", "A02"}},
        {"' or '1'='1", {}},
        {"_", {}},
    };
    // Each filter replaces the one before, so the cases do not narrow one another. Blanks around
    // the text are dropped (" 大" finds C01) and letter case is ignored ("a0" finds A01 and A02).
    // "_" must find nothing; as a wildcard it would match every item.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ds.setFilter(goods::codeOrNameFilter(QString::fromUtf8(c.text)));
        EXPECT_EQ(column(ds, QStringLiteral("商品编号")), c.codes);
    }
}
