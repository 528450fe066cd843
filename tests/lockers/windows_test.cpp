// The locker windows as the program wires them: the panel's locker button and its menu,
// member entry's locker picker, the catalogue and the management view.
#include "app/tmainform.h"
#include "db/statement.h"
#include "frontdesk/memberpanel.h"
#include "lockers/tczygform.h"
#include "lockers/thytgform.h"
#include "lockers/tygglform.h"
#include "lockers/tygszform.h"
#include "lockers/tygxfform.h"
#include "lockers/txzygform.h"
#include "lockers/tzjygform.h"
#include "members/thyxxlrform.h"
#include "members/txzjsrform.h"
#include "reports/tvornpreview.h"
#include "tests/lockers/locker_fixture.h"
#include "tests/support/program.h"
#include "tests/ui/uitest.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using lockertest::yuan;

// Runs the program's real windows on a test database. Buttons are clicked or their handlers called
// directly. A dialog that would block is driven by a script registered with modals.on under its
// class name, so the script has to be in place before the action that opens the dialog.
class LockerWindows : public testsupport::ProgramTest {
protected:
    // The member type 年卡 is entered so that member entry has one to offer; the rental of the new
    // member N1 is expected to carry it.
    LockerWindows() {
        core::session().operatorName = QStringLiteral("超级用户");
        db::execute(dm.mainADOC,
                    QStringLiteral("insert into [会员卡类型] ([类型编号],[类型名称],[有效次数],[有效天数],[售价],[折扣率],"
                                   "[是否有时间段]) values('01','年卡',0,365,300,1,0)"));
        lockers::addLockers(dm, {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("3"), yuan(50), QString()});
        lockertest::addMember(dm.mainADOC, QStringLiteral("K1"), QStringLiteral("张三"));
    }

    frontdesk::MemberPanel& panel() { return *windows->mainForm->panel(); }
    // Gives rows in the same form as the rule tests, cells joined by a bar and null written as
    // <null>, so that null and empty text stay distinct.
    QStringList rows(const QString& sql) {
        db::Statement st(dm.mainADOC, sql);
        QStringList out;
        while (st.next()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i) cells << (st.value(i).isNull() ? QStringLiteral("<null>") : st.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Makes the grid's row with this code current, as a click does.
    static void clickRow(ui::DBGrid* grid, const QString& code) {
        // Setting the current index from code sends no click, so the signal is sent by hand
        // afterwards for the windows that act on it. A missing code is recorded as a failure, but
        // the test goes on with whatever row was current.
        db::Dataset* ds = grid->dataset();
        for (int i = 0; i < ds->recordCount(); ++i)
            if (ds->valueAt(i, QStringLiteral("衣柜编号")).toString() == code) {
                grid->setCurrentIndex(grid->model()->index(i, 1));
                Q_EMIT grid->cellClicked(i, QStringLiteral("衣柜编号"));
                return;
            }
        ADD_FAILURE() << "no row " << code.toStdString();
    }
};

// Follows one rental through the panel: rent by the button, renew and return by the menu, with the
// panel's two labels checked after each step.
TEST_F(LockerWindows, ThePanelRentsRenewsAndReturnsALocker) {
    ASSERT_TRUE(panel().loadMember(QStringLiteral("K1")));
    TxzygForm& picker = *windows->xzygForm;
    QStringList offered;
    modals.on(QStringLiteral("TxzygForm"), [&](QDialog&) {
        // Collected while the dialog is up, since the picker closes this dataset when it is left.
        for (int i = 0; i < dm.ADODS_ygsz.recordCount(); ++i)
            offered << dm.ADODS_ygsz.valueAt(i, QStringLiteral("衣柜编号")).toString();
        EXPECT_EQ(picker.Label7->text(), QStringLiteral("A1")); // the first locker preselected
        // The proposed period is 30 days, from 2024-05-10 to 2024-06-09.
        EXPECT_EQ(picker.DateEdit2->date(), QDate(2024, 6, 9));
        clickRow(picker.DBGrid1, QStringLiteral("A3"));
        picker.CurrencyEdit1->setMoney(yuan(40));
        // The total is the rent of 40 plus the locker's deposit of 50.
        EXPECT_EQ(picker.Label10->text(), QStringLiteral("90.00元"));
        picker.BitBtn1Click();
        return picker.result();
    });
    // The member has no locker yet, so the button opens the picker and returns when the script
    // above has finished.
    panel().SpeedButton2->click();
    EXPECT_EQ(offered, (QStringList{"A1", "A2", "A3"}));
    EXPECT_EQ(panel().Label39->text(), QStringLiteral("A3"));
    EXPECT_EQ(panel().Label40->text(), QStringLiteral("2024-06-09"));
    EXPECT_EQ(rows(QStringLiteral("select [出租状态],[租金],[押金] from [衣柜出租]")), QStringList{QStringLiteral("租用|40|50")});

    // With a locker the button only offers the menu.
    panel().SpeedButton2->click();
    EXPECT_TRUE(panel().PopupMenu2->isVisible());
    // Put away by hand, as the menu's actions are triggered directly below.
    panel().PopupMenu2->hide();

    // The script gets a plain QDialog; the class name it is registered under is what makes the
    // cast valid.
    modals.on(QStringLiteral("TygxfForm"), [&](QDialog& d) {
        auto& f = static_cast<TygxfForm&>(d);
        EXPECT_EQ(f.Label10->text(), QStringLiteral("2024-06-09"));
        // The proposed end is 90 days after the current one: 2024-06-09 becomes 2024-09-07.
        EXPECT_EQ(f.DateEdit1->date(), QDate(2024, 9, 7));
        f.CurrencyEdit1->setMoney(yuan(30));
        f.BitBtn1Click();
        return f.result();
    });
    panel().N40->trigger();
    EXPECT_EQ(panel().Label40->text(), QStringLiteral("2024-09-07"));

    modals.on(QStringLiteral("ThytgForm"), [&](QDialog& d) {
        auto& f = static_cast<ThytgForm&>(d);
        // The amount to pay back is the deposit alone; the rents of 40 and 30 are not part of it.
        EXPECT_EQ(f.Label8->text(), QStringLiteral("50.00元"));
        EXPECT_EQ(f.Label9->text(), QStringLiteral("张三"));
        f.BitBtn1Click();
        return f.result();
    });
    panel().N41->trigger();
    EXPECT_TRUE(panel().Label39->text().isEmpty());
    EXPECT_TRUE(panel().Label40->text().isEmpty());
    // Rental and renewal are cancelled and the return carries the deposit negated, the same rows
    // the rules write without the windows.
    EXPECT_EQ(rows(QStringLiteral("select [出租状态],[租金],[押金] from [衣柜出租] order by [编号]")),
              (QStringList{"注销|40|50", "注销|30|0", "退柜|0|-50"}));
    EXPECT_EQ(rows(QStringLiteral("select [状态] from [衣柜设置] where [衣柜编号]='A3'")), QStringList{"可用"});
    // The whole course has to run without a single message box.
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(LockerWindows, ThePickerHidesLockersThatAreNotFreeAndRefusesThem) {
    db::execute(dm.mainADOC, QStringLiteral("update [衣柜设置] set [状态]='损坏' where [衣柜编号]='A2'"));
    db::execute(dm.mainADOC, QStringLiteral("update [衣柜设置] set [状态]='占用' where [衣柜编号]='A3'"));
    ASSERT_TRUE(panel().loadMember(QStringLiteral("K1")));
    TxzygForm& picker = *windows->xzygForm;
    modals.on(QStringLiteral("TxzygForm"), [&](QDialog&) {
        // A2 is damaged and A3 in use, which leaves A1.
        EXPECT_EQ(picker.DBGrid1->model()->rowCount(), 1);
        picker.CheckBox1->setChecked(true);
        // In Qt, setChecked sends no clicked signal, so the click handler is called directly.
        picker.CheckBox1Click();
        EXPECT_EQ(picker.DBGrid1->model()->rowCount(), 3);
        // Typing filters at once, without a button: of the three listed lockers, A3 alone has a 3
        // in its code.
        picker.Edit1->setText(QStringLiteral("3"));
        EXPECT_EQ(picker.DBGrid1->model()->rowCount(), 1);
        // Showing the other lockers does not make them rentable. The refusal comes on saving, and
        // the dialog must not count as accepted.
        clickRow(picker.DBGrid1, QStringLiteral("A3"));
        picker.BitBtn1Click();
        EXPECT_EQ(prompts.lastText(), QStringLiteral("该衣柜处于非可用状态，请选择其它的衣柜！"));
        EXPECT_NE(picker.result(), QDialog::Accepted);
        picker.BitBtn2Click(); // 退出
        return picker.result();
    });
    panel().SpeedButton2->click();
    // Neither the refused save nor leaving the dialog may have booked anything.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from [衣柜出租]")), QStringList{"0"});
    EXPECT_TRUE(panel().Label39->text().isEmpty());
    EXPECT_FALSE(dm.ADODS_ygsz.isOpen());
}

// The labels and the rental follow the row the list highlights, however it got there.
TEST_F(LockerWindows, ThePickerRentsTheHighlightedLocker) {
    // The B lockers have a deposit of 80 against the 50 of the A lockers, so the amounts show
    // which row the labels follow.
    lockers::addLockers(dm, {QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("3"), yuan(80), QString()});
    lockertest::addMember(dm.mainADOC, QStringLiteral("K2"), QStringLiteral("李四"));
    TxzygForm& picker = *windows->xzygForm;
    // Shown without a modal loop, so the test can send keys and clicks itself. The window is made
    // active because key input depends on focus. prepare comes first, as it sets the member and
    // the purpose.
    auto open = [&](const char* card, const char* name) {
        picker.prepare(TxzygForm::FrontDesk, {QString::fromUtf8(card), QString::fromUtf8(name), QStringLiteral("年卡")});
        picker.show();
        QApplication::setActiveWindow(&picker);
    };
    // Reads the code from the grid's current row, independently of the labels it is compared with.
    auto highlighted = [&] {
        return picker.DBGrid1->cellText(picker.DBGrid1->currentIndex().row(), 1);
    };
    open("K1", "张三");
    EXPECT_EQ(picker.Label7->text(), QStringLiteral("A1"));

    // ↓ in the list.
    uitest::key(picker.DBGrid1, Qt::Key_Down);
    EXPECT_EQ(highlighted(), QStringLiteral("A2"));
    EXPECT_EQ(picker.Label7->text(), QStringLiteral("A2"));
    // "B2" typed: only B2 listed and highlighted; the labels show it and 保存 rents it.
    picker.Edit1->setFocus();
    // The filter removes A2, the current row, from the list, so the picker has to choose a new
    // current row and refresh the labels without any click.
    uitest::type(picker.Edit1, QStringLiteral("B2"));
    ASSERT_EQ(picker.DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(highlighted(), QStringLiteral("B2"));
    EXPECT_EQ(picker.Label7->text(), QStringLiteral("B2"));
    EXPECT_EQ(picker.Label9->text(), QStringLiteral("80.00元"));
    // No rent has been entered, so the total is the deposit alone.
    EXPECT_EQ(picker.Label10->text(), QStringLiteral("80.00元"));
    uitest::click(picker.BitBtn1);
    // The one locker that is no longer free is B2. Had the labels and the saved row drifted apart,
    // A1 or A2 would appear here.
    EXPECT_EQ(rows(QStringLiteral("select [衣柜编号],[状态],[会员卡号] from [衣柜设置] where [状态]<>'可用'")),
              QStringList{"B2|已租|K1"});

    // Another desk rents A1 while the list still shows it: refused, the list reopened on
    // its first free locker, and the labels and the next 保存 take that one.
    open("K2", "李四");
    ASSERT_EQ(picker.Label7->text(), QStringLiteral("A1"));
    // Written past the window, so its list is now out of date while A1 is still highlighted.
    db::execute(dm.mainADOC, QStringLiteral("update [衣柜设置] set [状态]='已租' where [衣柜编号]='A1'"));
    // The refusal shows that saving goes by the state in the database and not by the one in the
    // list.
    uitest::click(picker.BitBtn1);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("该衣柜处于非可用状态，请选择其它的衣柜！"));
    EXPECT_EQ(highlighted(), QStringLiteral("A2"));
    EXPECT_EQ(picker.Label7->text(), QStringLiteral("A2"));
    // Saved again without choosing a row, so the rental depends on the picker having moved to A2
    // by itself.
    uitest::click(picker.BitBtn1);
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号],[衣柜编号],[出租状态] from [衣柜出租] order by [编号]")),
              (QStringList{"K1|B2|租用", "K2|A2|租用"}));
    EXPECT_FALSE(picker.isVisible());
}

// While a member is being entered there is no card to rent on, so the locker is chosen first and
// the rental booked when the member is saved.
TEST_F(LockerWindows, MemberEntryWithALockerRegistersTheRentalOnce) {
    ThyxxlrForm& entry = *windows->hyxxlrForm;
    TxzygForm& picker = *windows->xzygForm;
    entry.prepareAdd(ThyxxlrForm::FrontDesk);
    entry.Edit1->setText(QStringLiteral("N1"));
    entry.Edit2->setText(QStringLiteral("新会员"));
    // Two choices in a row, A1 at 10 and A2 at 20: the second has to replace the first.
    for (int pick : {1, 2}) {
        modals.on(QStringLiteral("TxzygForm"), [&, pick](QDialog&) {
            // The mode decides what saving does. Here it must not rent the locker, which the empty
            // ledger below confirms.
            EXPECT_EQ(picker.mode(), TxzygForm::MemberEntry);
            clickRow(picker.DBGrid1, QStringLiteral("A%1").arg(pick));
            picker.CurrencyEdit1->setMoney(yuan(10 * pick));
            picker.BitBtn1Click();
            return picker.result();
        });
        entry.SpeedButton1Click();
        EXPECT_EQ(entry.Edit11->text(), QStringLiteral("A%1").arg(pick));
    }
    EXPECT_EQ(rows(QStringLiteral("select count(*) from [衣柜出租]")), QStringList{"0"}) << "nothing rented yet";
    // Saving the member turns the last choice into a rental: locker A2, rent 20, and the deposit
    // of 50 from the locker.
    entry.BitBtn1Click();
    ASSERT_EQ(entry.result(), QDialog::Accepted);
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号],[衣柜编号],[出租状态],[租金],[押金],[会员类型] from [衣柜出租]")),
              QStringList{"N1|A2|租用|20|50|年卡"});
    // A1 was chosen first and then dropped, so it must not be left as rented.
    EXPECT_EQ(rows(QStringLiteral("select [衣柜编号],[状态],[会员卡号] from [衣柜设置] where [状态]='已租'")),
              QStringList{"A2|已租|N1"});
    EXPECT_EQ(rows(QStringLiteral("select [衣柜编号] from [会员信息] where [会员卡号]='N1'")), QStringList{"A2"});
}

TEST_F(LockerWindows, TheCatalogueAddsEditsAndRefusesRentedLockers) {
    TygszForm& list = *windows->ygszForm;
    TzjygForm& entry = *windows->zjygForm;
    list.prepare();
    modals.on(QStringLiteral("TzjygForm"), [&](QDialog&) {
        EXPECT_EQ(entry.Edit1->text(), QStringLiteral("0"));
        // isVisibleTo asks whether the box would show together with its window, so the answer does
        // not depend on the window being on screen. The state is not offered when lockers are
        // added.
        EXPECT_FALSE(entry.ComboBox1->isVisibleTo(&entry));
        // When adding, Edit3 holds the prefix and the other two the start and end of the run,
        // which gives B1 and B2.
        entry.Edit3->setText(QStringLiteral("B"));
        entry.Edit1->setText(QStringLiteral("1"));
        entry.Edit2->setText(QStringLiteral("2"));
        entry.CurrencyEdit1->setMoney(yuan(30));
        entry.BitBtn1Click();
        return entry.result();
    });
    list.SpeedButton1Click();
    // The fixture's three lockers and the two new ones.
    EXPECT_EQ(list.DBGrid1->model()->rowCount(), 5);

    // Rented past the window, so the list has to be prepared again to show the state. A rental
    // that starts and ends today is allowed.
    ASSERT_EQ(lockers::rentLocker(dm, {QStringLiteral("K1"), QStringLiteral("张三"), {}},
                                  {QStringLiteral("A1"), core::today(), core::today(), yuan(0), {}}, core::today()),
              lockers::RentProblem::None);
    list.prepare();
    clickRow(list.DBGrid1, QStringLiteral("A1"));
    // No dialog script is set for these two calls: both must refuse with a message before a form
    // or a question opens.
    list.SpeedButton2Click();
    list.SpeedButton3Click();
    EXPECT_EQ(prompts.texts(), (QStringList{"该衣柜处于已租状态，不能修改！", "该衣柜处于已租状态，不能删除！"}));

    clickRow(list.DBGrid1, QStringLiteral("B2"));
    modals.on(QStringLiteral("TzjygForm"), [&](QDialog&) {
        // The same form serves for editing, but its fields change meaning: Edit1 now holds the
        // code and Edit2 the name.
        EXPECT_EQ(entry.Label1->text(), QStringLiteral("衣柜编号："));
        EXPECT_EQ(entry.Edit2->text(), QStringLiteral("B2衣柜"));
        // A taken code is refused and the form keeps its contents, so the code can be corrected
        // and saved in the same dialog.
        entry.Edit1->setText(QStringLiteral("A2"));
        entry.BitBtn1Click();
        EXPECT_EQ(prompts.lastText(), QStringLiteral("该衣柜编号已存在！"));
        entry.Edit1->setText(QStringLiteral("B9"));
        entry.ComboBox1->setCurrentText(QStringLiteral("损坏"));
        entry.Memo1->setPlainText(QStringLiteral("锁坏"));
        entry.BitBtn1Click();
        return entry.result();
    });
    list.SpeedButton2Click();
    EXPECT_EQ(dm.ADODS_ygsz.text(QStringLiteral("衣柜编号")), QStringLiteral("B9")) << "the edited locker stays current";
    // Found by its name, which the edit left alone while the code went from B2 to B9.
    EXPECT_EQ(rows(QStringLiteral("select [衣柜编号],[状态],[备注],[押金] from [衣柜设置] where [衣柜名称]='B2衣柜'")),
              QStringList{"B9|损坏|锁坏|30"});

    // Deleting asks first: a no leaves the five rows, a yes takes away B9, the current row.
    prompts.answer(false);
    list.SpeedButton3Click();
    EXPECT_EQ(list.DBGrid1->model()->rowCount(), 5);
    prompts.answer(true);
    list.SpeedButton3Click();
    EXPECT_EQ(list.DBGrid1->model()->rowCount(), 4);
    list.SpeedButton4Click();
    EXPECT_FALSE(dm.ADODS_ygsz.isOpen());
}

TEST_F(LockerWindows, TheManagementViewRentsRenewsReturnsPrintsAndExports) {
    lockertest::addMember(dm.mainADOC, QStringLiteral("K2"), QStringLiteral("李四"));
    db::execute(dm.mainADOC, QStringLiteral("update [衣柜设置] set [状态]='损坏' where [衣柜编号]='A2'"));
    // Yesterday's rental of A1 stays out of the opening's ledger.
    core::setFixedNow(QDateTime(QDate(2024, 5, 9), QTime(9, 0)));
    ASSERT_EQ(lockers::rentLocker(dm, {QStringLiteral("K2"), QStringLiteral("李四"), {}},
                                  {QStringLiteral("A1"), core::today(), core::today().addDays(30), yuan(15), {}}, core::today()),
              lockers::RentProblem::None);
    core::setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(10, 0)));
    TygglForm& view = *windows->ygglForm;
    view.prepare();
    // The locker list is complete, but the ledger opens on today's rows and there are none yet.
    EXPECT_EQ(view.DBGrid1->model()->rowCount(), 3);
    EXPECT_EQ(view.DBGrid2->model()->rowCount(), 0);

    // 可用, then 损坏: rental stays enabled and is refused.
    clickRow(view.DBGrid1, QStringLiteral("A3"));
    EXPECT_TRUE(view.SpeedButton1->isEnabled());
    EXPECT_FALSE(view.SpeedButton2->isEnabled());
    clickRow(view.DBGrid1, QStringLiteral("A2"));
    EXPECT_TRUE(view.SpeedButton1->isEnabled());
    // The handlers are called directly, so the check of the state has to sit in them and cannot
    // rest on a button being disabled.
    view.SpeedButton1Click();
    view.SpeedButton2Click();
    EXPECT_EQ(prompts.texts(), (QStringList{"该衣柜处于不可用状态，不能出租！", "该衣柜处于非租用状态，不能续费！"}));

    clickRow(view.DBGrid1, QStringLiteral("A3"));
    TczygForm& rent = *windows->czygForm;
    modals.on(QStringLiteral("TczygForm"), [&](QDialog&) {
        // Saving without a member is refused and leaves the form open. This is the third message
        // box of the test, which counts them at the end.
        rent.BitBtn1Click();
        EXPECT_EQ(prompts.lastText(), QStringLiteral("请首先选择会员！"));
        // The member picker is opened from inside the rental form, so its script is registered
        // here, before the button is pressed.
        modals.on(QStringLiteral("TxzjsrForm"), [&](QDialog& d) {
            auto& p = static_cast<TxzjsrForm&>(d);
            EXPECT_EQ(p.mode(), TxzjsrForm::LockerRental);
            p.Edit1->setText(QStringLiteral("K1"));
            p.BitBtn1Click();
            return p.result();
        });
        rent.SpeedButton1Click();
        // Once a member is picked the field is locked, so card and name cannot be typed apart.
        EXPECT_TRUE(rent.Edit1->isReadOnly());
        rent.CurrencyEdit1->setMoney(yuan(40));
        rent.BitBtn1Click();
        return rent.result();
    });
    view.SpeedButton1Click();
    // Today's rental is listed without a new search, and yesterday's is still left out.
    EXPECT_EQ(view.DBGrid2->model()->rowCount(), 1);
    EXPECT_EQ(dm.ADODS_ygzt.text(QStringLiteral("状态")), QStringLiteral("已租"));

    modals.on(QStringLiteral("TygxfForm"), [&](QDialog& d) {
        auto& f = static_cast<TygxfForm&>(d);
        EXPECT_EQ(f.mode(), TygxfForm::LockerView);
        f.CurrencyEdit1->setMoney(yuan(30));
        f.BitBtn1Click();
        return f.result();
    });
    // The row is clicked again before the next action, as the handlers work on the current locker.
    clickRow(view.DBGrid1, QStringLiteral("A3"));
    view.SpeedButton2Click();
    modals.on(QStringLiteral("ThytgForm"), [&](QDialog& d) {
        auto& f = static_cast<ThytgForm&>(d);
        f.BitBtn1Click();
        return f.result();
    });
    view.SpeedButton3Click();
    // Rental, renewal and return, all booked today.
    EXPECT_EQ(view.DBGrid2->model()->rowCount(), 3);

    // The returns of the day, printed with their (negative) deposit summed.
    view.ComboBox2->setCurrentText(QStringLiteral("退柜"));
    view.BitBtn2Click();
    EXPECT_EQ(view.DBGrid2->model()->rowCount(), 1);
    // The open page decides what is printed: page 1 is the ledger, page 0 the lockers.
    view.PageControl1->setCurrentIndex(1);
    reports::PageModel pages;
    modals.on(QStringLiteral("TVornPreview"), [&](QDialog& d) {
        // The pages are copied out, because the test reads them after the preview has closed.
        pages = static_cast<reports::TVornPreview&>(d).pages();
        return 0;
    });
    view.SpeedButton4Click();
    ASSERT_EQ(pages.pageCount(), 1);
    const QStringList texts = pages.texts(1);
    EXPECT_TRUE(texts.contains(QStringLiteral("衣柜出租记录")));
    EXPECT_TRUE(texts.contains(QStringLiteral("登记日期：2024-05-10至2024-05-10")));
    // The single row and the total both stand for the deposit paid back. The 40.00 of the rental
    // must be missing, as the print follows the filter and that row is now 注销.
    EXPECT_TRUE(texts.contains(QStringLiteral("-50.00")));
    EXPECT_FALSE(texts.contains(QStringLiteral("40.00")));

    view.PageControl1->setCurrentIndex(0);
    // A3 was returned above, which leaves A1, rented yesterday, as the one rented locker.
    view.ComboBox1->setCurrentText(QStringLiteral("已租"));
    view.BitBtn1Click();
    modals.on(QStringLiteral("TVornPreview"), [&](QDialog& d) {
        pages = static_cast<reports::TVornPreview&>(d).pages();
        return 0;
    });
    view.SpeedButton4Click();
    EXPECT_TRUE(pages.texts(1).contains(QStringLiteral("衣柜状态：已租")));
    EXPECT_TRUE(pages.texts(1).contains(QStringLiteral("A1")));
    EXPECT_FALSE(pages.texts(1).contains(QStringLiteral("A3")));

    // The file goes into the test's own folder, and the file chooser is answered in advance so
    // that no real dialog opens.
    const QString file = folder.path() + QStringLiteral("/lockers.csv");
    testsupport::ChooserScript choosers;
    choosers.answer(file);
    view.SpeedButton5Click();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(f.readAll());
    // The end is 2024-05-09 plus 30 days, written as a date without a time. The export follows the
    // filter like the print, so A3 is left out.
    EXPECT_TRUE(csv.contains(QStringLiteral("A1,A1衣柜,50.00,已租,K2,李四,2024-06-08")));
    EXPECT_FALSE(csv.contains(QStringLiteral("A3")));

    view.SpeedButton6Click();
    // Leaving the view has to close both datasets, the lockers and the ledger.
    EXPECT_FALSE(dm.ADODS_ygzt.isOpen());
    EXPECT_FALSE(dm.ADODS_ygcz.isOpen());
    // Two refusals on the damaged locker and one for the missing member; renewing, returning,
    // printing and exporting added none.
    EXPECT_EQ(prompts.texts().size(), 3);
}

} // namespace
