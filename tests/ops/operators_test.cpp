/*
 * Drives the operator list window and its entry window through their click handlers and checks the
 * outcome in the tables, the two lists and the prompts. The helpers add(), selectOperator() and
 * tick() stand for the user's gestures, and every test starts with window.prepare(). Ticks collect
 * in ADOQ_czqx and reach the table when another operator is clicked or the window closes, so the
 * tests read the table and the dataset separately. Triggers that raise an error show that storing
 * or deleting an operator happens completely or not at all.
 */
#include "core/errors.h"
#include "core/password.h"
#include "ops/operators.h"
#include "ops/tczszform.h"
#include "ops/tgzrysingleform.h"
#include "tests/support/fixture.h"
#include "ui/dbgrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

class OperatorsTest : public testsupport::DataTest {
protected:
    OperatorsTest() : entry(dm()), window(dm()) { window.setEntryForm(&entry); }

    // Adds an operator through the entry window as the operator would.
    void add(const QString& name, const QString& pw, const QString& again) {
        // The handler has to be in place before the click below opens the entry window. It copies
        // the three strings, so it does not depend on add()'s reference parameters, and it returns
        // the result the entry window's own button left behind, accepted or not.
        modals.on(QStringLiteral("TgzrysingleForm"), [&, name, pw, again](QDialog&) {
            entry.Edit1->setText(name);
            entry.Edit2->setText(pw);
            entry.Edit3->setText(again);
            entry.BitBtn1Click();
            return entry.result();
        });
        window.BitBtn1Click();
    }
    // Reads the table, not the grid's dataset, so ticks that are still held do not appear. Denied
    // rows (0) are filtered out; a granted one comes back as name and value, such as "健身登记|1".
    QStringList rightsOf(const QString& name) {
        return rows(QStringLiteral("select [系统功能名称],[操作权限] from [工作人员操作权限] where [操作人员]=:n and "
                                   "[操作权限]<>0 order by 1"),
                    {{QStringLiteral("n"), name}});
    }
    // Rows count from 0. The dataset is moved first because the click handler takes no argument
    // and works from the current row.
    void selectOperator(int row) {
        dm().ADODS_gzry.setRecNo(row);
        window.DBGrid1CellClick();
    }
    // Walks the rights dataset to the row of the function and clicks its rights cell, which flips
    // the value: a second tick takes the first one back. The name has to be one in the list, since
    // the loop reports no miss.
    void tick(const QString& function) {
        db::Dataset& r = dm().ADOQ_czqx;
        for (r.first(); !r.eof(); r.next())
            if (r.text(QStringLiteral("系统功能名称")) == function) break;
        window.DBGrid2CellClick(r.recNo(), QStringLiteral("操作权限"));
    }

    // Declared before the window that is given its address, so it is built first and destroyed
    // last.
    TgzrysingleForm entry;
    TczszForm window;
};

TEST_F(OperatorsTest, EntryRefusalsInOrder) {
    window.prepare();
    struct Case {
        QString name, pw, again, message;
    } cases[] = {
        {QStringLiteral("  "), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("操作人员不能为空！")},
        {QStringLiteral("甲"), QStringLiteral(" "), QStringLiteral(""), QStringLiteral("操作密码不能为空！")},
        {QStringLiteral("甲"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("两次密码不同，请重新输入！")},
        {QStringLiteral("超级用户"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("请输入不同的操作人员！")},
    };
    // The second case types " " and "": the two differ as typed, yet the message is the one for an
    // empty password, so emptiness is judged on the trimmed text. The fourth passes the first
    // three checks and fails because the name is taken.
    for (const Case& c : cases) {
        add(c.name, c.pw, c.again);
        EXPECT_EQ(prompts.lastText(), c.message);
    }
    // Accepted although the two passwords differ by their blanks, because both are trimmed. The
    // next call is refused as a duplicate of "甲", which shows that the name was stored trimmed
    // too.
    add(QStringLiteral(" 甲 "), QStringLiteral(" pw "), QStringLiteral("pw"));
    add(QStringLiteral("甲"), QStringLiteral("x"), QStringLiteral("x"));
    EXPECT_EQ(prompts.lastText(), QStringLiteral("请输入不同的操作人员！"));
    EXPECT_EQ(rows(QStringLiteral("select [操作人员] from [操作人员] order by 1")),
              (QStringList{QStringLiteral("甲"), QStringLiteral("超级用户")}));
    EXPECT_TRUE(core::verifyPassword(QStringLiteral("pw"),
                                     one(QStringLiteral("select [操作密码] from [操作人员] where [操作人员]='甲'")).toString()));
    // A new operator has a denied row for every function.
    EXPECT_EQ(one(QStringLiteral("select count(*) from [工作人员操作权限] where [操作人员]='甲' and [操作权限]=0")).toInt(), 40);
}

TEST_F(OperatorsTest, TicksAreStoredWhenAnotherOperatorIsClickedAndWhenTheWindowCloses) {
    window.prepare();
    add(QStringLiteral("甲"), QStringLiteral("1"), QStringLiteral("1"));
    add(QStringLiteral("乙"), QStringLiteral("1"), QStringLiteral("1"));
    // The table holds three operators by now; the super user is not offered in this list.
    ASSERT_EQ(dm().ADODS_gzry.recordCount(), 2);
    EXPECT_EQ(window.DBGrid2->visibleColumns().size(), 3u) << "the operator column is hidden";

    selectOperator(0);
    // The name is read from the row, so the test does not rely on the order in which the list
    // sorts the two.
    const QString first = dm().ADODS_gzry.text(QStringLiteral("操作人员"));
    tick(QStringLiteral("健身登记"));
    tick(QStringLiteral("会员管理"));
    tick(QStringLiteral("会员管理")); // ticked twice: back to no
    EXPECT_TRUE(rightsOf(first).isEmpty()) << "held until written";
    // Choosing the other operator writes the held ticks of the one being left. One right remains,
    // as the function ticked twice is back at 0.
    selectOperator(1);
    EXPECT_EQ(rightsOf(first), QStringList{QStringLiteral("健身登记|1")});

    const QString second = dm().ADODS_gzry.text(QStringLiteral("操作人员"));
    tick(QStringLiteral("数据备份"));
    // Closing with Rejected does not discard the ticks: they are stored first and the rights
    // dataset is closed.
    window.done(QDialog::Rejected);
    EXPECT_EQ(rightsOf(second), QStringList{QStringLiteral("数据备份|1")});
    EXPECT_FALSE(dm().ADOQ_czqx.isOpen());
}

TEST_F(OperatorsTest, DeletingTheLastOperatorClosesTheWindow) {
    window.prepare();
    EXPECT_FALSE(dm().ADOQ_czqx.isOpen()) << "no operator: both lists empty";
    add(QStringLiteral("甲"), QStringLiteral("1"), QStringLiteral("1"));
    add(QStringLiteral("乙"), QStringLiteral("1"), QStringLiteral("1"));
    // -1 is neither Accepted nor Rejected, so finding it unchanged later proves that the window
    // was not closed in between.
    window.setResult(-1);

    // The answer is set before the click, because the question comes up inside the handler.
    prompts.answer(false);
    window.BitBtn2Click();
    EXPECT_EQ(count(QStringLiteral("操作人员")), 3);

    prompts.answer(true);
    window.BitBtn2Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("您确定删除本记录吗？"));
    EXPECT_EQ(prompts.shown().back().title, QStringLiteral("删除"));
    EXPECT_EQ(count(QStringLiteral("操作人员")), 2);
    EXPECT_EQ(window.result(), -1) << "an operator is left: the window stays";

    // This removes the last operator in the list. The super user's row stays in the table, but
    // with nobody left to show the window closes itself as Accepted.
    prompts.answer(true);
    window.BitBtn2Click();
    EXPECT_EQ(rows(QStringLiteral("select [操作人员] from [操作人员]")), QStringList{QStringLiteral("超级用户")});
    EXPECT_EQ(count(QStringLiteral("工作人员操作权限")), 0);
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(OperatorsTest, EnterInTheListsPressesNoButton) {
    window.prepare();
    add(QStringLiteral("甲"), QStringLiteral("1"), QStringLiteral("1"));
    window.show();
    for (ui::DBGrid* grid : {window.DBGrid1, window.DBGrid2}) {
        grid->setFocus();
        // In a QDialog an unhandled Enter presses the default button, so the grids have to keep
        // the key to themselves.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(grid, &enter);
    }
    // Neither the entry window (增加) nor the delete question (删除) came up.
    EXPECT_EQ(modals.shown(), QStringList{QStringLiteral("TgzrysingleForm")});
    EXPECT_EQ(prompts.shown().size(), 0u);
    EXPECT_TRUE(window.isVisible());
    window.done(QDialog::Rejected);
}

// An engine error while a new operator is stored rolls the whole action back, wherever it
// strikes: the operator list stays open and filled at the operator on screen, the ticks
// not yet stored are still held (and stored later), and the entry window stays open.
TEST_F(OperatorsTest, AFailedInsertKeepsTheListsFilledAndTheHeldTicks) {
    // Each string completes a "create trigger" statement. They stop the action at the new
    // operator's row, at the rights rows and at the held ticks; in the later cases the writes
    // already made have to be undone.
    const QString faults[] = {
        QStringLiteral("before insert on [操作人员]"),
        QStringLiteral("before insert on [工作人员操作权限]"),
        QStringLiteral("before update on [工作人员操作权限]"), // the held ticks, written last
    };
    window.prepare();
    add(QStringLiteral("甲"), QStringLiteral("1"), QStringLiteral("1"));
    add(QStringLiteral("乙"), QStringLiteral("1"), QStringLiteral("1"));
    for (const QString& fault : faults) {
        SCOPED_TRACE(fault.toStdString());
        // The second row is chosen on purpose: a list that was reopened at its first row would
        // fail the check on the shown name.
        selectOperator(1);
        const QString shown = dm().ADODS_gzry.text(QStringLiteral("操作人员"));
        tick(QStringLiteral("会员管理"));
        // Taken after the tick, so the comparison below also shows that the held tick did not slip
        // into the table.
        const QStringList before = rows(QStringLiteral("select * from [工作人员操作权限] order by 1,3"));
        conn().exec(QStringLiteral("create trigger [故障] ") + fault +
                    QStringLiteral(" begin select raise(abort, '磁盘已满'); end"));
        prompts.clear();
        add(QStringLiteral("丙"), QStringLiteral("1"), QStringLiteral("1"));
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("磁盘已满")});
        EXPECT_NE(entry.result(), QDialog::Accepted) << "the entry window stays open";
        EXPECT_EQ(count(QStringLiteral("操作人员")), 3);
        EXPECT_EQ(rows(QStringLiteral("select * from [工作人员操作权限] order by 1,3")), before);

        ASSERT_TRUE(dm().ADODS_gzry.isOpen());
        EXPECT_EQ(window.DBGrid1->model()->rowCount(), 2);
        EXPECT_EQ(dm().ADODS_gzry.text(QStringLiteral("操作人员")), shown);
        ASSERT_TRUE(dm().ADOQ_czqx.isOpen());
        EXPECT_EQ(window.DBGrid2->model()->rowCount(), 40);
        EXPECT_TRUE(dm().ADOQ_czqx.hasPendingUpdates());

        // The trigger has to go before the next click, or the third one would also block the
        // storing of the held tick.
        conn().exec(QStringLiteral("drop trigger [故障]"));
        selectOperator(0); // stores the held tick
        EXPECT_EQ(rightsOf(shown), QStringList{QStringLiteral("会员管理|1")});
        // Sets every right back to 0, so that the next round's tick grants the right again instead
        // of taking it away.
        dm().run(QStringLiteral("update [工作人员操作权限] set [操作权限]=0"));
    }
    // Nothing stuck: the same entry goes through now.
    add(QStringLiteral("丙"), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(dm().ADODS_gzry.recordCount(), 3);
    EXPECT_EQ(window.DBGrid2->model()->rowCount(), 40);
}

// Deleting an operator takes the rights rows and the operator row together or not at all.
TEST_F(OperatorsTest, AFailedDeleteKeepsTheOperatorAndTheRights) {
    window.prepare();
    add(QStringLiteral("甲"), QStringLiteral("1"), QStringLiteral("1"));
    const QStringList before = rows(QStringLiteral("select * from [工作人员操作权限] order by 3"));
    // The error strikes the operator's row; the rights rows have to survive whichever of the two
    // is deleted first.
    conn().exec(QStringLiteral("create trigger [故障] before delete on [操作人员] "
                               "begin select raise(abort, '磁盘已满'); end"));
    window.setResult(-1);
    prompts.answer(true);
    window.BitBtn2Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("磁盘已满"));
    EXPECT_EQ(rows(QStringLiteral("select * from [工作人员操作权限] order by 3")), before);
    EXPECT_EQ(count(QStringLiteral("操作人员")), 2);
    EXPECT_EQ(window.DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(window.result(), -1) << "the window stays";
    // Called directly, the failure arrives as core::Error, whereas through the button it ended as
    // a prompt with the same cause.
    EXPECT_THROW(ops::deleteOperator(dm(), QStringLiteral("甲")), core::Error);
    EXPECT_EQ(rows(QStringLiteral("select * from [工作人员操作权限] order by 3")), before);
}
