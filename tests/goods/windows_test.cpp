/*
 * Drives the goods windows as a user would and checks the result in the database, in the open
 * datasets and in the messages shown. A test builds a window on the shop data, hands it the
 * dialogs it will open, calls prepare() and then calls the button handlers or sends real clicks
 * and keys. Because a dialog runs inside the button handler that opens it, the function that will
 * operate it is registered with modals beforehand, and answers to questions are given to prompts
 * beforehand too. The last test starts from the main window and checks which windows its side
 * items open.
 */
#include "app/tmainform.h"
#include "goods/teditlbform.h"
#include "goods/tjhcxform.h"
#include "goods/tjhsplrform.h"
#include "goods/tkccxform.h"
#include "goods/tkcxxqkform.h"
#include "goods/tspjhform.h"
#include "goods/tspthform.h"
#include "goods/tspxxform.h"
#include "goods/tspxxlrform.h"
#include "goods/tthsplrform.h"
#include "goods/txfcxform.h"
#include "reports/tvornpreview.h"
#include "tests/goods/shop.h"
#include "tests/support/fixture.h"
#include "tests/support/program.h"
#include "tests/ui/uitest.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using WindowShop = goodstest::ShopOn<testsupport::DataTest>;

// Adds a reader for print previews to the shop. The printed texts are kept in members, so a test
// can look at them after the preview has closed.
class GoodsWindows : public WindowShop {
protected:
    // The texts of the next preview's detail lines and its criteria line.
    void expectPreview() {
        // Must be registered before the print button is clicked. The lists are emptied when the
        // preview opens, not here, so the texts of the previous preview stay readable until then.
        modals.on(QStringLiteral("TVornPreview"), [this](QDialog& d) {
            printed.clear();
            criteria.clear();
            for (const auto& p : static_cast<reports::TVornPreview&>(d).pages().pages)
                for (const reports::TextItem& t : p.texts) {
                    if (t.band == reports::BandKind::Detail) printed << t.text;
                    if (t.name == QStringLiteral("QRLabel2")) criteria = t.text;
                }
            return 0;
        });
    }
    QStringList printed;
    QString criteria;
};

} // namespace

TEST_F(GoodsWindows, CategoryButtonsActOnTheNodeFoundByNameAndNeverOnTheRoot) {
    // The window holds pointers to both dialogs, so they are declared first and are destroyed
    // after it.
    TeditlbForm editor(dm());
    TspxxlrForm entry(dm());
    TspxxForm w(dm());
    w.setDialogs(&editor, &entry);
    w.prepare();
    EXPECT_EQ(w.selectedNode(), -1);
    EXPECT_EQ(w.TreeView1->topLevelItem(0)->text(0), QStringLiteral("所有类别"));
    EXPECT_TRUE(w.TreeView1->topLevelItem(0)->isExpanded());

    // Clicked 毛巾, then found 碳酸 by name: the buttons act on 碳酸饮料.
    w.TreeView1MouseDown(w.itemOf(w.tree().indexOf(towels)));
    EXPECT_EQ(WindowShop::column(dm().ADODS_spxx, QStringLiteral("商品编号")), (QStringList{"C01", "C02"}));
    w.Edit1->setText(QStringLiteral("碳酸"));
    w.Edit1KeyPress();
    EXPECT_EQ(w.TreeView1->currentItem()->text(0), QStringLiteral("碳酸饮料"));
    EXPECT_EQ(WindowShop::column(dm().ADODS_spxx, QStringLiteral("商品编号")), (QStringList{"A01", "A02"}));
    // The question would be answered with yes, so it is the goods under the category that stop the
    // deletion, and all five categories remain.
    prompts.answer(true);
    w.BitBtn4Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("该类别下有货品信息，不能删除！"));
    EXPECT_EQ(count(QStringLiteral("商品类别")), 5);

    // Renaming the found node carries the name to its goods; the tree shows it.
    modals.on(QStringLiteral("TeditlbForm"), [](QDialog& d) {
        auto& e = static_cast<TeditlbForm&>(d);
        EXPECT_EQ(e.Edit1->text(), QStringLiteral("碳酸饮料"));
        e.Edit1->setText(QStringLiteral("汽水"));
        e.BitBtn1Click();
        return e.result();
    });
    w.BitBtn3Click();
    EXPECT_EQ(w.TreeView1->currentItem()->text(0), QStringLiteral("汽水"));
    // Goods keep the category name as text beside the parent id, so a renaming has to update both
    // A01 and A02 as well.
    EXPECT_EQ(one(QStringLiteral("select count(*) from [商品信息] where [商品类别]='汽水'")).toInt(), 2);

    // A new category under the found one, then deleted again.
    modals.on(QStringLiteral("TeditlbForm"), [](QDialog& d) {
        auto& e = static_cast<TeditlbForm&>(d);
        e.Edit1->setText(QStringLiteral("无糖"));
        e.BitBtn1Click();
        return e.result();
    });
    w.BitBtn2Click();
    ASSERT_NE(w.TreeView1->currentItem(), nullptr);
    // Adding leaves the parent highlighted, and the new category appears as its child.
    EXPECT_EQ(w.TreeView1->currentItem()->text(0), QStringLiteral("汽水"));
    QTreeWidgetItem* added = w.TreeView1->currentItem()->child(0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->text(0), QStringLiteral("无糖"));
    // Only the highlight is moved, with no mouse handler called, and the delete button must still
    // act on the new category. The count goes from 6 back to 5.
    w.TreeView1->setCurrentItem(added);
    prompts.answer(true);
    w.BitBtn4Click();
    EXPECT_EQ(count(QStringLiteral("商品类别")), 5);
    EXPECT_EQ(w.selectedNode(), -1);

    // The root: found by its own name, neither renamed nor deleted.
    w.Edit1->setText(QStringLiteral("所有"));
    w.Edit1KeyPress();
    // Node 0 is the root, while -1 means that no node is selected, as after the deletion above.
    EXPECT_EQ(w.selectedNode(), 0);
    // Only the system item sits at the root itself.
    EXPECT_EQ(WindowShop::column(dm().ADODS_spxx, QStringLiteral("商品编号")), QStringList{"000000"});
    w.BitBtn3Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("“所有类别”是类别的根，不能修改！"));
    prompts.answer(true);
    w.BitBtn4Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("“所有类别”是类别的根，不能删除！"));
    EXPECT_EQ(count(QStringLiteral("商品类别")), 5);
    // Closing the window also closes its goods list.
    w.done(0);
    EXPECT_FALSE(dm().ADODS_spxx.isOpen());
}

// The category buttons act on the node the tree highlights, however the highlight got
// there: clicked, moved with the arrow keys, or found by name.
TEST_F(GoodsWindows, CategoryButtonsActOnTheHighlightedNode) {
    // Inserted before prepare(), which loads the tree. As the newest top-level category it comes
    // directly after 服务, one arrow key down.
    category("空类", 0);
    TeditlbForm editor(dm());
    TspxxlrForm entry(dm());
    TspxxForm w(dm());
    w.setDialogs(&editor, &entry);
    w.prepare();
    w.show();
    QApplication::setActiveWindow(&w);
    QTreeWidget& tree = *w.TreeView1;
    // Items are looked up by text at each use rather than kept, as adding, renaming and deleting
    // change the tree between the steps.
    auto node = [&](const char* name) {
        const QList<QTreeWidgetItem*> found =
            tree.findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    };
    // An ASSERT inside this lambda leaves only the lambda, not the test. The highlight is checked
    // again after the click so that a missed click shows up here.
    auto clickNode = [&](const char* name) {
        ASSERT_NE(node(name), nullptr) << name;
        uitest::clickAt(tree, QRectF(tree.visualItemRect(node(name))).center());
        ASSERT_EQ(tree.currentItem(), node(name));
    };
    // Gives "name|parent name" in order of creation; the left join keeps top-level categories,
    // with an empty parent.
    auto categories = [&] {
        return rows(QStringLiteral("select c.[类别名称],coalesce(p.[类别名称],'') from [商品类别] c "
                                   "left join [商品类别] p on p.[编号]=c.[父结点] order by c.[编号]"));
    };

    // 服务 clicked (its goods listed), ↓ to 空类: 删除类别 deletes 空类, not 服务.
    clickNode("服务");
    EXPECT_EQ(WindowShop::column(dm().ADODS_spxx, QStringLiteral("商品编号")), QStringList{"S01"});
    uitest::key(&tree, Qt::Key_Down);
    ASSERT_EQ(tree.currentItem(), node("空类"));
    prompts.answer(true);
    uitest::click(w.BitBtn4);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("该类别将会被删除，确认吗？"));
    EXPECT_EQ(categories(), (QStringList{"饮料|", "碳酸饮料|饮料", "果汁|饮料", "毛巾|", "服务|"}));

    // 饮料 clicked, ↓ past its folded sub-categories to 毛巾: 修改类别 renames 毛巾 and its goods.
    clickNode("饮料");
    // 饮料 is folded, so the next visible row is 毛巾 and not its child 碳酸饮料.
    uitest::key(&tree, Qt::Key_Down);
    ASSERT_EQ(tree.currentItem(), node("毛巾"));
    modals.on(QStringLiteral("TeditlbForm"), [](QDialog& d) {
        auto& e = static_cast<TeditlbForm&>(d);
        EXPECT_EQ(e.Edit1->text(), QStringLiteral("毛巾"));
        e.Edit1->setText(QStringLiteral("浴巾"));
        e.BitBtn1Click();
        return e.result();
    });
    uitest::click(w.BitBtn3);
    EXPECT_EQ(categories(), (QStringList{"饮料|", "碳酸饮料|饮料", "果汁|饮料", "浴巾|", "服务|"}));
    EXPECT_EQ(rows(QStringLiteral("select [商品编号],[商品类别] from [商品信息] where [父结点]=:fjd order by [商品编号]"),
                   {{"fjd", towels}}),
              (QStringList{"C01|浴巾", "C02|浴巾"}));

    // Two adds in a row on 服务 make two sub-categories of 服务; 服务 stays highlighted.
    clickNode("服务");
    // If the highlight moved to the category just added, 场地 would end up under 器械 instead of under
    // 服务.
    for (const char* name : {"器械", "场地"}) {
        modals.on(QStringLiteral("TeditlbForm"), [name](QDialog& d) {
            auto& e = static_cast<TeditlbForm&>(d);
            e.Edit1->setText(QString::fromUtf8(name));
            e.BitBtn1Click();
            return e.result();
        });
        uitest::click(w.BitBtn2);
        EXPECT_EQ(tree.currentItem(), node("服务"));
    }
    EXPECT_EQ(categories(), (QStringList{"饮料|", "碳酸饮料|饮料", "果汁|饮料", "浴巾|", "服务|", "器械|服务", "场地|服务"}));
    w.done(0);
}

TEST_F(GoodsWindows, AddingAnItemThroughTheEntryDialogAndTheSystemItemRefused) {
    TeditlbForm editor(dm());
    TspxxlrForm entry(dm());
    TspxxForm w(dm());
    w.setDialogs(&editor, &entry);
    w.prepare();
    // One run of the dialog covers the refusals and then the valid entry, as a refused
    // confirmation leaves it open. The quantity field stays at 0 and disabled until CheckBox2 is
    // ticked.
    modals.on(QStringLiteral("TspxxlrForm"), [this](QDialog& d) {
        auto& e = static_cast<TspxxlrForm&>(d);
        EXPECT_EQ(e.Edit4->text(), QStringLiteral("0"));
        EXPECT_FALSE(e.Edit4->isEnabled());
        e.BitBtn1Click(); // nothing filled in
        EXPECT_EQ(prompts.lastText(), QStringLiteral("商品类别不能为空！"));
        e.SpeedButton1Click();
        EXPECT_FALSE(e.Panel1->isHidden());
        QTreeWidgetItem* drinks = e.TreeView1->topLevelItem(0)->child(0);
        e.TreeView1->setCurrentItem(drinks);
        e.BitBtn3Click(); // 饮料 has sub-categories: not chosen
        EXPECT_TRUE(e.Edit1->text().isEmpty());
        // 果汁 is the second child of 饮料 and has no sub-categories, so it can be chosen, and
        // choosing it hides the tree panel.
        e.TreeView1->setCurrentItem(drinks->child(1));
        e.BitBtn3Click();
        EXPECT_EQ(e.Edit1->text(), QStringLiteral("果汁"));
        EXPECT_TRUE(e.Panel1->isHidden());
        e.Edit2->setText(QStringLiteral("D01"));
        e.Edit3->setText(QStringLiteral("椰汁"));
        e.ComboBox1->setEditText(QStringLiteral("瓶"));
        e.CurrencyEdit1->setMoney(core::Money::fromYuan(3.5));
        e.CheckBox2->setChecked(true);
        // The handler is called directly after the box is set, and it is what enables the quantity
        // field.
        e.CheckBox2Click();
        EXPECT_TRUE(e.Edit4->isEnabled());
        e.Edit4->setText(QStringLiteral("12"));
        e.BitBtn1Click();
        return e.result();
    });
    w.SpeedButton1Click();
    // The opening quantity is booked as a purchase: 3.5 x 12 = 42 at rate 1. The item itself is
    // stored with quantity 12 under the id of 果汁.
    EXPECT_EQ(movements(), QStringList{"采购进货|D01|椰汁|瓶|3.5|12|1|42|超级用户"});
    EXPECT_EQ(rows(QStringLiteral("select [父结点],[商品类别],[数量] from [商品信息] where [商品编号]='D01'")),
              QStringList{QStringLiteral("%1|果汁|12").arg(juice)});
    EXPECT_TRUE(WindowShop::column(dm().ADODS_spxx, QStringLiteral("商品编号")).contains(QStringLiteral("D01")));

    dm().ADODS_spxx.first(); // 000000, the system item
    w.SpeedButton2Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("该商品为系统默认，不能修改！"));
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Warning);
    w.SpeedButton3Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("该商品为系统默认，不能删除！"));

    // The report prints the rows the grid shows.
    w.Edit2->setText(QStringLiteral("可乐"));
    w.BitBtn1Click();
    expectPreview();
    w.SpeedButton4Click();
    EXPECT_TRUE(printed.contains(QStringLiteral("A01")));
    EXPECT_FALSE(printed.contains(QStringLiteral("A02")));
}

TEST_F(GoodsWindows, APurchaseOfThreeGoodsWithOneLineDeleted) {
    TjhsplrForm line(dm());
    TspjhForm w(dm());
    w.setLineForm(&line);
    // This line is in the table before the window opens, and prepare() has to drop it or it would
    // be booked with the new purchase.
    goods::addLine(dm(), {QStringLiteral("A01"), QStringLiteral("可乐"), QStringLiteral("瓶"), {}, 99, {}}); // left over
    w.prepare();
    EXPECT_TRUE(dm().ADODS_xzsp.isEmpty());
    EXPECT_FALSE(WindowShop::column(dm().ADODS_spqd, QStringLiteral("商品编号")).contains(QStringLiteral("S01")));
    // Setting the text filters the list at once, without a button: only 橙汁 contains 汁.
    w.Edit1->setText(QStringLiteral("汁"));
    EXPECT_EQ(dm().ADODS_spqd.recordCount(), 1);
    EXPECT_EQ(dm().ADODS_spqdlb.recordCount(), 5); // the tree tab is not filtered
    // Prepares the quantity for the next line dialog, so it has to be called before each click on
    // the add button.
    const auto buy = [this](const char* qty) {
        modals.on(QStringLiteral("TjhsplrForm"), [qty](QDialog& d) {
            auto& l = static_cast<TjhsplrForm&>(d);
            l.Edit1->setText(QString::fromUtf8(qty));
            l.BitBtn1Click();
            return l.result();
        });
    };
    buy("10");
    w.BitBtn1Click(); // 橙汁 from the filtered first tab
    // 橙汁 costs 3.3 to buy, and 3.3 x 10 is shown with two decimals.
    EXPECT_EQ(line.Label7->text(), QStringLiteral("33.00"));
    w.PageControl1->setCurrentIndex(1);
    w.TreeView1MouseDown(w.TreeView1->topLevelItem(0)->child(1)); // 毛巾
    EXPECT_EQ(dm().ADODS_spqdlb.recordCount(), 2);
    buy("2");
    w.BitBtn1Click(); // C01
    dm().ADODS_spqdlb.next();
    buy("1.5");
    w.BitBtn1Click(); // C02
    EXPECT_EQ(WindowShop::column(dm().ADODS_xzsp, QStringLiteral("序号")), (QStringList{"1", "2", "3"}));
    modals.on(QStringLiteral("TjhsplrForm"), [](QDialog& d) {
        auto& l = static_cast<TjhsplrForm&>(d);
        l.Edit1->setText(QStringLiteral("0"));
        l.BitBtn1Click();
        return l.result();
    });
    // Rows count from 0 here, so 2 is the third line, C02. The quantity 0 is refused and the line
    // keeps its 1.5.
    dm().ADODS_xzsp.setRecNo(2);
    w.BitBtn2Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("进货数量不能为零！"));
    dm().ADODS_xzsp.setRecNo(1);
    prompts.answer(true);
    w.BitBtn3Click();
    EXPECT_EQ(rows(QStringLiteral("select [序号],[商品编号],[总金额] from [选择商品] order by [序号]")),
              (QStringList{"1|B01|33", "2|C02|18"}));
    w.BitBtn4Click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Stock rises by what was confirmed: B01 8 + 10 = 18 and C02 1 + 1.5 = 2.5. C01 keeps its 2
    // because its line was deleted.
    EXPECT_DOUBLE_EQ(stockOf("B01"), 18);
    EXPECT_DOUBLE_EQ(stockOf("C01"), 2);
    EXPECT_DOUBLE_EQ(stockOf("C02"), 2.5);
    EXPECT_EQ(count(QStringLiteral("商品进退单")), 2);
    EXPECT_FALSE(dm().ADODS_xzsp.isOpen());
}

// The line dialog refuses a price x quantity beyond whole cents and shows no total for it.
TEST_F(GoodsWindows, ThePurchaseLineRefusesAnAmountBeyondWholeCents) {
    TjhsplrForm line(dm());
    line.prepareAdd(QStringLiteral("A01"), QStringLiteral("可乐"), QStringLiteral("瓶"), 5, QString(),
                    core::Money::fromYuan(2.5));
    // The price is 9,999,999,999.99 yuan, so the product comes close to 10^18 cents. A double
    // holds every whole number only up to 2^53, about 9 x 10^15.
    line.CurrencyEdit1->setMoney(core::Money::fromCents(999999999999));
    line.Edit1->setText(QStringLiteral("999999.999"));
    EXPECT_TRUE(line.Label7->text().isEmpty());
    line.BitBtn1Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("商品金额过大，请检查价格和数量！"));
    EXPECT_NE(line.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("选择商品")), 0);
}

TEST_F(GoodsWindows, AFailedReturnKeepsTheWindowAndShowsTheDatabase) {
    TthsplrForm line(dm());
    TspthForm w(dm());
    w.setLineForm(&line);
    w.prepare();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("采购退货"));
    modals.on(QStringLiteral("TthsplrForm"), [](QDialog& d) {
        auto& l = static_cast<TthsplrForm&>(d);
        EXPECT_EQ(l.GroupBox1->title(), QStringLiteral("采购退货历史"));
        l.Edit1->setText(QStringLiteral("3"));
        l.BitBtn1Click();
        return l.result();
    });
    w.BitBtn1Click(); // A01, stock 5
    // Makes the stock update fail in the middle of the confirmation. A temp trigger belongs to
    // this connection, and raise(abort) undoes only the failing statement, so a journal row
    // written earlier in the same confirmation would need a rollback to be gone.
    conn().exec(QStringLiteral("create temp trigger [停电] before update on [商品信息] begin "
                               "select raise(abort, '磁盘已满'); end"));
    w.BitBtn4Click();
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("磁盘已满")));
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("商品进退单")), 0);
    // The line is still there and the list still shows stock 5, so the same return can be
    // confirmed again once the trigger is dropped.
    EXPECT_EQ(dm().ADODS_xzsp.recordCount(), 1);
    EXPECT_EQ(dm().ADODS_spqd.value(QStringLiteral("库存数")).toDouble(), 5);
    conn().exec(QStringLiteral("drop trigger [停电]"));
    w.BitBtn4Click();
    // The second try books the return once: stock 5 - 3 = 2, with quantity -3 and the positive
    // amount 2.5 x 3 = 7.5.
    EXPECT_DOUBLE_EQ(stockOf("A01"), 2);
    EXPECT_EQ(movements(), QStringList{"采购退货|A01|可乐|瓶|2.5|-3|1|7.5|超级用户"});
}

TEST_F(GoodsWindows, QueriesSummariseAndPrintTheTabShown) {
    movement({2024, 5, 2}, "采购进货", QStringLiteral("A01"), QStringLiteral("可乐"), 10);
    movement({2024, 5, 10}, "采购退货", QStringLiteral("A01"), QStringLiteral("可乐"), -3);
    movement({2024, 5, 10}, "采购进货", QStringLiteral("B01"), QStringLiteral("橙汁"), 4, 3.3, "盒");
    TjhcxForm w(dm());
    w.prepare();
    // prepare() lists the current day, which is 2024-05-10 for these tests, so the row of 05-02 is
    // left out. The summary stays empty until a query is run.
    EXPECT_EQ(dm().ADOQ_jhcx.recordCount(), 2); // today's
    EXPECT_TRUE(dm().ADODS_cghz.isEmpty());
    w.DateEdit1->setDate({2024, 5, 1});
    // The text keeps 橙汁 out, so the summary holds 可乐 alone with 10 - 3 = 7.
    w.Edit1->setText(QStringLiteral("可乐"));
    w.BitBtn1Click();
    EXPECT_EQ(WindowShop::column(dm().ADOQ_jhcx, QStringLiteral("数量")), (QStringList{"-3", "10"}));
    EXPECT_EQ(rows(QStringLiteral("select * from [采购汇总]")), QStringList{"A01|可乐|瓶|7"});
    expectPreview();
    w.SpeedButton1Click();
    EXPECT_EQ(criteria, QStringLiteral("查询日期：2024-05-01 至 2024-05-10"));
    EXPECT_TRUE(printed.contains(QStringLiteral("-3")));
    // The print button follows the tab in front: the first tab prints the detail rows, this one
    // the single summary row.
    w.PageControl1->setCurrentIndex(1);
    expectPreview();
    w.SpeedButton1Click();
    EXPECT_EQ(printed, (QStringList{"A01", "可乐", "瓶", "7"}));

    sale(QDateTime({2024, 5, 10}, {9, 30}), QStringLiteral("B01"), QStringLiteral("橙汁"), 2, "盒");
    TxfcxForm s(dm());
    s.prepare();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("商品销售查询"));
    EXPECT_EQ(s.PageControl1->tabText(1), QStringLiteral("商品销售汇总"));
    s.BitBtn1Click();
    EXPECT_EQ(rows(QStringLiteral("select * from [商品销售汇总]")), QStringList{"B01|橙汁|盒|2"});
    s.PageControl1->setCurrentIndex(1);
    expectPreview();
    s.SpeedButton1Click();
    // The sales window writes its period without spaces around 至, unlike the purchase window.
    EXPECT_EQ(criteria, QStringLiteral("查询日期：2024-05-10至2024-05-10"));
}

// A printout names the period of the rows it prints: dates typed after the query are
// not what was queried.
TEST_F(GoodsWindows, QueryPrintoutsNameThePeriodQueried) {
    // The sales window derives from the purchase window, so one loop can drive both through the
    // same pointer type.
    TjhcxForm purchases(dm());
    TxfcxForm sales(dm());
    const struct {
        TjhcxForm* w;
        const char* criteria;
    } cases[] = {{&purchases, "查询日期：2024-05-01 至 2024-05-10"}, {&sales, "查询日期：2024-05-01至2024-05-10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w->objectName().toStdString());
        c.w->prepare();
        c.w->DateEdit1->setDate({2024, 5, 1});
        c.w->BitBtn1Click();
        // The date fields are changed without a new query, so both tabs must still print the
        // period of the query before.
        c.w->DateEdit1->setDate({2023, 1, 1});
        c.w->DateEdit2->setDate({2023, 1, 31});
        for (int tab : {0, 1}) {
            c.w->PageControl1->setCurrentIndex(tab);
            expectPreview();
            c.w->SpeedButton1Click();
            EXPECT_EQ(criteria, QString::fromUtf8(c.criteria)) << tab;
        }
    }
}

TEST_F(GoodsWindows, StockQueryFiltersPrintsAndShowsOneItemsMovements) {
    movement({2024, 4, 30}, "采购进货", QStringLiteral("A01"), QStringLiteral("可乐"), 10);
    movement({2024, 5, 1}, "采购进货", QStringLiteral("A01"), QStringLiteral("可乐"), 5);
    movement({2024, 5, 10}, "商品销售", QStringLiteral("A01"), QStringLiteral("可乐"), -1);
    TkcxxqkForm detail(dm());
    TkccxForm w(dm());
    w.setDetailForm(&detail);
    w.prepare();
    // The filter is on the category here and leaves A01 and A02, so B01 must be missing from the
    // printout further down.
    w.Edit1->setText(QStringLiteral("碳酸"));
    w.BitBtn1Click();
    EXPECT_EQ(dm().ADODS_kccx.recordCount(), 2);
    modals.on(QStringLiteral("TkcxxqkForm"), [](QDialog& d) {
        auto& k = static_cast<TkcxxqkForm&>(d);
        EXPECT_EQ(k.Label2->text(), QStringLiteral("可乐"));
        // The movements above were written straight to the journal, so the stock is still the 5
        // from the shop.
        EXPECT_EQ(k.Label4->text(), QStringLiteral("5"));
        // The history starts at the first day of the current month, which leaves out the purchase
        // of 04-30.
        EXPECT_EQ(k.DateEdit1->date(), QDate(2024, 5, 1));
        EXPECT_EQ(WindowShop::column(*k.DBGrid1->dataset(), QStringLiteral("状态说明")),
                  (QStringList{"采购进货", "商品销售"}));
        // The handler has to close the dialog itself, because closing is what shuts the movement
        // list checked after the click.
        k.done(0); // closed: its list goes with it
        return 0;
    });
    w.SpeedButton1Click();
    EXPECT_FALSE(dm().ADOQ_kcmx.isOpen());
    expectPreview();
    w.SpeedButton3Click();
    EXPECT_EQ(printed.mid(0, 2), (QStringList{"A01", "可乐"}));
    EXPECT_FALSE(printed.contains(QStringLiteral("B01"))) << printed.join(QLatin1Char(',')).toStdString();
}

class GoodsCommands : public testsupport::ProgramTest {};

TEST_F(GoodsCommands, TheSixGoodsItemsOpenTheirWindows) {
    // The operator is set before the first item is clicked, as no login takes place in this test.
    core::session().operatorName = QStringLiteral("超级用户");
    const QStringList expected = {"TspxxForm", "TkccxForm", "TspjhForm", "TspthForm", "TjhcxForm", "TxfcxForm"};
    for (int item = 1; item <= 6; ++item) {
        // Items count from 1 and the list from 0. The handler ends the window at once so that the
        // loop can go on, and the final comparison checks the order and that no other dialog was
        // shown.
        modals.on(expected[item - 1], [](QDialog&) { return 0; });
        windows->mainForm->clickSideItem(3, item);
    }
    EXPECT_EQ(modals.shown(), expected);
}
