// The reminder windows as the desk meets them: the daily list after login and from the
// tool bar, the panel's 增加提醒 and 删除提醒, and the 事件提醒 window.
#include "app/tmainform.h"
#include "core/clock.h"
#include "frontdesk/memberpanel.h"
#include "ops/tloginform.h"
#include "reminders/tmrtxform.h"
#include "reminders/tsjtxform.h"
#include "reminders/tzjtxform.h"
#include "reports/tvornpreview.h"
#include "tests/frontdesk/club.h"
#include "tests/support/program.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Each test starts with one membership type and two members, and the fixture gives an expiry date,
// 2024-05-12, to A1 alone. Modal windows are driven by handlers registered on modals: a handler
// plays the user while its window is up, and the int it returns stands as the dialog's result. A
// handler therefore has to be registered before the call that opens its window.
class ReminderWindows : public testsupport::ProgramTest {
protected:
    ReminderWindows() {
        club::addType(dm.mainADOC, {QStringLiteral("月卡"), 0, 30});
        club::addMember(dm.mainADOC, QStringLiteral("A1"), QStringLiteral("王五"), QStringLiteral("月卡"),
                        {{QStringLiteral("到期日期"), QDate(2024, 5, 12)}});
        club::addMember(dm.mainADOC, QStringLiteral("B2"), QStringLiteral("赵六"), QStringLiteral("月卡"));
    }
    // The update has no where clause, so it sets the flag on the whole settings table. Call it
    // before login(), which is the step that acts on the flag.
    void setSwitch(bool on) {
        dm.mainADOC.exec(QStringLiteral("update [其它设置] set [每日提醒]=%1").arg(on ? 1 : 0));
    }
    // The button's slot is called directly, and a daily list that is due opens inside this call. A
    // test that expects the window registers its handler first.
    void login() {
        windows->LoginForm->Edit1->setText(QStringLiteral("8888"));
        windows->LoginForm->BitBtn1Click();
    }
    TmainForm& main() { return *windows->mainForm; }
    frontdesk::MemberPanel& panel() { return *windows->mainForm->panel(); }
    // Joins columns 0 and 2 of each row, giving entries such as "A1|会员到期提醒". It reads whatever the
    // dataset holds at that moment, so the test calls it from the handler while the window is up.
    QStringList listed() {
        QStringList out;
        for (int i = 0; i < dm.ADODS_mrtx.recordCount(); ++i)
            out << dm.ADODS_mrtx.valueAt(i, 0).toString() + QLatin1Char('|') + dm.ADODS_mrtx.valueAt(i, 2).toString();
        return out;
    }
    // The condition is appended to the SQL as it stands, so it must be a complete boolean
    // expression with its own quotes. The default 1=1 counts the whole table.
    long long stored(const QString& where = QStringLiteral("1=1")) {
        return db::scalar(dm.mainADOC, QStringLiteral("select count(*) from [事件提醒] where ") + where).toLongLong();
    }
};

} // namespace

TEST_F(ReminderWindows, SwitchOffNoWindowAfterLoginButTheToolButtonShowsIt) {
    ASSERT_NE(windows, nullptr);
    setSwitch(false);
    login();
    EXPECT_TRUE(modals.shown().isEmpty());
    EXPECT_TRUE(main().isVisible());

    // Starts as true so that the later EXPECT_FALSE can pass only if the handler really ran and
    // read an unticked box.
    bool ticked = true;
    QStringList rows;
    modals.on(QStringLiteral("TmrtxForm"), [&](QDialog& d) {
        auto& w = static_cast<TmrtxForm&>(d);
        ticked = w.CheckBox1->isChecked();
        rows = listed();
        EXPECT_EQ(w.size(), QSize(572, 350));
        EXPECT_EQ(w.Timer1->interval(), 600);
        const bool shown = !w.Image1->isHidden();
        // The tick is fired by hand instead of waiting 600 ms. Comparing with the state before it
        // makes the check independent of whether the image starts shown, and isHidden() does not
        // depend on the parent being on screen.
        w.Timer1Timer();
        EXPECT_EQ(!w.Image1->isHidden(), !shown);
        return 0;
    });
    main().toolButton(QStringLiteral("ToolButton2"))->click();
    EXPECT_FALSE(ticked);
    // B2 was added without an expiry date and must be absent, so the list is exactly one row.
    EXPECT_EQ(rows, QStringList{QStringLiteral("A1|会员到期提醒")});
    // The close box changes nothing.
    EXPECT_EQ(db::scalar(dm.mainADOC, QStringLiteral("select [每日提醒] from [其它设置]")).toInt(), 0);
}

TEST_F(ReminderWindows, NothingDueNoWindow) {
    ASSERT_NE(windows, nullptr);
    // Clears the expiry of all members. With the switch on, the empty list is then the one thing
    // that keeps the window from opening.
    dm.mainADOC.exec(QStringLiteral("update [会员信息] set [到期日期]=null"));
    setSwitch(true);
    login();
    EXPECT_TRUE(modals.shown().isEmpty());
}

TEST_F(ReminderWindows, UntickedAndClosedTurnsItOffForTheNextLogin) {
    ASSERT_NE(windows, nullptr);
    setSwitch(true);
    modals.on(QStringLiteral("TmrtxForm"), [&](QDialog& d) {
        auto& w = static_cast<TmrtxForm&>(d);
        EXPECT_TRUE(w.CheckBox1->isChecked());
        w.CheckBox1->setChecked(false);
        w.BitBtn1Click();
        // Passes on the code that the form's own button set, so the dialog ends the way a click
        // would end it.
        return w.result();
    });
    login();
    EXPECT_EQ(modals.shown(), QStringList{QStringLiteral("TmrtxForm")});
    EXPECT_EQ(db::scalar(dm.mainADOC, QStringLiteral("select [每日提醒] from [其它设置]")).toInt(), 0);
    // What the next login does.
    windows->mrtxForm->showAfterLogin();
    // shown() accumulates over the test: the first login left one entry, and a second window would
    // make it two.
    EXPECT_EQ(modals.shown().size(), 1);
}

TEST_F(ReminderWindows, PanelAddsAndDeletesReminders) {
    ASSERT_NE(windows, nullptr);
    setSwitch(false);
    login();
    // No member is loaded yet, so the click must end in the prompt without reaching the add
    // window.
    panel().BitBtn9->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("请首先选择会员！"));

    ASSERT_TRUE(panel().loadMember(QStringLiteral("A1")));
    // A yearly reminder on a day February does not have is refused; then a daily one saved.
    modals.on(QStringLiteral("TzjtxForm"), [&](QDialog& d) {
        auto& w = static_cast<TzjtxForm&>(d);
        EXPECT_EQ(w.Label1->text(), QStringLiteral("A1"));
        EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("一次性"));
        EXPECT_EQ(w.DateEdit1->date(), QDate(2024, 5, 10));
        // Index 3 is the yearly kind. Running the change handler afterwards swaps the input
        // fields, here MaskEdit4 in place of MaskEdit1; isVisibleTo() asks about the field
        // relative to the window, even if the window itself is not on screen.
        w.ComboBox1->setCurrentIndex(3);
        w.ComboBox1Change();
        EXPECT_TRUE(w.MaskEdit4->isVisibleTo(&w));
        EXPECT_FALSE(w.MaskEdit1->isVisibleTo(&w));
        // Both lists count from 1, so index 1 is February and index 29 is the 30th, one day past
        // the 29 that the message allows.
        w.ComboBox3->setCurrentIndex(1);
        w.ComboBox4->setCurrentIndex(29);
        w.Memo1->setPlainText(QStringLiteral("交费"));
        w.BitBtn1Click();
        EXPECT_EQ(prompts.lastText(), QStringLiteral("2月只有29天，请重新选择提醒日期！"));
        // A refused save leaves the result at 0 and the window open, which lets the same dialog go
        // on to the next two attempts.
        EXPECT_EQ(w.result(), 0);
        w.ComboBox1->setCurrentIndex(1);
        w.ComboBox1Change();
        // 24 is the first hour out of range; the valid time after it is then saved under index 1,
        // the daily kind.
        w.MaskEdit2->setText(QStringLiteral("24:00:00"));
        w.BitBtn1Click();
        EXPECT_EQ(prompts.lastText(), QStringLiteral("提醒时间的小时不能大于23！"));
        w.MaskEdit2->setText(QStringLiteral("08:30:00"));
        w.BitBtn1Click();
        return w.result();
    });
    panel().BitBtn9->click();
    EXPECT_EQ(stored(QStringLiteral("[会员卡号]='A1' and [提醒类型]=1 and [提醒时间]='08:30:00' and [提醒内容]='交费'")), 1);
    // The tab shows it at once, after the card's expiry.
    db::Dataset& tab = dm.ADODS_hytx;
    // Row 0 is the notice derived from the card's expiry date and row 1 the stored reminder. The
    // check is an ASSERT because the steps below move to row 1.
    ASSERT_EQ(tab.recordCount(), 2);
    EXPECT_EQ(tab.valueAt(1, 0).toString(), QStringLiteral("每天提醒"));

    // setRecNo() counts from 0, so this selects the expiry notice, which has no row in 事件提醒 to
    // delete.
    tab.setRecNo(0);
    panel().BitBtn10->click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("该类型的提醒不能删除！"));
    tab.setRecNo(1);
    // The answer to the confirmation is queued before the click, because the prompt comes up
    // inside it.
    prompts.answer(true);
    panel().BitBtn10->click();
    // One deletion empties the whole table, which also shows that the refused yearly reminder was
    // not stored.
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(tab.recordCount(), 1);
    // One log row for the saved reminder and one for the deleted one; the refused attempts add
    // none under these two names.
    EXPECT_EQ(db::scalar(dm.mainADOC, QStringLiteral("select count(*) from [操作日志] where [功能] in ('增加提醒','删除提醒')"))
                  .toInt(),
              2);
}

TEST_F(ReminderWindows, EventWindowQueriesEveryMemberWhateverTheFilter) {
    ASSERT_NE(windows, nullptr);
    setSwitch(false);
    login();
    club::addEvent(dm.mainADOC, QStringLiteral("A1"), 1, QStringLiteral("08:00:00"), QStringLiteral("早"));
    club::addEvent(dm.mainADOC, QStringLiteral("B2"), 1, QStringLiteral("09:00:00"), QStringLiteral("早二"));
    TsjtxForm& w = *windows->sjtxForm;
    modals.on(QStringLiteral("TsjtxForm"), [&](QDialog&) {
        // The member B2 picked: its reminders alone in the grid.
        w.PageControl1->setCurrentIndex(1);
        // 赵 matches 赵六 (B2) and not 王五 (A1), which leaves one row to click.
        w.Edit1->setText(QStringLiteral("赵"));
        w.BitBtn1Click();
        EXPECT_EQ(dm.ADODS_hyxx.recordCount(), 1);
        w.DBGrid1Click();
        EXPECT_EQ(dm.ADODS_sjtx.recordCount(), 1);
        // Add one for B2 from here.
        modals.on(QStringLiteral("TzjtxForm"), [&](QDialog& d) {
            auto& e = static_cast<TzjtxForm&>(d);
            e.ComboBox1->setCurrentIndex(1);
            e.ComboBox1Change();
            e.MaskEdit2->setText(QStringLiteral("10:00:00"));
            e.Memo1->setPlainText(QStringLiteral("早三"));
            e.BitBtn1Click();
            return e.result();
        });
        // The add window opens inside this call, nested in the handler of the event window, and
        // the grid must already hold the new row when it returns.
        w.BitBtn2Click();
        EXPECT_EQ(dm.ADODS_sjtx.recordCount(), 2);
        // The query lists every member's daily reminders.
        w.PageControl1->setCurrentIndex(0);
        // Daily is index 5 in this list but index 1 in the add window, so the two indexes cannot
        // be swapped.
        w.ComboBox1->setCurrentIndex(5);
        w.ComboBox1Change();
        w.MaskEdit1->setText(QStringLiteral("00:00:00"));
        w.MaskEdit2->setText(QStringLiteral("23:59:59"));
        w.BitBtn5Click();
        // A1's 08:00 plus B2's 09:00 and 10:00 make three, although the member list is still
        // filtered to B2.
        EXPECT_EQ(dm.ADODS_tmpsjtx.recordCount(), 3);
        modals.on(QStringLiteral("TVornPreview"), [](QDialog&) { return 0; });
        w.BitBtn6Click();
        w.BitBtn7Click();
        return 0;
    });
    main().runCommand(QStringLiteral("事件提醒"));
    // runCommand() returns after the window has closed. By then it must have closed its dataset
    // and lifted the filter on the member dataset, which is shared through the data module.
    EXPECT_FALSE(dm.ADODS_sjtx.isOpen());
    EXPECT_FALSE(dm.ADODS_hyxx.filtered());
    EXPECT_EQ(stored(QStringLiteral("[会员卡号]='B2'")), 2);
}

// The member grid shows days as days; the printout names the kind that was queried, not
// the one chosen since.
TEST_F(ReminderWindows, EventWindowShowsDaysAndPrintsTheKindQueried) {
    setSwitch(false);
    login();
    club::addEvent(dm.mainADOC, QStringLiteral("B2"), 1, QStringLiteral("09:00:00"), QStringLiteral("早"));
    TsjtxForm& w = *windows->sjtxForm;
    // Filled by the preview handler. It stays empty if no preview opens or QRLabel2 is missing,
    // and then the last check fails.
    QString criteria;
    modals.on(QStringLiteral("TsjtxForm"), [&](QDialog&) {
        const int joined = w.DBGrid1->columnOf(QStringLiteral("加入时间"));
        const int expires = w.DBGrid1->columnOf(QStringLiteral("到期日期"));
        EXPECT_EQ(w.DBGrid1->cellText(0, joined), QStringLiteral("2024-01-02"));
        EXPECT_EQ(w.DBGrid1->cellText(0, expires), QStringLiteral("2024-05-12")); // A1
        w.ComboBox1->setCurrentIndex(5); // 每天
        w.ComboBox1Change();
        w.MaskEdit1->setText(QStringLiteral("00:00:00"));
        w.MaskEdit2->setText(QStringLiteral("23:59:59"));
        w.BitBtn5Click();
        EXPECT_EQ(dm.ADODS_tmpsjtx.recordCount(), 1);
        // The kind changes after the query has run and BitBtn5Click() is not called again, so the
        // result rows still belong to 每天.
        w.ComboBox1->setCurrentIndex(1); // 生日提醒, not queried
        w.ComboBox1Change();
        modals.on(QStringLiteral("TVornPreview"), [&](QDialog& d) {
            for (const auto& p : static_cast<reports::TVornPreview&>(d).pages().pages)
                for (const reports::TextItem& t : p.texts)
                    if (t.name == QStringLiteral("QRLabel2")) criteria = t.text;
            return 0;
        });
        w.BitBtn6Click();
        w.BitBtn7Click();
        return 0;
    });
    main().runCommand(QStringLiteral("事件提醒"));
    EXPECT_EQ(criteria, QStringLiteral("查询类型：每天"));
}

// Pictures of the windows for a person to look at: run with --gtest_also_run_disabled_tests
// and TOLVA_SHOTS set to a folder.
TEST_F(ReminderWindows, DISABLED_Pictures) {
    const QString folder = qEnvironmentVariable("TOLVA_SHOTS", QStringLiteral("/tmp"));
    setSwitch(false);
    login();
    club::addMember(dm.mainADOC, QStringLiteral("C3"), QStringLiteral("孙七"), QStringLiteral("月卡"),
                    {{QStringLiteral("会员生日"), QStringLiteral("05-11")}});
    club::addEvent(dm.mainADOC, QStringLiteral("A1"), 1, QStringLiteral("08:00:00"), QStringLiteral("提醒续卡"));
    // A type 2 reminder carries its day in front of the time: the 10th at 09:00:00.
    club::addEvent(dm.mainADOC, QStringLiteral("B2"), 2, QStringLiteral("10 09:00:00"), QStringLiteral("每月回访"));
    modals.on(QStringLiteral("TmrtxForm"), [&](QDialog& d) {
        d.show();
        d.grab().save(folder + QStringLiteral("/tmrtxform.png"));
        return 0;
    });
    main().toolButton(QStringLiteral("ToolButton2"))->click();
    TsjtxForm& w = *windows->sjtxForm;
    modals.on(QStringLiteral("TsjtxForm"), [&](QDialog& d) {
        d.show();
        w.BitBtn5Click();
        d.grab().save(folder + QStringLiteral("/tsjtxform-query.png"));
        w.PageControl1->setCurrentIndex(1);
        d.grab().save(folder + QStringLiteral("/tsjtxform-setup.png"));
        return 0;
    });
    main().runCommand(QStringLiteral("事件提醒"));
    TzjtxForm& e = *windows->zjtxForm;
    // This window is shown without a modal loop, so the member that the add button would pass in
    // is set by hand, and hide() has to end it.
    e.prepareAdd(QStringLiteral("A1"), QStringLiteral("王五"), QStringLiteral("月卡"));
    e.ComboBox1->setCurrentIndex(3);
    e.ComboBox1Change();
    e.show();
    e.grab().save(folder + QStringLiteral("/tzjtxform.png"));
    e.hide();
}
