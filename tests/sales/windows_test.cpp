#include "app/startup.h"
#include "app/tmainform.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "core/errors.h"
#include "core/password.h"
#include "frontdesk/cardlookup.h"
#include "frontdesk/memberpanel.h"
#include "reports/tvornpreview.h"
#include "sales/checkout.h"
#include "sales/tdhspform.h"
#include "sales/thyxfform.h"
#include "sales/thythform.h"
#include "sales/tjfdhhjform.h"
#include "sales/tlhjzform.h"
#include "sales/tsrmmform.h"
#include "sales/txgxfform.h"
#include "sales/txjjzform.h"
#include "sales/tzjdhspform.h"
#include "tests/sales/till.h"
#include "tests/support/fixture.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using salestest::yuan;

class SalesWindows : public salestest::TillOn<testsupport::DataTest> {
protected:
    SalesWindows() : line(dm()), sale(dm()), giveBack(dm()) {
        sale.setDialogs(&password, &line, &cash, &mixed);
        giveBack.setDialogs(&password, &line, &cash, &mixed);
    }

    std::optional<members::Member> desk(const char* card) {
        return members::lookupMember(dm(), QString::fromUtf8(card), QDate(2024, 5, 10));
    }

    // Picks the goods through the picker: search text, the row of that code, a quantity.
    void pick(ThyxfForm& w, const char* search, const char* code, const char* quantity) {
        w.Edit1->setText(QString::fromUtf8(search));
        w.BitBtn1Click();
        ASSERT_FALSE(w.Panel1->isHidden());
        db::Dataset& goods = dm().ADODS_xssp;
        for (goods.first(); !goods.eof(); goods.next())
            if (goods.text(QStringLiteral("商品编号")) == QString::fromUtf8(code)) break;
        ASSERT_FALSE(goods.eof()) << code;
        w.Edit3->setText(QString::fromUtf8(quantity));
        w.BitBtn6Click();
        EXPECT_TRUE(w.Panel1->isHidden());
    }

    // The next preview: its layout, paper and the words of its first page.
    void expectReceipt() {
        modals.on(QStringLiteral("TVornPreview"), [this](QDialog& d) {
            auto& p = static_cast<reports::TVornPreview&>(d);
            printed = p.layout().name;
            paper = p.pages().paper;
            receipt = p.pages().texts(1);
            return 0;
        });
    }

    // Opens the window on the member and runs `inside` while it is shown.
    bool open(ThyxfForm& w, const char* card, const std::function<void()>& inside) {
        modals.on(w.objectName(), [&](QDialog&) {
            inside();
            return w.result();
        });
        return w.openFor(desk(card));
    }

    TsrmmForm password;
    TxgxfForm line;
    TxjjzForm cash;
    TlhjzForm mixed;
    ThyxfForm sale;
    ThythForm giveBack;
    QString printed;
    reports::Paper paper;
    QStringList receipt;
};

TEST_F(SalesWindows, ThreeItemsByStoredValueWithTheReceiptOnTheRoll) {
    const bool saved = open(sale, "K1", [&] {
        EXPECT_EQ(sale.windowTitle(), QStringLiteral("会员消费"));
        EXPECT_EQ(sale.Label12->text(), QStringLiteral("0.80"));
        EXPECT_EQ(sale.Label13->text(), QStringLiteral("100.00元"));
        EXPECT_EQ(sale.Label14->text(), QStringLiteral("500元"));
        EXPECT_EQ(sale.Label8->text(), QStringLiteral("本次消费共积0分"));
        EXPECT_TRUE(sale.RadioButton1->isEnabled());
        EXPECT_TRUE(sale.RadioButton1->isChecked());
        pick(sale, "蛋白", "A01", "3");
        pick(sale, "A01", "A01", "3");
        pick(sale, "", "B01", "1");
        EXPECT_EQ(sale.total(), yuan(67.99)); // 30.00 + 30.00 + 9.99 x 0.80
        EXPECT_EQ(sale.CurrencyEdit1->money(), yuan(67.99));
        EXPECT_EQ(sale.Label8->text(), QStringLiteral("本次消费共积6分"));
        EXPECT_EQ(sale.DBGrid1->model()->rowCount(), 3);
        sale.Edit2->setText(QStringLiteral(" 会员自取 "));
        prompts.answer(true);
        expectReceipt();
        sale.BitBtn4Click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("确定要结帐吗？"));
    EXPECT_EQ(member("K1"), QStringLiteral("32.01|567.99|8|2024-12-31 00:00:00"));
    EXPECT_EQ(sales().size(), 3);
    EXPECT_EQ(printed, QStringLiteral("TjzdreportForm"));
    EXPECT_DOUBLE_EQ(paper.widthMm, 58);
    EXPECT_DOUBLE_EQ(paper.heightMm, 86); // 68 + 3 x 6
    const QString page = receipt.join(QLatin1Char(' '));
    for (const char* word : {"健身俱乐部", "超级用户（收费单）", "张三/K1", "蛋白棒", "淋浴", "67.99", "32.01元",
                             "谢谢光临，欢迎再次惠顾！", "0571-8888", "滨江路8号"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(word))) << word << "\n" << page.toStdString();
}

TEST_F(SalesWindows, ABalanceOfZeroStartsOnCashAndCardIsDisabled) {
    open(sale, "K2", [&] {
        EXPECT_FALSE(sale.RadioButton1->isEnabled());
        EXPECT_TRUE(sale.RadioButton2->isChecked());
        EXPECT_TRUE(sale.RadioButton3->isEnabled());
        EXPECT_TRUE(sale.RadioButton4->isEnabled());
        sale.BitBtn5Click();
    });
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(SalesWindows, CashTakesTheChangeWindowAndCancellingItWritesNothing) {
    const QStringList before = everything();
    open(sale, "K2", [&] {
        pick(sale, "", "A02", "3");
        prompts.answer(true);
        modals.on(QStringLiteral("TxjjzForm"), [&](QDialog&) {
            EXPECT_EQ(cash.CurrencyEdit1->money(), yuan(3.30));
            EXPECT_EQ(cash.CurrencyEdit2->money(), yuan(3.30));
            cash.CurrencyEdit2->setText(QStringLiteral("3"));
            cash.BitBtn1Click();
            EXPECT_EQ(prompts.lastText(), QStringLiteral("付款金额小于应付金额，请重新输入！"));
            cash.BitBtn2Click();
            return cash.result();
        });
        sale.BitBtn4Click();
        EXPECT_EQ(everything(), before);
        EXPECT_FALSE(sale.saved());

        prompts.answer(true);
        modals.on(QStringLiteral("TxjjzForm"), [&](QDialog&) {
            cash.CurrencyEdit2->setText(QStringLiteral("10"));
            EXPECT_EQ(cash.CurrencyEdit3->money(), yuan(6.70));
            cash.BitBtn1Click();
            return cash.result();
        });
        expectReceipt();
        sale.BitBtn4Click();
    });
    EXPECT_EQ(rows(QStringLiteral("select [储值卡],[现金],[信用卡] from [金额记录]")), QStringList{"0|3.3|0"});
    EXPECT_EQ(stock("A02"), QStringLiteral("17|3"));
}

TEST_F(SalesWindows, MixedPaymentAddsUpAndCancellingItWritesNothing) {
    const QStringList before = everything();
    open(sale, "K1", [&] {
        pick(sale, "", "A01", "3"); // 30.00
        sale.RadioButton4->setChecked(true);
        prompts.answer(true);
        modals.on(QStringLiteral("TlhjzForm"), [&](QDialog&) {
            EXPECT_FALSE(mixed.CurrencyEdit2->isEnabled());
            mixed.CheckBox1->setChecked(true);
            mixed.CheckBox1Click();
            EXPECT_EQ(mixed.CurrencyEdit2->money(), yuan(30));
            mixed.BitBtn2Click();
            return mixed.result();
        });
        sale.BitBtn4Click();
        EXPECT_EQ(everything(), before);

        prompts.answer(true);
        modals.on(QStringLiteral("TlhjzForm"), [&](QDialog&) {
            mixed.CheckBox1->setChecked(true);
            mixed.CheckBox1Click();
            mixed.CurrencyEdit2->setText(QStringLiteral("20"));
            mixed.BitBtn1Click();
            EXPECT_EQ(prompts.lastText(), QStringLiteral("付款金额不等于应付金额，请重新输入！"));
            mixed.CheckBox2->setChecked(true);
            mixed.CheckBox2Click();
            EXPECT_EQ(mixed.CurrencyEdit3->money(), yuan(10));
            mixed.BitBtn1Click();
            return mixed.result();
        });
        expectReceipt();
        sale.BitBtn4Click();
    });
    EXPECT_EQ(rows(QStringLiteral("select [储值卡],[现金],[信用卡] from [金额记录]")), QStringList{"20|10|0"});
    EXPECT_EQ(member("K1"), QStringLiteral("80|530|5|2024-12-31 00:00:00"));
}

TEST_F(SalesWindows, TheMixedStoredValuePartStaysWithinTheBalance) {
    mixed.prepare(yuan(150), yuan(100));
    mixed.CheckBox1->setChecked(true);
    mixed.CheckBox1Click();
    EXPECT_EQ(mixed.CurrencyEdit2->money(), yuan(150));
    mixed.BitBtn1Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("储值卡内余额不足，请重新输入！"));
    EXPECT_NE(mixed.result(), QDialog::Accepted);
    mixed.CheckBox1->setChecked(false);
    mixed.CheckBox1Click();
    EXPECT_EQ(mixed.CurrencyEdit2->money(), yuan(0));
    EXPECT_FALSE(mixed.CurrencyEdit2->isEnabled());
}

// Parts that add up but one of them below zero: the window says so and stays open, the
// focus on that part.
TEST_F(SalesWindows, TheMixedWindowRefusesANegativePart) {
    mixed.prepare(yuan(30), yuan(100));
    mixed.CheckBox1->setChecked(true);
    mixed.CheckBox1Click();
    mixed.CurrencyEdit2->setMoney(yuan(40));
    mixed.CheckBox2->setChecked(true);
    mixed.CheckBox2Click();
    ASSERT_EQ(mixed.CurrencyEdit3->money(), yuan(-10));
    mixed.BitBtn1Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("付款金额不能为负数，请重新输入！"));
    EXPECT_NE(mixed.result(), QDialog::Accepted);
    EXPECT_EQ(mixed.focusWidget(), mixed.CurrencyEdit3);
}

// A basket that adds up to less than nothing is refused before the checkout is asked for.
TEST_F(SalesWindows, ANegativeBasketIsRefusedBeforeTheQuestion) {
    open(sale, "K2", [&] {
        pick(sale, "", "A02", "1");  // 1.10
        pick(sale, "", "A01", "-1"); // -12.50
        sale.BitBtn4Click();         // no answer scripted: a question would fail the test
        EXPECT_EQ(prompts.lastText(), QStringLiteral("消费金额合计不能为负数，请检查消费商品！"));
        EXPECT_EQ(prompts.shown().size(), 1u);
        sale.BitBtn5Click();
    });
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_TRUE(sales().isEmpty());
}

TEST_F(SalesWindows, TheCardRefusesMoreThanTheBalanceAndAnEmptyBasketIsRefused) {
    open(sale, "K1", [&] {
        sale.BitBtn4Click();
        EXPECT_EQ(prompts.lastText(), QStringLiteral("请选择要消费的商品！"));
        pick(sale, "", "A01", "10"); // 100.00 at 0.80
        pick(sale, "", "B01", "1");
        prompts.answer(true);
        sale.BitBtn4Click();
        EXPECT_EQ(prompts.lastText(), QStringLiteral("卡内余额不足，请选用其它方式结帐！"));
        sale.BitBtn5Click();
    });
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(SalesWindows, TheLineEditorAndDeletionKeepTheTotalToTheCent) {
    open(sale, "K1", [&] {
        pick(sale, "", "A01", "1");
        pick(sale, "", "A02", "3");
        pick(sale, "", "B01", "1");
        EXPECT_EQ(sale.total(), yuan(20.63)); // 10.00 + 2.64 + 7.99
        dm().ADODS_tmphyxf.setRecNo(1);
        modals.on(QStringLiteral("TxgxfForm"), [&](QDialog&) {
            EXPECT_EQ(line.mode(), 1);
            EXPECT_EQ(line.Label9->text(), QStringLiteral("2.64元"));
            line.Edit2->setText(QStringLiteral("0.85"));
            EXPECT_EQ(line.Label9->text(), QStringLiteral("2.80元"));
            line.BitBtn1Click();
            return line.result();
        });
        sale.BitBtn2Click();
        EXPECT_EQ(sale.total(), yuan(20.79));
        dm().ADODS_tmphyxf.setRecNo(1);
        sale.BitBtn3Click();
        EXPECT_EQ(sale.total(), yuan(17.99));
        EXPECT_EQ(rows(QStringLiteral("select [序号],[商品编号] from [临时会员消费] order by [序号]")),
                  (QStringList{"1|A01", "2|B01"}));
        sale.BitBtn5Click();
    });
}

TEST_F(SalesWindows, AWrongMemberPasswordKeepsThePromptAndCancellingWritesNothing) {
    dm().run(QStringLiteral("update [会员信息] set [会员密码]=:mm where [会员卡号]='K1'"),
             {{"mm", core::hashPassword(QStringLiteral("Ab12"))}});
    modals.on(QStringLiteral("TsrmmForm"), [&](QDialog&) {
        EXPECT_EQ(password.Label5->text(), QStringLiteral("K1"));
        EXPECT_EQ(password.Label7->text(), QStringLiteral("可用"));
        EXPECT_EQ(password.Label8->text(), QStringLiteral("2024-12-31"));
        password.Edit1->setText(QStringLiteral("ab12"));
        password.BitBtn1Click();
        EXPECT_EQ(prompts.lastText(), QStringLiteral("会员密码不正确，请重新输入！"));
        EXPECT_TRUE(password.Edit1->text().isEmpty());
        password.BitBtn2Click();
        return password.result();
    });
    EXPECT_FALSE(sale.openFor(desk("K1")));
    EXPECT_EQ(modals.shown(), QStringList{QStringLiteral("TsrmmForm")});

    modals.on(QStringLiteral("TsrmmForm"), [&](QDialog&) {
        password.Edit1->setText(QStringLiteral("Ab12"));
        password.BitBtn1Click();
        return password.result();
    });
    open(sale, "K1", [&] { sale.BitBtn5Click(); });
    EXPECT_EQ(modals.shown(), (QStringList{"TsrmmForm", "TsrmmForm", "ThyxfForm"}));
    EXPECT_TRUE(journal().isEmpty());
}

// The sale is committed before the receipt: a preview that fails shows its error and
// the sale stays, reported as saved.
TEST_F(SalesWindows, AReceiptThatCannotBePrintedKeepsTheSale) {
    const bool saved = open(sale, "K1", [&] {
        pick(sale, "", "A01", "3");
        prompts.answer(true);
        modals.on(QStringLiteral("TVornPreview"), [](QDialog&) -> int { throw core::Error(QStringLiteral("打印机缺纸")); });
        sale.BitBtn4Click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("打印机缺纸"));
    EXPECT_EQ(member("K1"), QStringLiteral("70|530|5|2024-12-31 00:00:00"));
    EXPECT_EQ(sales().size(), 1);
}

TEST_F(SalesWindows, AFailedCheckoutShowsTheEngineMessageAndTheWindowTheDatabase) {
    open(sale, "K1", [&] {
        pick(sale, "", "A01", "3");
        conn().exec(QStringLiteral("create temp trigger [停电] before insert on [会员消费] begin "
                                   "select raise(abort, '磁盘已满'); end"));
        prompts.answer(true);
        sale.BitBtn4Click();
        EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("磁盘已满")));
        EXPECT_FALSE(sale.saved());
        EXPECT_EQ(sale.Label13->text(), QStringLiteral("100.00元"));
        EXPECT_EQ(sale.DBGrid1->model()->rowCount(), 1);
        conn().exec(QStringLiteral("drop trigger [停电]"));
        sale.BitBtn5Click();
    });
    EXPECT_EQ(member("K1"), QStringLiteral("100|500|2|2024-12-31 00:00:00"));
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(SalesWindows, AReturnGoesBackToTheCardEvenAtZeroWithTheRefundReceipt) {
    const bool saved = open(giveBack, "K2", [&] {
        EXPECT_EQ(giveBack.windowTitle(), QStringLiteral("会员退货"));
        EXPECT_EQ(giveBack.BitBtn4->text(), QStringLiteral("退费确定"));
        EXPECT_EQ(giveBack.Label8->text(), QStringLiteral("本次退货共退0分"));
        EXPECT_TRUE(giveBack.RadioButton1->isEnabled());
        EXPECT_TRUE(giveBack.RadioButton1->isChecked());
        EXPECT_FALSE(giveBack.RadioButton3->isEnabled());
        EXPECT_FALSE(giveBack.RadioButton4->isEnabled());
        pick(giveBack, "", "A01", "2");
        EXPECT_EQ(giveBack.Label8->text(), QStringLiteral("本次退货共退2分"));
        prompts.answer(true);
        expectReceipt();
        giveBack.BitBtn4Click();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(member("K2"), QStringLiteral("25|475|-2|2024-06-30 00:00:00"));
    EXPECT_EQ(stock("A01"), QStringLiteral("12|-2"));
    const QString page = receipt.join(QLatin1Char(' '));
    EXPECT_TRUE(page.contains(QStringLiteral("超级用户（退费单）"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("25.00元"))) << page.toStdString();
    EXPECT_DOUBLE_EQ(paper.heightMm, 74);
}

TEST_F(SalesWindows, PointsForMembershipDaysThroughTheExchangeWindows) {
    TzjdhspForm goodsLine(dm());
    TjfdhhjForm days(dm());
    TdhspForm exchange(dm());
    exchange.setDialogs(&goodsLine, &days);
    modals.on(QStringLiteral("TdhspForm"), [&](QDialog&) {
        EXPECT_EQ(exchange.Label7->text(), QStringLiteral("450分"));
        db::Dataset& list = dm().ADODS_kdhsp;
        exchange.Edit1->setText(QStringLiteral("积分"));
        EXPECT_EQ(list.recordCount(), 1);
        modals.on(QStringLiteral("TjfdhhjForm"), [&](QDialog&) {
            EXPECT_EQ(days.Label2->text(), QStringLiteral("450分"));
            EXPECT_EQ(days.Label3->text(), QStringLiteral("使用100积分可换30天会籍"));
            EXPECT_EQ(days.Label4->text(), QStringLiteral("会籍增加0天，截止日期到2024-06-01"));
            // Points beyond those available show no result: they will be refused.
            for (const char* beyond : {"451", "999999999"}) {
                days.Edit1->setText(QString::fromUtf8(beyond));
                EXPECT_TRUE(days.Label4->text().isEmpty()) << beyond;
            }
            days.Edit1->setText(QStringLiteral("450"));
            EXPECT_EQ(days.Label4->text(), QStringLiteral("会籍增加135天，截止日期到2024-10-14"));
            days.Edit1->setText(QStringLiteral("500"));
            days.BitBtn1Click();
            EXPECT_EQ(prompts.lastText(), QStringLiteral("兑换积分不能大于可用积分！"));
            days.Edit1->setText(QStringLiteral("250"));
            EXPECT_EQ(days.Label4->text(), QStringLiteral("会籍增加75天，截止日期到2024-08-15"));
            days.BitBtn1Click();
            return days.result();
        });
        exchange.BitBtn1Click();
        exchange.Edit1->setText(QStringLiteral("毛巾"));
        modals.on(QStringLiteral("TzjdhspForm"), [&](QDialog&) {
            EXPECT_EQ(goodsLine.Edit2->text(), QStringLiteral("10"));
            goodsLine.Edit1->setText(QStringLiteral("3"));
            EXPECT_EQ(goodsLine.Edit2->text(), QStringLiteral("30"));
            goodsLine.BitBtn1Click();
            return goodsLine.result();
        });
        exchange.BitBtn1Click();
        EXPECT_EQ(exchange.DBGrid2->model()->rowCount(), 2);
        exchange.BitBtn3Click();
        return exchange.result();
    });
    EXPECT_TRUE(exchange.openFor(desk("K3")));
    EXPECT_EQ(member("K3"), QStringLiteral("50|500|170|2024-08-15 00:00:00"));
    EXPECT_EQ(stock("T01"), QStringLiteral("2|0"));

    // Deleting the membership exchange from the panel's tab gives the days back.
    db::Dataset& tab = dm().reopen(dm().ADOQ_dhsp, {{QStringLiteral("hykh"), QStringLiteral("K3")}});
    for (tab.first(); !tab.eof() && tab.text(QStringLiteral("商品名称")) != QStringLiteral("积分换会籍");) tab.next();
    ASSERT_FALSE(tab.eof());
    prompts.answer(true);
    EXPECT_TRUE(TdhspForm::deleteSelected(dm(), tab));
    EXPECT_EQ(prompts.lastText(), QStringLiteral("您确定删除本记录吗？"));
    EXPECT_EQ(member("K3"), QStringLiteral("50|500|420|2024-06-01 00:00:00"));
}

TEST_F(SalesWindows, MembershipDaysNeedAnOpenedCardWithAnExpiry) {
    dm().run(QStringLiteral("update [会员信息] set [开卡日期]=null where [会员卡号]='K1'"));
    dm().run(QStringLiteral("update [会员信息] set [到期日期]=null where [会员卡号]='K2'"));
    TzjdhspForm goodsLine(dm());
    TjfdhhjForm days(dm());
    TdhspForm exchange(dm());
    exchange.setDialogs(&goodsLine, &days);
    const struct {
        const char* card;
        const char* message;
    } cases[] = {{"K1", "该会员卡尚未开卡，请在开卡后兑换！"}, {"K2", "该会员卡为计次卡，不用兑换会籍！"}};
    for (const auto& c : cases) {
        exchange.prepare(*desk(c.card));
        exchange.Edit1->setText(QStringLiteral("000000"));
        exchange.BitBtn1Click();
        EXPECT_EQ(prompts.lastText(), QString::fromUtf8(c.message));
        exchange.BitBtn4Click();
    }
}

// The panel's buttons as the program wires them, the panel read again after each save.
TEST_F(SalesWindows, ThePanelSellsReturnsAndExchangesThroughItsButtons) {
    TtolvaDMForm program;
    const std::unique_ptr<Windows> windows = app::start(program, nullptr);
    ASSERT_NE(windows, nullptr);
    frontdesk::MemberPanel& panel = *windows->mainForm->panel();
    for (QPushButton* b : {panel.BitBtn6, panel.BitBtn19, panel.BitBtn11, panel.BitBtn12}) EXPECT_TRUE(b->isEnabled());
    panel.BitBtn6->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("请首先选择会员！"));

    ASSERT_TRUE(panel.loadMember(QStringLiteral("K1")));
    ThyxfForm& w = *windows->hyxfForm;
    modals.on(QStringLiteral("ThyxfForm"), [&](QDialog&) {
        w.Edit1->setText(QStringLiteral("A01"));
        w.BitBtn1Click();
        w.Edit3->setText(QStringLiteral("3"));
        w.BitBtn6Click();
        prompts.answer(true);
        expectReceipt();
        w.BitBtn4Click();
        return w.result();
    });
    panel.BitBtn6->click();
    EXPECT_EQ(panel.Label30->text(), QStringLiteral("70.00元"));
    EXPECT_EQ(panel.Label31->text(), QStringLiteral("5分"));
    EXPECT_EQ(panel.DBGrid2->model()->rowCount(), 1);

    // 补打小票 on the sale's row: the same slip, the club's name marked.
    const QStringList original = receipt;
    expectReceipt();
    panel.N46->trigger();
    ASSERT_EQ(receipt.size(), original.size());
    EXPECT_EQ(receipt[0], original[0] + QStringLiteral("（补打）"));
    EXPECT_EQ(receipt.mid(1), original.mid(1));

    ThythForm& r = *windows->hythForm;
    modals.on(QStringLiteral("ThythForm"), [&](QDialog&) {
        r.Edit1->setText(QStringLiteral("A01"));
        r.BitBtn1Click();
        r.Edit3->setText(QStringLiteral("1"));
        r.BitBtn6Click();
        prompts.answer(true);
        expectReceipt();
        r.BitBtn4Click();
        return r.result();
    });
    panel.BitBtn19->click();
    EXPECT_EQ(panel.Label30->text(), QStringLiteral("80.00元"));
    EXPECT_EQ(panel.Label31->text(), QStringLiteral("4分"));
    EXPECT_EQ(panel.DBGrid2->model()->rowCount(), 2);

    ASSERT_TRUE(panel.loadMember(QStringLiteral("K3")));
    TdhspForm& x = *windows->dhspForm;
    modals.on(QStringLiteral("TdhspForm"), [&](QDialog&) {
        x.Edit1->setText(QStringLiteral("水杯"));
        modals.on(QStringLiteral("TzjdhspForm"), [&](QDialog& d) {
            static_cast<TzjdhspForm&>(d).BitBtn1Click();
            return d.result();
        });
        x.BitBtn1Click();
        x.BitBtn3Click();
        return x.result();
    });
    panel.BitBtn11->click();
    EXPECT_EQ(panel.Label31->text(), QStringLiteral("150分"));
    EXPECT_EQ(panel.DBGrid5->model()->rowCount(), 1);
    prompts.answer(true);
    panel.BitBtn12->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("您确定删除本记录吗？"));
    EXPECT_EQ(panel.Label31->text(), QStringLiteral("450分"));
    EXPECT_EQ(panel.DBGrid5->model()->rowCount(), 0);
}

} // namespace
