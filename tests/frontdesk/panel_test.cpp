/*
 * Works the member panel with its check-in, browsing and photo windows on the fixture's database
 * and compares labels, grids, messages and stored rows after each step. A swipe or the browsing
 * window loads a member, and check-in, taking a visit back and the photo then act on that member.
 * Modal windows are answered by handlers placed in `modals`, which must be registered before the
 * click that opens the window; messages collect in `prompts` until a test clears them. Several
 * tests change rows between two steps to show that the panel goes back to the database instead of
 * trusting what it displays.
 */
#include "core/clock.h"
#include "core/errors.h"
#include "core/session.h"
#include "db/faults.h"
#include "app/panelactions.h"
#include "frontdesk/cardlookup.h"
#include "frontdesk/checkin.h"
#include "frontdesk/memberpanel.h"
#include "frontdesk/thydjform.h"
#include "members/tphotoform.h"
#include "members/txzjsrform.h"
#include "tests/frontdesk/club.h"
#include "tests/support/fixture.h"
#include "ui/dbgrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

using frontdesk::MemberPanel;

class PanelTest : public testsupport::DataTest {
protected:
    // The members are built before this body runs, so the windows exist when the panel is
    // connected to them.
    PanelTest() {
        panel.setCheckinForm(&checkin);
        app::connectPanelWindows(panel, &picker, nullptr, &photo);
        panel.FormCreate();
        club::setReminderDays(conn(), 7, 3, 3);
        // The two types behave differently at check-in: 月卡 runs for 30 days and counts no visits,
        // 十次卡 has ten visits and no number of days.
        club::addType(conn(), {QStringLiteral("月卡"), 0, 30});
        club::addType(conn(), {QStringLiteral("十次卡"), 10});
    }

    // The receptionist types the card and presses Enter.
    void swipe(const QString& card) {
        panel.Edit1->setText(card);
        // sendEvent delivers the key before it returns, so the lookup, and in unattended mode the
        // check-in, is finished when swipe() ends and a test can compare at once.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(panel.Edit1, &press);
    }
    // The confirmation window answers with 确定 or 退出; its memo is kept.
    void answerCheckin(bool ok) {
        // This just registers the answer; the handler runs when the check-in button opens the
        // window. The tests register it again before each further check-in.
        modals.on(QStringLiteral("ThydjForm"), [this, ok](QDialog& d) {
            auto& f = static_cast<ThydjForm&>(d);
            // Memo and photo are read before a button is pressed, as the receptionist sees them
            // while deciding.
            memo = f.Memo1->toPlainText();
            // isVisibleTo asks whether the image would show if the window did, so the answer does
            // not depend on the window being on screen.
            photoShown = f.Image2->isVisibleTo(&f);
            ok ? f.BitBtn1Click() : f.BitBtn2Click();
            return f.result();
        });
    }
    // The first column from top to bottom. It gives both the number of visits shown and their
    // order, which is why tests compare the whole list.
    QStringList visitNumbers() {
        QStringList out;
        for (int r = 0; r < panel.DBGrid1->model()->rowCount(); ++r) out << panel.DBGrid1->cellText(r, 0);
        return out;
    }

    MemberPanel panel{dm(), nullptr};
    ThydjForm checkin;
    TxzjsrForm picker{dm()};
    TphotoForm photo;
    // These two keep what the last answered check-in window showed, until another one is answered.
    QString memo;
    bool photoShown = false;
};

TEST_F(PanelTest, SwipeFillsTheLabelsAndEmptiesTheBox) {
    // The fixture's day is 2024-05-10, so this expiry is five days off, within the seven days'
    // warning, and the hint label has a text to show.
    club::addMember(conn(), QStringLiteral("A001"), QStringLiteral("张三"), QStringLiteral("月卡"),
                    {{QStringLiteral("刷卡次数"), 4}, {QStringLiteral("到期日期"), QDate(2024, 5, 15)}});
    // The blanks around the number are not part of it: the card is still found.
    swipe(QStringLiteral("  A001 "));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(panel.Label25->text(), QStringLiteral("A001"));
    EXPECT_EQ(panel.Label26->text(), QStringLiteral("张三"));
    EXPECT_EQ(panel.Label29->text(), QStringLiteral("4次"));
    EXPECT_EQ(panel.Label34->text(), QStringLiteral("2024-05-15"));
    EXPECT_EQ(panel.Label43->text(), QStringLiteral("该会员快要到期，请即时续费。"));
    EXPECT_TRUE(panel.Edit1->text().isEmpty());
    EXPECT_EQ(panel.Label25->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(panel.Label27->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(panel.Label27->font().bold());
    // A QLabel left to itself guesses the format and would render a name containing markup. Plain
    // text shows stored values as they are.
    for (int n = 25; n <= 43; ++n) EXPECT_EQ(panel.valueLabel(n)->textFormat(), Qt::PlainText) << n;

    // An unknown card keeps what the panel showed; a blank box does nothing.
    swipe(QStringLiteral("NOPE"));
    EXPECT_EQ(prompts.lastText(), QStringLiteral("会员卡号不存在！"));
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Warning);
    EXPECT_TRUE(panel.Edit1->text().isEmpty());
    EXPECT_EQ(panel.Label25->text(), QStringLiteral("A001"));
    // Cleared so that the blank swipe is judged by its own messages and not by the warning before
    // it.
    prompts.clear();
    swipe(QStringLiteral("   "));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(PanelTest, ExitWritesNothing) {
    // An unopened counted card, because a check-in would change all three columns compared below:
    // the count up, the remaining visits down, the opening date filled.
    club::addMember(conn(), QStringLiteral("A001"), QStringLiteral("张三"), QStringLiteral("十次卡"),
                    {{QStringLiteral("有效次数"), 3}, {QStringLiteral("开卡日期"), QVariant()}});
    swipe(QStringLiteral("A001"));
    answerCheckin(false);
    panel.BitBtn5Click();
    EXPECT_EQ(modals.shown(), QStringList{QStringLiteral("ThydjForm")});
    EXPECT_EQ(count(QStringLiteral("会员登记")), 0);
    EXPECT_EQ(rows(QStringLiteral("select [刷卡次数],[有效次数],[开卡日期] from [会员信息]")),
              QStringList{QStringLiteral("0|3|<null>")});
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(panel.Label32->text(), QStringLiteral("3次"));
}

TEST_F(PanelTest, FirstCheckInActivatesTheCard) {
    // The clock is set before the swipe because the opening date, the expiry and the visit's time
    // all follow from it: 2024-03-01 plus the type's 30 days is 2024-03-31.
    setNow(QDateTime(QDate(2024, 3, 1), QTime(9, 15, 30)));
    club::addMember(conn(), QStringLiteral("A001"), QStringLiteral("张三"), QStringLiteral("月卡"),
                    {{QStringLiteral("开卡日期"), QVariant()}});
    // The name is looked up in the rights table and is also written into the visit as its
    // operator.
    core::session().operatorName = QStringLiteral("小王");
    swipe(QStringLiteral("A001"));
    EXPECT_EQ(panel.Label43->text(), QStringLiteral("该会员还未开卡，首次登记时间为开卡时间。"));
    answerCheckin(true);
    // The gate for 健身登记: 小王 has the right.
    dm().run(QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能名称],[操作权限]) values('小王','健身登记',1)"));
    panel.BitBtn5Click();
    EXPECT_TRUE(memo.endsWith(QStringLiteral("该会员还未开卡，首次登记时间为开卡时间。")));
    EXPECT_FALSE(photoShown);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("登记成功，欢迎光临！"));
    // Opening and expiry are stored as whole days, at midnight, while the visit row below keeps
    // the time to the second.
    EXPECT_EQ(rows(QStringLiteral("select [开卡日期],[到期日期],[刷卡次数] from [会员信息]")),
              QStringList{QStringLiteral("2024-03-01 00:00:00|2024-03-31 00:00:00|1")});
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号],[会员姓名],[会员类型],[登记时间],[操作员] from [会员登记]")),
              QStringList{QStringLiteral("A001|张三|月卡|2024-03-01 09:15:30|小王")});
    EXPECT_EQ(panel.Label33->text(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(panel.Label34->text(), QStringLiteral("2024-03-31"));
    EXPECT_EQ(panel.Label29->text(), QStringLiteral("1次"));
    EXPECT_EQ(visitNumbers(), QStringList{QStringLiteral("1")});

    // A second check-in the same day counts again and leaves the dates alone.
    setNow(QDateTime(QDate(2024, 3, 1), QTime(18, 0)));
    // No new swipe comes before this: the second check-in works on the member the panel holds
    // after the first one.
    answerCheckin(true);
    panel.BitBtn5Click();
    EXPECT_EQ(rows(QStringLiteral("select [开卡日期],[到期日期],[刷卡次数] from [会员信息]")),
              QStringList{QStringLiteral("2024-03-01 00:00:00|2024-03-31 00:00:00|2")});
    EXPECT_EQ(count(QStringLiteral("会员登记")), 2);
    EXPECT_EQ(panel.Label29->text(), QStringLiteral("2次"));
    // The statistics tables are not touched by check-in.
    EXPECT_EQ(count(QStringLiteral("会员来访汇总")), 0);
}

TEST_F(PanelTest, CountedCardUsesUpOneVisitAndRefusesAtZero) {
    // One visit left, so the first check-in succeeds and takes the count from 1 to 0, and the next
    // one meets the limit.
    club::addMember(conn(), QStringLiteral("C1"), QStringLiteral("计次"), QStringLiteral("十次卡"),
                    {{QStringLiteral("有效次数"), 1}});
    swipe(QStringLiteral("C1"));
    answerCheckin(true);
    panel.BitBtn5Click();
    EXPECT_EQ(panel.Label32->text(), QStringLiteral("0次"));
    EXPECT_EQ(one(QStringLiteral("select [有效次数] from [会员信息]")).toInt(), 0);
    EXPECT_TRUE(memo.contains(QStringLiteral("无提醒内容")));

    // Refused: the window still shows the reminders with the refusal as the last line,
    // and only after 确定 the refusal is shown; nothing is written.
    answerCheckin(true);
    // Empties the list of the first check-in's welcome, so that the comparison below proves the
    // refusal is the one message shown.
    prompts.clear();
    panel.BitBtn5Click();
    EXPECT_TRUE(memo.endsWith(QStringLiteral("该会员计次卡已经到期，不能登记！")));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("该会员计次卡已经到期，不能登记！")});
    EXPECT_EQ(count(QStringLiteral("会员登记")), 1);
}

TEST_F(PanelTest, CheckInNeedsAMemberAndTheRight) {
    panel.BitBtn5Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("请首先选择会员！"));
    core::session().operatorName = QStringLiteral("小李");
    // A row with 操作权限 0 denies the right; the same row with 1 grants it in the test of the first
    // check-in.
    dm().run(QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能名称],[操作权限]) values('小李','健身登记',0)"));
    panel.BitBtn5Click();
    // There is still no member on the panel, yet the answer is about the right: the right is
    // checked before the member.
    EXPECT_EQ(prompts.lastText(), QStringLiteral("对不起，您无权进行健身登记操作！"));
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Error);
    EXPECT_TRUE(modals.shown().empty());
}

TEST_F(PanelTest, UnattendedCheckInShowsNoWindowAndNoMessage) {
    club::addMember(conn(), QStringLiteral("U1"), QStringLiteral("自助"), QStringLiteral("十次卡"),
                    {{QStringLiteral("有效次数"), 2}, {QStringLiteral("刷卡次数"), 7}});
    // From here a swipe is itself the check-in: it takes the visits made from 7 to 8 and the
    // remaining ones from 2 to 1 without the button.
    panel.setUnattended(true);
    EXPECT_EQ(panel.Edit1->toolTip(), QStringLiteral("无人值守状态，会员刷卡后自动登记！"));
    swipe(QStringLiteral("U1"));
    EXPECT_TRUE(modals.shown().empty());
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(count(QStringLiteral("会员登记")), 1);
    EXPECT_EQ(rows(QStringLiteral("select [刷卡次数],[有效次数] from [会员信息]")), QStringList{QStringLiteral("8|1")});
    EXPECT_EQ(panel.Label29->text(), QStringLiteral("8次"));
    EXPECT_EQ(panel.Label32->text(), QStringLiteral("1次"));
    EXPECT_EQ(visitNumbers(), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(panel.Edit1->text().isEmpty());

    // A refusal is shown, the panel stays filled and the number stays in the box.
    dm().run(QStringLiteral("update [会员信息] set [会员状态]='禁用'"));
    swipe(QStringLiteral("U1"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("该会员的状态为不可用，不能登记！")});
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Warning);
    // After an accepted swipe the box is emptied; after a refused one the number stays, so that it
    // can be seen which card was turned away.
    EXPECT_EQ(panel.Edit1->text(), QStringLiteral("U1"));
    EXPECT_EQ(panel.Label28->text(), QStringLiteral("禁用"));
    EXPECT_EQ(count(QStringLiteral("会员登记")), 1);
    EXPECT_EQ(visitNumbers(), QStringList{QStringLiteral("1")}); // the refused swipe still shows the visits

    // The refused number is selected: the next member's swipe replaces it.
    EXPECT_EQ(panel.Edit1->selectedText(), QStringLiteral("U1"));
    // Added after the update above, which has no where clause and would have disabled this member
    // as well.
    club::addMember(conn(), QStringLiteral("U2"), QStringLiteral("下一位"), QStringLiteral("月卡"));
    // Single key presses instead of swipe(), whose setText would replace the box's content in
    // either case. Typed keys replace only a selection: without it the box would read U1U2.
    for (const QChar c : QStringLiteral("U2")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(panel.Edit1, &key);
    }
    EXPECT_EQ(panel.Edit1->text(), QStringLiteral("U2"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(panel.Edit1, &enter);
    EXPECT_EQ(panel.Label25->text(), QStringLiteral("U2"));
    EXPECT_EQ(count(QStringLiteral("会员登记")), 2);
}

// A check-in whose commit fails leaves the panel and the visits grid as the database has
// them, not as the failed action would have left them.
TEST_F(PanelTest, AFailedUnattendedCheckInShowsTheDatabase) {
    club::addMember(conn(), QStringLiteral("U1"), QStringLiteral("自助"), QStringLiteral("十次卡"),
                    {{QStringLiteral("有效次数"), 2}, {QStringLiteral("刷卡次数"), 7}});
    // An earlier visit gives the grid one row to keep. If the failed check-in were shown, there
    // would be two.
    club::addVisit(conn(), QStringLiteral("U1"), QDateTime(QDate(2024, 5, 9), QTime(20, 0)));
    panel.setUnattended(true);
    // Every statement of the check-in runs; its commit is refused, as on a full disk. A
    // swipe of a twin card counts the swipe's commits, and the last one, the check-in's, is
    // the one refused.
    club::addMember(conn(), QStringLiteral("U0"), QStringLiteral("双胞胎"), QStringLiteral("十次卡"),
                    {{QStringLiteral("有效次数"), 2}});
    // The twin must have the same kind of card as U1, because the number of commits counted on its
    // swipe is used to pick the commit that fails on the other.
    db::FaultPlan plan;
    conn().setFaultPlan(&plan);
    swipe(QStringLiteral("U0"));
    // One row is U1's earlier visit, the other the twin's new one. This makes sure the twin's
    // check-in went through, so its commit is among those counted.
    ASSERT_EQ(count(QStringLiteral("会员登记")), 2);
    plan.failCommit(plan.commitsSeen());
    swipe(QStringLiteral("U1"));
    // Taken off before `plan`, a local whose address the connection was given, goes out of scope.
    conn().setFaultPlan(nullptr);
    // Without a refused commit the comparisons below would say nothing about a failure.
    ASSERT_TRUE(plan.fired());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Error);
    EXPECT_EQ(count(QStringLiteral("会员登记")), 2);
    EXPECT_EQ(rows(QStringLiteral("select [刷卡次数],[有效次数] from [会员信息] where [会员卡号]='U1'")),
              QStringList{QStringLiteral("7|2")});
    EXPECT_EQ(visitNumbers(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(panel.Label29->text(), QStringLiteral("7次"));
    EXPECT_EQ(panel.Label32->text(), QStringLiteral("2次"));
}

// Counters move on from the stored row: a panel shown before another window changed them
// never counts a visit from its old figures.
TEST_F(PanelTest, CheckInCountsOnFromTheStoredCounters) {
    club::addMember(conn(), QStringLiteral("S1"), QStringLiteral("旧面板"), QStringLiteral("十次卡"),
                    {{QStringLiteral("有效次数"), 5}, {QStringLiteral("刷卡次数"), 3}});
    swipe(QStringLiteral("S1"));
    EXPECT_EQ(panel.Label29->text(), QStringLiteral("3次"));
    // The panel still shows 3 visits made and 5 left; the row now says 10 and 2.
    dm().run(QStringLiteral("update [会员信息] set [刷卡次数]=10,[有效次数]=2"));
    // A copy, not a reference: it has to keep the old figures when the panel loads its member
    // again further down.
    const members::Member shown = *panel.member();
    frontdesk::recordVisit(dm(), shown, frontdesk::admit(shown, core::now()), QStringLiteral("前台"), core::now());
    // Counted on from the row, 10 and 2 become 11 and 1. Counted from the copy they would have
    // become 4 and 4.
    EXPECT_EQ(rows(QStringLiteral("select [刷卡次数],[有效次数] from [会员信息]")), QStringList{QStringLiteral("11|1")});

    answerCheckin(true);
    // The panel was not swiped again either, and the button still moves the row on from 11 and 1
    // to 12 and 0.
    panel.BitBtn5Click();
    EXPECT_EQ(rows(QStringLiteral("select [刷卡次数],[有效次数] from [会员信息]")), QStringList{QStringLiteral("12|0")});
    EXPECT_EQ(panel.Label29->text(), QStringLiteral("12次"));
    EXPECT_EQ(panel.Label32->text(), QStringLiteral("0次"));

    // The old figures still promise visits, the row has none left: refused, nothing written.
    const long long visits = count(QStringLiteral("会员登记"));
    try {
        // The copy still has five visits left, so the refusal must come from the stored count of
        // 0.
        frontdesk::recordVisit(dm(), shown, frontdesk::admit(shown, core::now()), QStringLiteral("前台"), core::now());
        ADD_FAILURE() << "a visit beyond the card's count was recorded";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("该会员计次卡已经到期，不能登记！"));
    }
    // The refused call must leave both counters and the visit rows alone, since a visit without
    // its count, or the reverse, would put the two out of step.
    EXPECT_EQ(rows(QStringLiteral("select [刷卡次数],[有效次数] from [会员信息]")), QStringList{QStringLiteral("12|0")});
    EXPECT_EQ(count(QStringLiteral("会员登记")), visits);
}

TEST_F(PanelTest, VisitsNewestFirstAndTakingOneBack) {
    club::addMember(conn(), QStringLiteral("V1"), QStringLiteral("五次"), QStringLiteral("十次卡"),
                    {{QStringLiteral("刷卡次数"), 5}, {QStringLiteral("有效次数"), 5}});
    // d = 1 gives 05-06 at 09:00 and d = 5 gives 05-02 at 13:00. The hours rise while the days
    // fall, so ordering by the time of day alone would turn the list round.
    for (int d = 1; d <= 5; ++d)
        club::addVisit(conn(), QStringLiteral("V1"), QDateTime(QDate(2024, 5, 6 - d + 1), QTime(8 + d, 0)));
    // Inserted newest day first: the numbering follows the time, not the insertion.
    swipe(QStringLiteral("V1"));
    // Number 1 is the oldest visit, at the bottom; the newest carries the highest number and is on
    // top.
    EXPECT_EQ(visitNumbers(), (QStringList{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                                           QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(panel.DBGrid1->cellText(0, 1), QStringLiteral("2024-05-06 09:00:00"));
    EXPECT_EQ(panel.DBGrid1->cellText(4, 1), QStringLiteral("2024-05-02 13:00:00"));
    EXPECT_TRUE(panel.DBGrid1->isColumnHidden(3));
    EXPECT_EQ(panel.DBGrid1->columnWidth(0), 45);
    EXPECT_EQ(panel.DBGrid1->columnWidth(1), 135);

    // 删除登记 on the visit numbered 3.
    dm().ADODS_tmphydj.setRecNo(2);
    // Read before the click, because the record is gone afterwards. The five visits have different
    // times, so the time is enough to tell whether this one was deleted.
    const QString taken = dm().ADODS_tmphydj.text(QStringLiteral("登记时间"));
    panel.N42Click();
    // The visits that are left are numbered again from 1, with no gap where the deleted one was.
    EXPECT_EQ(visitNumbers(),
              (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(one(QStringLiteral("select count(*) from [会员登记] where [登记时间]=:t"), {{QStringLiteral("t"), taken}})
                  .toInt(),
              0);
    // Taking a visit back reverses both counters of a counted card: 5 made becomes 4, 5 left
    // becomes 6.
    EXPECT_EQ(rows(QStringLiteral("select [刷卡次数],[有效次数] from [会员信息]")), QStringList{QStringLiteral("4|6")});
    EXPECT_EQ(panel.Label29->text(), QStringLiteral("4次"));
    EXPECT_EQ(panel.Label32->text(), QStringLiteral("6次"));
    // The grid has been filled again by now, and the column widths must survive that.
    EXPECT_EQ(panel.DBGrid1->columnWidth(1), 135);
}

TEST_F(PanelTest, ClearingLeavesEmptyGridsWithTheirColumns) {
    // The birthday is one day after the fixture's 05-10, within the three days' warning. With the
    // visit, the leave and the top-up it puts a row into four grids, so that clearing has
    // something to remove.
    club::addMember(conn(), QStringLiteral("A001"), QStringLiteral("张三"), QStringLiteral("月卡"),
                    {{QStringLiteral("会员生日"), QStringLiteral("05-11")}});
    club::addVisit(conn(), QStringLiteral("A001"), QDateTime(QDate(2024, 5, 9), QTime(9, 0)));
    club::addLeave(conn(), QStringLiteral("A001"), QDate(2024, 6, 1), QDate(2024, 6, 3));
    dm().run(QStringLiteral("insert into [会员充值] ([充值日期],[会员卡号],[充值金额]) values('2024-05-01 10:00:00','A001',300)"));
    swipe(QStringLiteral("A001"));
    EXPECT_EQ(panel.DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(panel.DBGrid3->model()->rowCount(), 1);
    EXPECT_EQ(panel.DBGrid4->model()->rowCount(), 1); // the birthday tomorrow
    EXPECT_EQ(panel.DBGrid8->model()->rowCount(), 1);

    panel.Edit1->setText(QStringLiteral("half typed"));
    panel.BitBtn4Click();
    EXPECT_TRUE(panel.Edit1->text().isEmpty());
    for (int n = 25; n <= 43; ++n) EXPECT_TRUE(panel.valueLabel(n)->text().isEmpty()) << n;
    // Every grid keeps its visible columns, titled and sized, with no rows.
    const struct {
        ui::DBGrid* grid;
        // Title and width of the visible columns from left to right, joined by commas: one
        // comparison covers order, titles, widths and which columns are hidden.
        const char* layout;
    } grids[] = {
        {panel.DBGrid1, "序号 45,登记时间 135,操作员 80"},
        {panel.DBGrid2, "消费日期 65,商品编号 65,商品名称 90,单位 50,数量 50,折后价 50,总金额 50,操作员 60"},
        {panel.DBGrid3, "充值日期 120,充值金额 100,优惠金额 100,充值说明 120,操作员 100,备注 260"},
        {panel.DBGrid4, "提醒类型 200,提醒时间 200,提醒内容 400"},
        {panel.DBGrid5, "商品编号 100,商品名称 140,兑换日期 100,数量 100,兑换积分 100,备注 260"},
        {panel.DBGrid6, "教练姓名 130,数量 130"},
        {panel.DBGrid7, "消费日期 80,消费数量 80,教练 80,备注 160,操作员 80"},
        {panel.DBGrid8, "登记日期 120,开始日期 120,结束日期 120,备注 320,操作员 120"},
    };
    for (const auto& g : grids) {
        QStringList layout;
        for (const ui::GridColumn& c : g.grid->visibleColumns()) layout << c.title + QStringLiteral(" %1").arg(c.width);
        // The grid's object name is printed on failure, since the loop gives no other sign of
        // which grid was wrong.
        EXPECT_EQ(layout.join(QLatin1Char(',')), QString::fromUtf8(g.layout)) << g.grid->objectName().toStdString();
        EXPECT_EQ(g.grid->model()->rowCount(), 0) << g.grid->objectName().toStdString();
    }
    // Clearing also empties these two tables, which hold the rows of the visits and reminders
    // grids. The member's real visit is in 会员登记 and has to stay, as the last line checks.
    EXPECT_EQ(count(QStringLiteral("临时会员登记")), 0);
    EXPECT_EQ(count(QStringLiteral("会员提醒")), 0);
    // Nothing to take back now.
    panel.N42Click();
    EXPECT_EQ(count(QStringLiteral("会员登记")), 1);
}

TEST_F(PanelTest, RemindersTab) {
    club::setReminderDays(conn(), 7, 3, 7);
    // Three reminders come from the member's own data: the birthday in three days, a card expiry
    // that has already passed and still counts, and the locker's end in two days.
    club::addMember(conn(), QStringLiteral("R1"), QStringLiteral("提醒"), QStringLiteral("月卡"),
                    {{QStringLiteral("会员生日"), QStringLiteral("05-13")},
                     {QStringLiteral("到期日期"), QDate(2024, 5, 1)},
                     {QStringLiteral("衣柜编号"), QStringLiteral("G1")}});
    club::addRental(conn(), QStringLiteral("R1"), QStringLiteral("G1"), QDate(2024, 5, 12));
    club::addEvent(conn(), QStringLiteral("R1"), 1, QStringLiteral("每天"), QStringLiteral("带毛巾"));
    // A one-time reminder is listed on its own day. This one is for tomorrow and must be missing
    // below, while the next one, at 18:00 today, is there.
    club::addEvent(conn(), QStringLiteral("R1"), 0, QStringLiteral("2024-05-11 09:00:00"), QStringLiteral("明天"));
    club::addEvent(conn(), QStringLiteral("R1"), 0, QStringLiteral("2024-05-10 18:00:00"), QStringLiteral("今天"));
    // Today is the 10th of May, so the monthly reminder for day 10 and the yearly one for 05-10
    // both fall due.
    club::addEvent(conn(), QStringLiteral("R1"), 2, QStringLiteral("10"), QStringLiteral("月结"));
    club::addEvent(conn(), QStringLiteral("R1"), 3, QStringLiteral("05-10"), QStringLiteral("纪念日"));
    club::addMember(conn(), QStringLiteral("R2"), QStringLiteral("禁用"), QStringLiteral("月卡"),
                    {{QStringLiteral("会员生日"), QStringLiteral("05-09")},
                     {QStringLiteral("会员状态"), QStringLiteral("禁用")},
                     {QStringLiteral("到期日期"), QDate(2024, 5, 1)}});
    swipe(QStringLiteral("R1"));
    // Birthday, card and locker come first, then the events by type: the one-time reminder stands
    // before the daily one although it was inserted later. Four of the five events are due, which
    // makes seven rows.
    EXPECT_EQ(rows(QStringLiteral("select [提醒类型],[提醒时间],[提醒内容] from [会员提醒]")),
              (QStringList{QStringLiteral("生日提醒|05-13|会员生日提醒"), QStringLiteral("会员到期提醒|2024-05-01|会员到期提醒"),
                           QStringLiteral("衣柜到期提醒|2024-05-12|衣柜到期提醒"),
                           QStringLiteral("一次性提醒|2024-05-10 18:00:00|今天"), QStringLiteral("每天提醒|每天|带毛巾"),
                           QStringLiteral("每月提醒|10|月结"), QStringLiteral("每年提醒|05-10|纪念日")}));
    EXPECT_EQ(panel.DBGrid4->model()->rowCount(), 7);
    EXPECT_EQ(panel.DBGrid4->columnWidth(2), 400);
    // A birthday yesterday and an expired cancelled card give nothing.
    swipe(QStringLiteral("R2"));
    // Zero also shows that the seven rows of the member before were removed by this swipe.
    EXPECT_EQ(count(QStringLiteral("会员提醒")), 0);
}

TEST_F(PanelTest, BrowsingLoadsTheMemberWithoutCheckingIn) {
    club::addMember(conn(), QStringLiteral("B1"), QStringLiteral("浏览"), QStringLiteral("月卡"));
    // The apostrophe would end a quoted text in a filter or a statement if it were not handled, so
    // this name tests the search and the loading at once.
    club::addMember(conn(), QStringLiteral("B2"), QStringLiteral("O'Brien"), QStringLiteral("月卡"),
                    {{QStringLiteral("会员状态"), QStringLiteral("禁用")}});
    // In this mode a swipe would check the member in. Choosing one from the list must not, even
    // with the mode on.
    panel.setUnattended(true);
    modals.on(QStringLiteral("TxzjsrForm"), [](QDialog& d) {
        auto& f = static_cast<TxzjsrForm&>(d);
        EXPECT_EQ(f.mode(), TxzjsrForm::FrontDesk);
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 2); // cancelled members too
        // Setting the text is enough to narrow the list, with no button pressed, and the
        // lower-case o'b must find O'Brien.
        f.Edit1->setText(QStringLiteral("o'b"));
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 1);
        f.BitBtn1Click();
        return f.result();
    });
    panel.BitBtn1Click();
    EXPECT_EQ(panel.Label25->text(), QStringLiteral("B2"));
    EXPECT_EQ(panel.Label26->text(), QStringLiteral("O'Brien"));
    EXPECT_TRUE(panel.Edit1->text().isEmpty());
    EXPECT_EQ(count(QStringLiteral("会员登记")), 0);
    // The chosen member is disabled, which would bring up a refusal at check-in; just looking at
    // the member gives no message.
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(PanelTest, TakingBackAVisitOfAnUncountedCardKeepsTheRemainingCount) {
    // A remaining count is stored although 月卡 counts no visits. Taking a visit back lowers the
    // visits made from 2 to 1 and must leave the 3 as it is.
    club::addMember(conn(), QStringLiteral("M1"), QStringLiteral("月卡"), QStringLiteral("月卡"),
                    {{QStringLiteral("刷卡次数"), 2}, {QStringLiteral("有效次数"), 3}});
    club::addVisit(conn(), QStringLiteral("M1"), QDateTime(QDate(2024, 5, 8), QTime(9, 0)));
    club::addVisit(conn(), QStringLiteral("M1"), QDateTime(QDate(2024, 5, 9), QTime(9, 0)));
    swipe(QStringLiteral("M1"));
    panel.N42Click(); // the newest, the current row
    EXPECT_EQ(rows(QStringLiteral("select [刷卡次数],[有效次数] from [会员信息]")), QStringList{QStringLiteral("1|3")});
    EXPECT_EQ(rows(QStringLiteral("select [登记时间] from [会员登记]")), QStringList{QStringLiteral("2024-05-08 09:00:00")});
    EXPECT_EQ(panel.Label29->text(), QStringLiteral("1次"));
    EXPECT_EQ(panel.Label32->text(), QStringLiteral("3次"));
    EXPECT_EQ(visitNumbers(), QStringList{QStringLiteral("1")});
}

TEST_F(PanelTest, EverySwipeReadsTheDatabaseAfresh) {
    club::addType(conn(), {QStringLiteral("早卡"), 0, 0, 0, 1, QStringLiteral("08:00"), QStringLiteral("12:00"), {}});
    club::addMember(conn(), QStringLiteral("F1"), QStringLiteral("张三"), QStringLiteral("早卡"),
                    {{QStringLiteral("衣柜编号"), QStringLiteral("G1")}});
    // The first swipe puts the old state on the panel, so that anything kept from it would show up
    // after the second.
    swipe(QStringLiteral("F1"));
    EXPECT_EQ(panel.Label35->text(), QStringLiteral("08:00至12:00"));
    EXPECT_TRUE(panel.Label36->text().isEmpty());
    EXPECT_TRUE(panel.Label40->text().isEmpty());
    EXPECT_EQ(panel.DBGrid8->model()->rowCount(), 0);

    // Changed behind the panel's back: the card type's window, a visit, a locker, a leave.
    dm().run(QStringLiteral("update [会员卡类型] set [时间1]='14:00',[时间2]='22:00' where [类型名称]='早卡'"));
    club::addVisit(conn(), QStringLiteral("F1"), QDateTime(QDate(2024, 5, 9), QTime(20, 0)));
    club::addRental(conn(), QStringLiteral("F1"), QStringLiteral("G1"), QDate(2024, 5, 12));
    // This leave lies in the future: it gets a row in the leave grid but no hint today.
    club::addLeave(conn(), QStringLiteral("F1"), QDate(2024, 6, 1), QDate(2024, 6, 2));
    // Shortens the locker warning from 3 days to 1. The locker ends in two days, so with the old
    // setting the hint would not be empty below.
    club::setReminderDays(conn(), 7, 1, 3);
    swipe(QStringLiteral("F1"));
    EXPECT_EQ(panel.Label35->text(), QStringLiteral("14:00至22:00"));
    EXPECT_EQ(panel.Label36->text(), QStringLiteral("2024-05-09 20:00:00"));
    EXPECT_EQ(panel.Label40->text(), QStringLiteral("2024-05-12"));
    EXPECT_TRUE(panel.Label43->text().isEmpty()); // two days left, warned from one
    EXPECT_EQ(panel.DBGrid8->model()->rowCount(), 1);
    EXPECT_EQ(visitNumbers(), QStringList{QStringLiteral("1")});
}

TEST_F(PanelTest, PhotoOfTheMember) {
    photo.setMainWindow(nullptr);
    // No member is loaded yet, so the button must ask for one instead of opening the window.
    panel.BitBtn14Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("请首先选择会员！")});

    const QString file = folder.path() + QStringLiteral("/p1.png");
    // Width and height differ, so the size compared below would also reveal a picture turned or
    // swapped for another.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // If the file could not be written, the test would later see a missing photo and blame the
    // panel.
    ASSERT_TRUE(picture.save(file));
    // The path is filled in but no file is there: a photo that cannot be found has to be treated
    // like none.
    club::addMember(conn(), QStringLiteral("P0"), QStringLiteral("无照"), QStringLiteral("月卡"),
                    {{QStringLiteral("会员照片"), folder.path() + QStringLiteral("/gone.png")}});
    club::addMember(conn(), QStringLiteral("P1"), QStringLiteral("有照"), QStringLiteral("月卡"),
                    {{QStringLiteral("会员照片"), file}});

    swipe(QStringLiteral("P0"));
    prompts.clear();
    panel.BitBtn14Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("该会员照片不存在！")});
    answerCheckin(false);
    panel.BitBtn5Click();
    EXPECT_FALSE(photoShown); // the placeholder

    swipe(QStringLiteral("P1"));
    prompts.clear();
    QSize shown;
    modals.on(QStringLiteral("TphotoForm"), [&shown](QDialog& d) {
        shown = static_cast<TphotoForm&>(d).Image1->pixmap().size();
        return 0;
    });
    panel.BitBtn14Click();
    EXPECT_TRUE(prompts.shown().empty());
    // The full size of the file: the window holds the picture unscaled.
    EXPECT_EQ(shown, QSize(40, 30));
    // Leaving the check-in window without confirming is enough here, since the handler notes
    // whether the photo is visible before it presses a button.
    answerCheckin(false);
    panel.BitBtn5Click();
    EXPECT_TRUE(photoShown);
}
