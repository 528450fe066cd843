/*
 * Drives the payment window through its callers: the front desk, the payment statistics and the
 * member list. Dialogs are answered by handlers registered under the dialog's name, so a handler
 * has to be in place before the click that opens its dialog, and handlers nest when one dialog
 * opens another. A test sets the controls as a user would, presses the confirm button, then
 * compares the labels, the printed receipt and the database rows. Two tests start the whole
 * program instead and work through the front desk panel, where the member and the payments tab
 * must be read again after a save.
 */
#include "app/startup.h"
#include "app/tmainform.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "frontdesk/cardlookup.h"
#include "frontdesk/memberpanel.h"
#include "members/thyczform.h"
#include "members/thyjfform.h"
#include "members/txzjsrform.h"
#include "reports/tvornpreview.h"
#include "tests/members/payment_fixture.h"
#include "tests/support/fixture.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

// Base classes are built before members, so the data module and the card types exist when pay is
// constructed. The member A1 is timed: 2024-01-31 plus 30 days is 2024-03-01.
class PaymentWindow : public paymenttest::ClubOn<testsupport::DataTest> {
protected:
    PaymentWindow() : pay(dm()) {
        addMember(QStringLiteral("A1"), QStringLiteral("王五"), QStringLiteral("月卡"), {2024, 1, 31}, {2024, 3, 1}, 30, 0,
                  100);
    }

    // The next preview: what its first page says.
    void expectReceipt() {
        // The cast relies on the registered name, since the handler receives a plain QDialog. It
        // copies the layout name and the first page's texts into the fixture, because the preview
        // may be gone once the click returns, and answers 0 to close it.
        modals.on(QStringLiteral("TVornPreview"), [this](QDialog& d) {
            auto& p = static_cast<reports::TVornPreview&>(d);
            printed = p.layout().name;
            receipt = p.pages().texts(1);
            return 0;
        });
    }

    // Looks the member up anew on each call, so an opening after a save starts from the stored
    // type and dates. A1 must exist, as the result is dereferenced unchecked.
    void frontDeskOpening() {
        pay.prepareFrontDesk(
            members::paymentMember(*members::lookupMember(dm(), QStringLiteral("A1"), QDate(2024, 5, 10))));
    }

    ThyjfForm pay;
    QString printed;
    QStringList receipt;
};

} // namespace

// Follows one member from renewal to level change. The first proposal adds 30 days to the old
// expiry at full price; the tick switches to counting from the opening date and to paying the
// difference.
TEST_F(PaymentWindow, FrontDeskLevelChangeSavesAndPrints) {
    frontDeskOpening();
    EXPECT_EQ(pay.PageControl1->currentIndex(), 0);
    EXPECT_TRUE(pay.Panel1->isHidden());
    EXPECT_TRUE(pay.SpeedButton2->isHidden());
    EXPECT_EQ(pay.Label19->text(), QStringLiteral("30.00元"));
    ASSERT_EQ(pay.ComboBox1->count(), 4);
    EXPECT_EQ(pay.ComboBox1->itemText(3), QStringLiteral("年卡")); // table order, not sorted by name
    EXPECT_EQ(pay.ComboBox1->currentText(), QStringLiteral("月卡"));
    // Renewal of its own type: from the old expiry, full price.
    EXPECT_EQ(pay.Label22->text(), QStringLiteral("2024-03-31"));
    EXPECT_EQ(pay.Label23->text(), QStringLiteral("不限次数"));
    EXPECT_EQ(pay.CurrencyEdit1->text(), QStringLiteral("100.00"));
    EXPECT_EQ(pay.CurrencyEdit5->text(), QStringLiteral("30.00"));

    pay.CheckBox1->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand.
    pay.CheckBox1Click();
    EXPECT_EQ(pay.Label22->text(), QStringLiteral("2024-03-01"));
    // Still the member's own type, so the difference is 100 less 100.
    EXPECT_EQ(pay.CurrencyEdit1->text(), QStringLiteral("0.00"));
    // Choosing another type is enough to renew the proposal, with no handler called: 2024-01-31
    // plus 90 days, and 270 less 100.
    pay.ComboBox1->setCurrentIndex(pay.ComboBox1->findText(QStringLiteral("季卡")));
    EXPECT_EQ(pay.Label22->text(), QStringLiteral("2024-04-30"));
    EXPECT_EQ(pay.CurrencyEdit1->text(), QStringLiteral("170.00"));
    pay.Edit2->setText(QStringLiteral("升级"));

    // Has to come before the click, because saving opens the preview before the click returns.
    expectReceipt();
    pay.BitBtn1Click();
    EXPECT_EQ(pay.result(), QDialog::Accepted);
    EXPECT_EQ(printed, QStringLiteral("ThyczdjreportForm"));
    EXPECT_TRUE(receipt.contains(QStringLiteral("会员类型：季卡")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("交费金额：170")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("到期日期：2024-04-30")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("交费时间：24-05-10 10:00")));

    EXPECT_TRUE(pay.saved());
    EXPECT_EQ(rows(QStringLiteral("select [充值金额],[充值说明],[备注] from [会员充值]")),
              QStringList{QStringLiteral("170|交费等级：季卡|升级")});
    EXPECT_EQ(memberRow(QStringLiteral("A1")),
              QStringLiteral("季卡|90|0|270|2024-01-31 00:00:00|2024-04-30 00:00:00|30"));

    // The tick stays as this opening left it; the remark does not.
    frontDeskOpening();
    EXPECT_TRUE(pay.CheckBox1->isChecked());
    EXPECT_TRUE(pay.Edit2->text().isEmpty());
}

// The dialogs nest here: the statistics button opens the payment window, whose own button opens
// the member picker. The checks inside the handlers therefore run while stats.SpeedButton2Click is
// still on the stack.
TEST_F(PaymentWindow, FromTheStatisticsAMemberIsPickedRechargedAndTheListReloaded) {
    addMember(QStringLiteral("B2"), QStringLiteral("赵六"), QStringLiteral("次卡"), {2024, 2, 1}, {}, 30, 8, 150);
    // Dated an hour before the payment made below, which gives the reloaded list a known order.
    addPayment(QStringLiteral("2024-05-10 09:00:00"), QStringLiteral("A1"), QStringLiteral("王五"), 100, 0,
               QStringLiteral("交费等级：月卡"));
    ThyczForm stats(dm());
    TxzjsrForm picker(dm());
    // Both windows are linked by pointer before use: the payment window to its picker, and the
    // statistics to the payment window.
    pay.setPicker(&picker);
    stats.setPaymentWindow(&pay);
    stats.prepare();
    ASSERT_EQ(dm().ADOQ_hycz.recordCount(), 1);

    modals.on(QStringLiteral("ThyjfForm"), [&](QDialog&) {
        // Opened from the statistics, the window has no member yet, so the pick button is visible;
        // the front desk opening hides it because the member is given.
        EXPECT_FALSE(pay.SpeedButton2->isHidden());
        EXPECT_TRUE(pay.Edit1->text().isEmpty());
        EXPECT_EQ(pay.ComboBox1->currentIndex(), -1);
        // Confirming now must only warn; the window stays usable and the same handler goes on to
        // pick a member.
        pay.BitBtn1Click(); // nobody picked yet
        EXPECT_EQ(prompts.lastText(), QStringLiteral("请选择会员！"));
        EXPECT_EQ(prompts.lastIcon(), ui::Icon::Warning);

        modals.on(QStringLiteral("TxzjsrForm"), [&](QDialog&) {
            picker.Edit1->setText(QStringLiteral("赵"));
            picker.BitBtn1Click();
            // Handing back the picker's own result ends the dialog as the user's confirmation
            // would, and the payment window then fills in the member.
            return picker.result();
        });
        pay.SpeedButton2Click();
        EXPECT_EQ(pay.Edit1->text(), QStringLiteral("B2"));
        EXPECT_EQ(pay.Label17->text(), QStringLiteral("赵六"));
        EXPECT_EQ(pay.Label20->text(), QStringLiteral("8次"));
        EXPECT_EQ(pay.ComboBox1->currentText(), QStringLiteral("次卡"));
        EXPECT_EQ(pay.Label22->text(), QStringLiteral("不限天数"));

        pay.PageControl1->setCurrentWidget(pay.TabSheet2);
        pay.CurrencyEdit2->setText(QStringLiteral("100"));
        pay.CurrencyEdit3->setText(QStringLiteral("20"));
        // The amount paid leaves the bonus out, while the new balance includes it: 30 plus 100
        // plus 20 is 150.
        EXPECT_EQ(pay.CurrencyEdit4->text(), QStringLiteral("100.00"));
        EXPECT_EQ(pay.CurrencyEdit5->text(), QStringLiteral("150.00"));
        expectReceipt();
        pay.BitBtn1Click();
        return pay.result();
    });
    stats.SpeedButton2Click();

    // Section 6 counts from zero and is the seventh column of memberRow, the balance.
    EXPECT_EQ(memberRow(QStringLiteral("B2")).section(QLatin1Char('|'), 6), QStringLiteral("150"));
    EXPECT_TRUE(receipt.contains(QStringLiteral("会员类型：次卡")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("充值金额：100")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("优惠金额：20")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("卡内余额：150")));
    // The list comes back afterwards, newest first.
    ASSERT_EQ(dm().ADOQ_hycz.recordCount(), 2);
    EXPECT_EQ(dm().ADOQ_hycz.text(QStringLiteral("会员卡号")), QStringLiteral("B2"));
}

TEST_F(PaymentWindow, TheExplanationOpensAndAnyClickOnItClosesIt) {
    frontDeskOpening();
    pay.resize(pay.size());
    // The null entry stands for the panel itself, so the loop covers the four text lines and the
    // background around them.
    for (QLabel* line : {pay.Label24, pay.Label25, pay.Label26, pay.Label27, static_cast<QLabel*>(nullptr)}) {
        pay.SpeedButton1Click();
        ASSERT_FALSE(pay.Panel1->isHidden());
        QWidget* target = line ? static_cast<QWidget*>(line) : pay.Panel1;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the press directly and returns when it has been handled, so the
        // panel's state can be checked on the next line.
        QApplication::sendEvent(target, &press);
        EXPECT_TRUE(pay.Panel1->isHidden());
    }
    EXPECT_TRUE(pay.Label24->text().startsWith(QStringLiteral("如果选中该功能")));
    pay.SpeedButton1Click();
    pay.SpeedButton1Click(); // the button hides it again
    EXPECT_TRUE(pay.Panel1->isHidden());
}

// The trigger is set after the window has opened, so the failure strikes during the save itself.
// An empty list of shown dialogs proves that no preview came up, and the result and saved() must
// not report success to the caller.
TEST_F(PaymentWindow, AFailedSaveShowsTheEngineMessageAndPrintsNothing) {
    frontDeskOpening();
    pay.PageControl1->setCurrentWidget(pay.TabSheet2);
    pay.CurrencyEdit2->setText(QStringLiteral("100"));
    failMemberUpdates();
    pay.BitBtn1Click();
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("磁盘已满")));
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Error);
    EXPECT_TRUE(modals.shown().isEmpty());
    EXPECT_NE(pay.result(), QDialog::Accepted);
    EXPECT_FALSE(pay.saved());
    EXPECT_EQ(count(QStringLiteral("会员充值")), 0);
}

// The panel's buttons as the program wires them: the panel's member paid for, the panel
// and its payments tab read again after the save, the tab's printout.
TEST_F(PaymentWindow, TheFrontDeskPanelPaysAndPrintsThroughItsButtons) {
    TtolvaDMForm program;
    // Declared after the data module, so the windows are destroyed before the data they work on.
    const std::unique_ptr<Windows> windows = app::start(program, nullptr);
    ASSERT_NE(windows, nullptr);
    frontdesk::MemberPanel& desk = *windows->mainForm->panel();
    ThyjfForm& form = *windows->hyjfForm;

    // With no member loaded the button has to stop at the warning and open no dialog.
    desk.BitBtn7->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("请首先选择会员！"));
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Warning);
    EXPECT_TRUE(modals.shown().isEmpty());

    ASSERT_TRUE(desk.loadMember(QStringLiteral("A1")));
    modals.on(QStringLiteral("ThyjfForm"), [&](QDialog&) {
        EXPECT_EQ(form.Label19->text(), QStringLiteral("30.00元"));
        EXPECT_EQ(form.Label22->text(), QStringLiteral("2024-03-31")); // a renewal from the label's expiry
        form.CheckBox1->setChecked(true);
        form.CheckBox1Click();
        form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(QStringLiteral("季卡")));
        expectReceipt();
        form.BitBtn1Click();
        return form.result();
    });
    desk.BitBtn7->click();
    // The panel is expected to show the new level without another loadMember, so the accepted
    // payment must have made it read the member again. The count reads 0次 because a timed type
    // stores zero visits.
    EXPECT_EQ(desk.Label27->text(), QStringLiteral("季卡"));
    EXPECT_EQ(desk.Label32->text(), QStringLiteral("0次"));
    EXPECT_EQ(desk.Label34->text(), QStringLiteral("2024-04-30"));
    EXPECT_EQ(desk.DBGrid3->model()->rowCount(), 1);

    // Replaces the answer for the second opening: the recharge tab is now in front, and the tab in
    // front decides what the confirm button saves.
    modals.on(QStringLiteral("ThyjfForm"), [&](QDialog&) {
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        form.CurrencyEdit2->setText(QStringLiteral("100"));
        form.CurrencyEdit3->setText(QStringLiteral("20"));
        expectReceipt();
        form.BitBtn1Click();
        return form.result();
    });
    desk.BitBtn7->click();
    EXPECT_EQ(desk.Label30->text(), QStringLiteral("150.00元"));
    // A recharge moves the balance from 30 to 150 but leaves the expiry of the level change alone.
    EXPECT_EQ(desk.Label34->text(), QStringLiteral("2024-04-30"));
    EXPECT_EQ(desk.DBGrid3->model()->rowCount(), 2);
    EXPECT_EQ(memberRow(QStringLiteral("A1")),
              QStringLiteral("季卡|90|0|270|2024-01-31 00:00:00|2024-04-30 00:00:00|150"));

    expectReceipt();
    desk.BitBtn8->click();
    // This is the printout of the payments tab, with a layout of its own, and it lists both
    // payments made above.
    EXPECT_EQ(printed, QStringLiteral("ThyczjlreportForm"));
    EXPECT_TRUE(receipt.contains(QStringLiteral("会员姓名：A1  王五")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("交费等级：季卡")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("会员交费")));
}

TEST_F(PaymentWindow, TheMemberListOpensOnItsCurrentRowAtTheRecordedPrice) {
    addMember(QStringLiteral("B2"), QStringLiteral("赵六"), QStringLiteral("月卡"), {}, {}, 0, 0, 80);
    // Descending order puts B2 ahead of A1, so B2 is the current row when the list opens.
    db::Dataset list(conn(), QStringLiteral("名单"),
                     QStringLiteral("select * from [会员信息] order by [会员卡号] desc"));
    pay.openFromMemberList(list); // closed: nothing happens
    list.open();
    bool shown = false;
    modals.on(QStringLiteral("ThyjfForm"), [&](QDialog&) {
        shown = true;
        EXPECT_EQ(pay.mode(), ThyjfForm::Caller::MemberList);
        EXPECT_EQ(pay.Edit1->text(), QStringLiteral("B2"));
        EXPECT_EQ(pay.Label22->text(), QStringLiteral("开卡30天后"));
        EXPECT_EQ(pay.CurrencyEdit1->text(), QStringLiteral("0.00")); // own type at opening
        // Clearing the tick does not turn this into a renewal, as the card was never opened. The
        // fee is now the plain difference, 100 less the recorded 80.
        pay.CheckBox1->setChecked(false);
        pay.CheckBox1Click();
        EXPECT_EQ(pay.CurrencyEdit1->text(), QStringLiteral("20.00")); // the type now costs 100
        return 0;
    });
    pay.openFromMemberList(list);
    // The checks above sit in a handler that might never run; this flag proves it did.
    EXPECT_TRUE(shown);
    // A single entry also shows that the call on the closed list opened nothing.
    EXPECT_EQ(modals.shown(), QStringList{QStringLiteral("ThyjfForm")});
}

// 补打小票 on the payments tab prints the receipt again, line for line, the club's name
// marked; a payment that printed no receipt (the card sold with the member) has none.
TEST_F(PaymentWindow, APaymentsReceiptPrintsAgainMarked) {
    TtolvaDMForm program;
    const std::unique_ptr<Windows> windows = app::start(program, nullptr);
    ASSERT_NE(windows, nullptr);
    frontdesk::MemberPanel& desk = *windows->mainForm->panel();
    ThyjfForm& form = *windows->hyjfForm;
    ASSERT_TRUE(desk.loadMember(QStringLiteral("A1")));
    modals.on(QStringLiteral("ThyjfForm"), [&](QDialog&) {
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        form.CurrencyEdit2->setText(QStringLiteral("100"));
        expectReceipt();
        form.BitBtn1Click();
        return form.result();
    });
    desk.BitBtn7->click();
    // Copied because the next preview overwrites the fixture's receipt.
    const QStringList original = receipt;
    ASSERT_FALSE(original.isEmpty());

    // With the clock moved on, the equal lines below show that the second print keeps the time of
    // the payment instead of taking the current one.
    setNow(testsupport::defaultNow().addSecs(3600)); // printed again an hour later
    expectReceipt();
    desk.N45->trigger();
    ASSERT_EQ(receipt.size(), original.size());
    EXPECT_EQ(receipt[0], original[0] + QStringLiteral("（补打）"));
    EXPECT_EQ(receipt.mid(1), original.mid(1));
    // Printing again leaves an entry in the operation log; the highest 编号 is the latest one.
    EXPECT_EQ(rows(QStringLiteral("select [功能],[会员卡号] from [操作日志] order by [编号] desc limit 1")),
              QStringList{QStringLiteral("补打小票|A1")});

    // A journal row without a kept receipt.
    addPayment(QStringLiteral("2024-05-10 12:00:00"), QStringLiteral("A1"), QStringLiteral("王五"), 100, 0,
               QStringLiteral("续费等级：月卡"));
    // The row was inserted directly into the table, so the panel has to reload before its list
    // contains it.
    desk.reload();
    // The row the cursor stands on is the payment to print. At 12:00 the inserted one is later
    // than the recharge, so it comes first.
    dm().ADOQ_hyczjl.first(); // the newest row
    desk.N45->trigger();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("这笔交费没有可以补打的小票！"));
}
