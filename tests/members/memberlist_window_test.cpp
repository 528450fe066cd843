// The member list as the back office uses it: opened by its command, narrowed by the
// tree, members deleted, cancelled and given a new card, the front desk following.
#include "app/tmainform.h"
#include "app/windows.h"
#include "core/password.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "frontdesk/memberpanel.h"
#include "members/thyhkform.h"
#include "members/thyxxform.h"
#include "members/thyzxform.h"
#include "tests/support/program.h"
#include "ui/dbgrid.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Fixture that runs the whole program with three members, two card types, a rented locker and one
// payment. A test registers handlers for the dialogs it expects, then drives the list inside
// openList(), and checks the prompts, the tables and the front desk's panel.
class MemberListWindow : public testsupport::ProgramTest {
protected:
    MemberListWindow() {
        // Deleting is reserved for this operator; the test of that rule replaces the name before
        // it opens the list.
        core::session().operatorName = QStringLiteral("超级用户");
        run("insert into [会员卡类型] ([类型编号],[类型名称],[有效次数],[有效天数],[售价],[折扣率],[是否有时间段]) "
            "values('01','月卡',0,30,100,1,0)");
        run("insert into [会员卡类型] ([类型编号],[类型名称],[有效次数],[有效天数],[售价],[折扣率],[是否有时间段]) "
            "values('02','年卡',0,365,1000,1,0)");
        member("K1", "张三", "月卡", "可用", "");
        // The disabled member, hidden from the list until the tick is set.
        member("K2", "李四", "年卡", "禁用", "");
        // Only this member has a password, stored as a hash; K1 and K2 have an empty one, so tests
        // can change K1's card without setting a password prompt.
        member("K3", "王五", "年卡", "可用", core::hashPassword(QStringLiteral("1234")));
        // The locker and its rental both name K1, so a deletion has to deal with the two tables.
        run("insert into [衣柜设置] ([衣柜编号],[衣柜名称],[押金],[状态],[会员卡号],[会员姓名],[到期日期]) "
            "values('A1','A1衣柜',50,'已租','K1','张三','2024-06-01 00:00:00')");
        run("insert into [衣柜出租] ([会员卡号],[会员姓名],[衣柜编号],[出租状态]) values('K1','张三','A1','租用')");
        run("insert into [会员充值] ([充值日期],[会员卡号],[会员姓名],[充值金额]) values('2024-05-01 10:00:00','K3','王五',100)");
    }
    void run(const char* sql) { db::execute(dm.mainADOC, QString::fromUtf8(sql)); }
    void member(const char* card, const char* name, const char* type, const char* status, const QString& password) {
        db::Statement st(dm.mainADOC, QStringLiteral("insert into [会员信息] ([会员卡号],[会员姓名],[会员类型],[会员状态],"
                                                     "[会员密码]) values(:a,:b,:c,:d,:e)"));
        st.bind(QStringLiteral("a"), QString::fromUtf8(card)).bind(QStringLiteral("b"), QString::fromUtf8(name));
        st.bind(QStringLiteral("c"), QString::fromUtf8(type)).bind(QStringLiteral("d"), QString::fromUtf8(status));
        st.bind(QStringLiteral("e"), password);
        st.exec();
    }
    // Gives different texts for a null value and for no row at all, so that an expected empty
    // string cannot be confused with either.
    QString one(const QString& sql) {
        db::Statement st(dm.mainADOC, sql);
        return st.next() ? (st.value(0).isNull() ? QStringLiteral("<null>") : st.value(0).toString()) : QStringLiteral("<none>");
    }
    ThyxxForm& list() { return *windows->hyxxForm; }
    frontdesk::MemberPanel& panel() { return *windows->mainForm->panel(); }
    // Reads the dataset behind the grid, so the result follows the filter that the window has set.
    QStringList listed() {
        const db::Dataset* ds = list().DBGrid1->dataset();
        QStringList out;
        for (int i = 0; i < ds->recordCount(); ++i) out << ds->valueAt(i, QStringLiteral("会员卡号")).toString();
        return out;
    }
    // Makes the card's row the current one, which the window's buttons act on. A card that is not
    // listed leaves the position as it was and fails the check; that ends only this helper, not
    // the test that called it.
    void select(const QString& card) {
        db::Dataset* ds = list().DBGrid1->dataset();
        for (int i = 0; i < ds->recordCount(); ++i)
            if (ds->valueAt(i, QStringLiteral("会员卡号")).toString() == card) ds->setRecNo(i);
        ASSERT_EQ(list().selectedCard(), card);
    }
    // Opens the list by its command; `inside` runs while it is shown.
    void openList(std::function<void()> inside) {
        // The handler has to be registered before the command runs, because the command shows the
        // list as a modal dialog and returns only when it is closed. Closing it with its own
        // button also runs the window's normal way out.
        modals.on(QStringLiteral("ThyxxForm"), [this, inside](QDialog& d) {
            inside();
            list().SpeedButton8Click(); // 退出
            return d.result();
        });
        windows->mainForm->runCommand(QStringLiteral("会员管理"));
    }
};

TEST_F(MemberListWindow, TheTreeAndTheTickNarrowTheList) {
    openList([this] {
        EXPECT_EQ(listed(), (QStringList{"K1", "K3"}));
        // The list opens at its left edge: the current cell on the card number.
        const QModelIndex cur = list().DBGrid1->currentIndex();
        ASSERT_TRUE(cur.isValid());
        // The visual index is compared because the order of the columns on screen can differ from
        // their order in the model.
        EXPECT_EQ(list().DBGrid1->horizontalHeader()->visualIndex(cur.column()), 0);
        EXPECT_EQ(cur.column(), list().DBGrid1->columnOf(QStringLiteral("会员卡号")));
        QTreeWidgetItem* root = list().TreeView1->topLevelItem(0);
        ASSERT_EQ(root->text(0), QStringLiteral("所有等级"));
        ASSERT_EQ(root->childCount(), 2);
        EXPECT_EQ(root->child(1)->text(0), QStringLiteral("年卡"));
        list().CheckBox1->setChecked(true);
        // setChecked() emits no click, so the handler is called by hand to apply the new filter.
        list().CheckBox1Click();
        EXPECT_EQ(listed(), (QStringList{"K1", "K2", "K3"}));
        list().TreeView1Click(root->child(1));
        // The tick still counts after a click on a type: the disabled K2 is listed with K3.
        EXPECT_EQ(listed(), (QStringList{"K2", "K3"}));
        // The hash is part of the dataset's rows, so the column has to be hidden in the grid.
        EXPECT_TRUE(list().DBGrid1->isColumnHidden(list().DBGrid1->columnOf(QStringLiteral("会员密码"))));
    });
    // Closing drops the list.
    EXPECT_FALSE(dm.ADODS_hyxx.isOpen());
}

TEST_F(MemberListWindow, DeletingThePanelsMemberFreesTheLockerAndEmptiesThePanel) {
    ASSERT_TRUE(panel().loadMember(QStringLiteral("K1")));
    // The answer is set before the list opens, because the deletion asks for confirmation while
    // the modal window is running.
    prompts.answer(true);
    openList([this] {
        select(QStringLiteral("K1"));
        list().SpeedButton3Click();
        EXPECT_EQ(listed(), QStringList{"K3"});
    });
    EXPECT_EQ(prompts.lastText(), QStringLiteral("会员的充值记录、消费记录等所有信息会被删除，是否要删除当前会员？"));
    EXPECT_EQ(prompts.shown().back().title, QStringLiteral("删除"));
    // Joining a null with || gives null in SQL, so "可用/" proves that the card was set to an empty
    // string and not to null.
    EXPECT_EQ(one(QStringLiteral("select [状态]||'/'||[会员卡号] from [衣柜设置] where [衣柜编号]='A1'")), QStringLiteral("可用/"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from [衣柜出租]")), QStringLiteral("0"));
    // The panel held K1 when it was deleted; it has to let go of the member and clear its labels
    // rather than show one who is gone.
    EXPECT_FALSE(panel().hasMember());
    EXPECT_TRUE(panel().Label25->text().isEmpty());
}

TEST_F(MemberListWindow, OnlyTheSuperUserDeletes) {
    core::session().operatorName = QStringLiteral("前台");
    // This right lets the operator open the list, so what is refused afterwards is the deletion
    // itself and not the command.
    run("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) values('前台','会员管理','会员管理',1)");
    openList([this] {
        select(QStringLiteral("K1"));
        list().SpeedButton3Click();
    });
    EXPECT_EQ(prompts.lastText(), QStringLiteral("对不起，只有超级用户可以进行删除会员操作！"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from [会员信息]")), QStringLiteral("3"));
}

TEST_F(MemberListWindow, AWrongPasswordKeepsTheCardChangeClosed) {
    int asked = 0;
    // Replaces the password dialog: the function gets the member and the stored hash and returns
    // whether the password is accepted. "0000" does not match the hash of "1234", so the change
    // must stop here.
    list().setPasswordPrompt([&](const members::MemberCard& m, const QString& hash) {
        ++asked;
        EXPECT_EQ(m.card, QStringLiteral("K3"));
        return core::verifyPassword(QStringLiteral("0000"), hash);
    });
    openList([this] {
        select(QStringLiteral("K3"));
        list().N2Click(); // no ThyhkForm handler: a window shown would fail the test
    });
    // Shows that the password was really asked for, once; otherwise the unchanged card would prove
    // little.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(one(QStringLiteral("select count(*) from [会员信息] where [会员卡号]='K3'")), QStringLiteral("1"));
}

TEST_F(MemberListWindow, ACardChangeMovesThePanelToTheNewNumber) {
    list().setPasswordPrompt([](const members::MemberCard&, const QString& hash) {
        return core::verifyPassword(QStringLiteral("1234"), hash);
    });
    ASSERT_TRUE(panel().loadMember(QStringLiteral("K3")));
    modals.on(QStringLiteral("ThyhkForm"), [this](QDialog& d) {
        auto& f = static_cast<ThyhkForm&>(d);
        EXPECT_EQ(f.Label11->text(), QStringLiteral("K3"));
        EXPECT_EQ(f.Label12->text(), QStringLiteral("王五"));
        // A refused number leaves the dialog open, so a second number can be entered in the same
        // run.
        f.Edit1->setText(QStringLiteral("K1")); // taken
        f.BitBtn1Click();
        EXPECT_EQ(prompts.lastText(), QStringLiteral("该会员卡号已存在，请输入其它卡号！"));
        f.Edit1->setText(QStringLiteral("K9"));
        f.BitBtn1Click();
        return f.result();
    });
    openList([this] {
        select(QStringLiteral("K3"));
        list().N2Click();
        // The list stands on the member under its new number as soon as the dialog is closed,
        // without a new search.
        EXPECT_EQ(list().selectedCard(), QStringLiteral("K9"));
    });
    // The payment was made under K3, so its row shows that the journals moved along with the
    // member.
    EXPECT_EQ(one(QStringLiteral("select [会员卡号] from [会员充值]")), QStringLiteral("K9"));
    ASSERT_TRUE(panel().hasMember());
    EXPECT_EQ(panel().member()->card, QStringLiteral("K9"));
}

// Found by a search on its card number, the member is listed under its new number at
// once after the change, though the new number does not match the search.
TEST_F(MemberListWindow, ACardChangeFromACardSearchListsTheNewNumber) {
    modals.on(QStringLiteral("ThyhkForm"), [](QDialog& d) {
        auto& f = static_cast<ThyhkForm&>(d);
        f.Edit1->setText(QStringLiteral("B7"));
        f.BitBtn1Click();
        return f.result();
    });
    openList([this] {
        list().Edit1->setText(QStringLiteral("K1"));
        list().BitBtn1Click();
        ASSERT_EQ(listed(), QStringList{"K1"});
        select(QStringLiteral("K1"));
        list().N2Click();
        // With the search for K1 still applied as it was, the list would be empty here.
        EXPECT_EQ(listed(), QStringList{"B7"});
        EXPECT_EQ(list().selectedCard(), QStringLiteral("B7"));
        // Checks the text in the grid as well as the dataset, so a cell still showing the old
        // number would be noticed.
        EXPECT_EQ(list().DBGrid1->cellText(0, list().DBGrid1->columnOf(QStringLiteral("会员卡号"))), QStringLiteral("B7"));
    });
}

TEST_F(MemberListWindow, CancellationReloadsThePanelsStatus) {
    ASSERT_TRUE(panel().loadMember(QStringLiteral("K1")));
    modals.on(QStringLiteral("ThyzxForm"), [](QDialog& d) {
        auto& f = static_cast<ThyzxForm&>(d);
        // Cancelling is the choice set when the dialog opens, so confirming at once disables the
        // member.
        EXPECT_TRUE(f.RadioButton1->isChecked());
        EXPECT_EQ(f.Label14->text(), QStringLiteral("可用"));
        f.BitBtn1Click();
        return f.result();
    });
    openList([this] {
        select(QStringLiteral("K1"));
        list().N1Click();
        // Cancelled members leave the active list.
        EXPECT_EQ(listed(), QStringList{"K3"});
    });
    EXPECT_EQ(prompts.lastText(), QStringLiteral("该会员注销成功！"));
    // The panel loaded K1 while it was active; the new status shows that it read the member again
    // after the change.
    EXPECT_EQ(panel().member()->status, QStringLiteral("禁用"));
}

} // namespace
