/*
 * Drives the card type list and its entry window against a test database and checks what is
 * stored, shown and asked. A test hands a function to add, adding or modify; these register it as
 * the handler for the entry window and then click the list's button, so it runs while that window
 * counts as open. The function fills the boxes and ends with 确定 or cancel, and the window's result
 * goes back to the list. Afterwards the tests read the tables directly and look at the recorded
 * prompts and windows. Both windows work on the same data module, so the list's current row
 * decides what is modified or deleted.
 */
#include "settings/thydjszform.h"
#include "settings/tklxszform.h"
#include "tests/support/fixture.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

namespace {

// The list window with its entry window, driven as the operator would.
class CardTypes : public testsupport::DataTest {
protected:
    // The list is given the address of `entry`, which is already built because it is declared
    // first.
    CardTypes() : entry(dm()), list(dm()) {
        list.setEntryForm(&entry);
        list.prepare();
    }

    // 增加类型 with `inside` run in the entry window.
    void adding(const std::function<void()>& inside) {
        // Registered before the click, since the click is what opens the window. The handler
        // returns the result the window's own buttons left, so `inside` has to press one of them
        // itself.
        modals.on(QStringLiteral("TklxszForm"), [this, inside](QDialog&) {
            inside();
            return entry.result();
        });
        list.SpeedButton1Click();
    }
    // 增加类型: `fill` types into the entry window, then 确定.
    void add(const std::function<void()>& fill) {
        adding([this, fill] {
            fill();
            entry.BitBtn1Click();
        });
    }
    // Sets only code, name, visits and days; price, price factor and time slot stay as the window
    // opened them.
    void addPlain(const QString& code, const QString& name, const QString& visits = QStringLiteral("10"),
                  const QString& days = QStringLiteral("30")) {
        add([=, this] {
            entry.Edit1->setText(code);
            entry.Edit2->setText(name);
            entry.Edit3->setText(visits);
            entry.Edit4->setText(days);
        });
    }
    // 修改类型 on the list's row `row`.
    void modify(int row, const std::function<void()>& inside) {
        // Rows count from 0. The row is chosen before the click because the list edits its current
        // record.
        dm().ADODS_hyklx.setRecNo(row);
        modals.on(QStringLiteral("TklxszForm"), [this, inside](QDialog&) {
            inside();
            return entry.result();
        });
        list.SpeedButton2Click();
    }
    // Writes the member straight to the table. 会员类型 holds the type's name, not its code, which is
    // why renaming a type would cut its members off.
    void addMember(const QString& card, const QString& type, const QString& status) {
        dm().run(QStringLiteral("insert into [会员信息] ([会员卡号],[会员姓名],[会员类型],[会员状态]) "
                                "values(:hykh,'张三',:hylx,:zt)"),
                 {{QStringLiteral("hykh"), card}, {QStringLiteral("hylx"), type}, {QStringLiteral("zt"), status}});
    }
    // Every stored column but 编号, "a|b|…".
    QString stored(const QString& code) {
        return rows(QStringLiteral("select [类型编号],[类型名称],[有效次数],[有效天数],[售价],[折扣率],[是否有时间段],"
                                   "[时间段类型],[时间1],[时间2],[时间3] from [会员卡类型] where [类型编号]=:lxbh"),
                    {{QStringLiteral("lxbh"), code}})
            .value(0);
    }
    // Character 0 stands for CheckBox2 and character 6 for CheckBox8, so "1010100" ticks
    // CheckBox2, CheckBox4 and CheckBox6. The mask needs seven characters.
    void tickWeekdays(const QString& mask) {
        QCheckBox* boxes[] = {entry.CheckBox2, entry.CheckBox3, entry.CheckBox4, entry.CheckBox5,
                              entry.CheckBox6, entry.CheckBox7, entry.CheckBox8};
        for (int i = 0; i < 7; ++i) boxes[i]->setChecked(mask.at(i) == QLatin1Char('1'));
    }
    // Reads the boxes in the same order as tickWeekdays, so a mask that was set comes back
    // unchanged.
    QString tickedWeekdays() const {
        const QCheckBox* boxes[] = {entry.CheckBox2, entry.CheckBox3, entry.CheckBox4, entry.CheckBox5,
                                    entry.CheckBox6, entry.CheckBox7, entry.CheckBox8};
        QString mask;
        for (const QCheckBox* b : boxes) mask += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return mask;
    }
    // Asks isHidden() and not isVisible(), because a widget inside a window that is not on screen
    // is never visible, even when nobody hid it.
    bool dailyShown() const { return !entry.MaskEdit1->isHidden() && !entry.Label10->isHidden(); }
    bool weeklyShown() const { return !entry.CheckBox2->isHidden() && !entry.Label11->isHidden(); }

    // Keep this above `list`: members are built in this order and destroyed in reverse, so the
    // list never outlives the window it points to.
    TklxszForm entry;
    ThydjszForm list;
};

TEST_F(CardTypes, AddStoresEachKindOfRestriction) {
    enum Kind { None, Daily, Weekly };
    // `row` is the stored text in the order of stored(). A daily type ends in "1|1|08:00|12:00|"
    // and a weekly one in "1|2|||1010100": flag, kind, two times, then the weekday mask in 时间3.
    struct Case {
        QString code, visits, days, discount;
        bool useSlot;
        Kind kind;
        QString row;
    } cases[] = {
        // Empty boxes store 0 visits, 0 days and the full price factor 1.
        {QStringLiteral("A"), {}, {}, {}, false, None, QStringLiteral("A|A卡|0|0|150.5|1|0|0|||")},
        {QStringLiteral("B"), QStringLiteral("20"), QStringLiteral("90"), QStringLiteral("0.85"), true, Daily,
         QStringLiteral("B|B卡|20|90|150.5|0.85|1|1|08:00|12:00|")},
        {QStringLiteral("C"), QStringLiteral("0"), QStringLiteral("365"), QStringLiteral("1.00"), true, Weekly,
         QStringLiteral("C|C卡|0|365|150.5|1|1|2|||1010100")},
        // Not ticked: kind 0 and empty times, whatever the other boxes hold.
        {QStringLiteral("D"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("1"), false, Weekly,
         QStringLiteral("D|D卡|5|0|150.5|1|0|0|||")},
        {QStringLiteral("E"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("1"), false, Daily,
         QStringLiteral("E|E卡|5|0|150.5|1|0|0|||")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        add([&] {
            // The spaces around the code and after the name must be gone in the stored row: " A "
            // is saved as "A".
            entry.Edit1->setText(QStringLiteral(" %1 ").arg(c.code));
            entry.Edit2->setText(c.code + QStringLiteral("卡 "));
            entry.Edit3->setText(c.visits);
            entry.Edit4->setText(c.days);
            entry.Edit5->setText(c.discount);
            entry.CurrencyEdit1->setMoney(core::Money::fromYuan(150.5));
            entry.CheckBox1->setChecked(c.useSlot);
            (c.kind == Weekly ? entry.RadioButton2 : entry.RadioButton1)->setChecked(true);
            // Times and weekdays are filled in for every case, so the stored row shows that saving
            // picks by kind and drops the rest.
            entry.MaskEdit1->setText(QStringLiteral("08:00"));
            entry.MaskEdit2->setText(QStringLiteral("12:00"));
            tickWeekdays(QStringLiteral("1010100"));
        });
        EXPECT_EQ(entry.result(), QDialog::Accepted);
        EXPECT_EQ(stored(c.code), c.row);
    }
    EXPECT_TRUE(prompts.shown().empty());
    // The list shows the new rows again after each entry.
    EXPECT_TRUE(dm().ADODS_hyklx.isOpen());
    // One row for each of the five cases, without the test reopening the list.
    EXPECT_EQ(dm().ADODS_hyklx.recordCount(), 5);
}

TEST_F(CardTypes, AddOpensWithDefaults) {
    list.SpeedButton2Click(); // nothing to modify: the list is empty
    EXPECT_TRUE(modals.shown().empty());
    // These checks run inside the handler, because they concern the window as it has just opened.
    adding([this] {
        EXPECT_TRUE(entry.Edit1->isEnabled());
        EXPECT_TRUE(entry.Edit2->isEnabled());
        EXPECT_EQ(entry.Edit5->text(), QStringLiteral("1.00"));
        EXPECT_EQ(entry.CurrencyEdit1->money(), core::Money());
        EXPECT_EQ(entry.MaskEdit1->text(), QStringLiteral("10:00")); // the clock's time
        EXPECT_EQ(entry.MaskEdit2->text(), QStringLiteral("10:00"));
        EXPECT_FALSE(entry.CheckBox1->isChecked());
        EXPECT_TRUE(entry.RadioButton1->isChecked());
        EXPECT_TRUE(dailyShown());
        EXPECT_FALSE(weeklyShown());
        // Cancelling must leave the table empty even though the window held usable defaults.
        entry.BitBtn2Click();
    });
    EXPECT_EQ(count(QStringLiteral("会员卡类型")), 0);
}

TEST_F(CardTypes, RefusalsWriteNothingAndFocusTheBox) {
    addPlain(QStringLiteral("01"), QStringLiteral("月卡"));
    ASSERT_EQ(count(QStringLiteral("会员卡类型")), 1);
    // Taken before the refusals and compared after each one, so a refused entry that overwrote the
    // existing type would show up.
    const QString untouched = stored(QStringLiteral("01"));
    // The first case leaves both code and name blank and expects the message about the code, which
    // fixes the order of those checks. Later cases have one bad value each. A null `focus` means
    // the focus is not checked.
    struct Case {
        QString code, name, visits, discount, from;
        QString message;
        QWidget* focus;
    } cases[] = {
        {QStringLiteral("  "), QString(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("08:00"),
         QStringLiteral("类型编号不能为空！"), entry.Edit1},
        {QStringLiteral("02"), QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("08:00"),
         QStringLiteral("类型名称不能为空！"), entry.Edit2},
        {QStringLiteral(" 01 "), QStringLiteral("年卡"), QStringLiteral("1"), QStringLiteral("1"),
         QStringLiteral("08:00"), QStringLiteral("该类型编号已存在！"), entry.Edit1},
        {QStringLiteral("02"), QStringLiteral(" 月卡"), QStringLiteral("1"), QStringLiteral("1"),
         QStringLiteral("08:00"), QStringLiteral("该类型名称已存在！"), entry.Edit2},
        {QStringLiteral("02"), QStringLiteral("年卡"), QStringLiteral("1"), QStringLiteral("."),
         QStringLiteral("08:00"), QStringLiteral("“.”不是有效的数字！"), nullptr},
        {QStringLiteral("02"), QStringLiteral("年卡"), QStringLiteral("99999999999"), QStringLiteral("1"),
         QStringLiteral("08:00"), QStringLiteral("“99999999999”不是有效的整数！"), nullptr},
        // An unfinished or impossible time would break the check-in's text comparison.
        {QStringLiteral("02"), QStringLiteral("年卡"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("8"),
         QStringLiteral("“8:”不是有效的时间！"), entry.MaskEdit1},
        {QStringLiteral("02"), QStringLiteral("年卡"), QStringLiteral("1"), QStringLiteral("1"),
         QStringLiteral("24:00"), QStringLiteral("“24:00”不是有效的时间！"), entry.MaskEdit1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Cleared for each case so that the count of one below belongs to this refusal alone.
        prompts.clear();
        adding([&] {
            entry.Edit1->setText(c.code);
            entry.Edit2->setText(c.name);
            entry.Edit3->setText(c.visits);
            entry.Edit5->setText(c.discount);
            // The times are checked only for a type with a daily slot, so the box is ticked to let
            // the last two cases reach that check.
            entry.CheckBox1->setChecked(true);
            entry.MaskEdit1->setText(c.from);
            entry.BitBtn1Click();
            // Checked before the cancel below, which would give Rejected in any case.
            EXPECT_EQ(entry.result(), QDialog::Rejected); // still open
            EXPECT_TRUE(c.focus == nullptr || entry.focusWidget() == c.focus);
            entry.BitBtn2Click();
        });
        // Stops here when nothing was shown, since back() needs at least one prompt.
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.lastText(), c.message);
        EXPECT_EQ(prompts.lastIcon(), ui::Icon::Error);
        EXPECT_EQ(prompts.shown().back().title, QStringLiteral("提示信息"));
        EXPECT_EQ(count(QStringLiteral("会员卡类型")), 1);
        EXPECT_EQ(stored(QStringLiteral("01")), untouched);
    }
    // The weekday boxes are not times: a weekly type saves whatever the time boxes hold.
    prompts.clear();
    add([this] {
        entry.Edit1->setText(QStringLiteral("02"));
        entry.Edit2->setText(QStringLiteral("周卡"));
        entry.CheckBox1->setChecked(true);
        entry.RadioButton2->setChecked(true);
        // The same unfinished time that was refused above, now with the weekly kind chosen.
        entry.MaskEdit1->setText(QStringLiteral("8"));
        tickWeekdays(QStringLiteral("0000011"));
    });
    EXPECT_TRUE(prompts.shown().empty());
    // Boxes left alone are stored as 0 visits, 0 days and price 0, while the default factor "1.00"
    // is stored as 1.
    EXPECT_EQ(stored(QStringLiteral("02")), QStringLiteral("02|周卡|0|0|0|1|1|2|||0000011"));
}

TEST_F(CardTypes, ModifyKeepsCodeAndNameAndReloadsTheRestriction) {
    add([this] {
        entry.Edit1->setText(QStringLiteral("01"));
        entry.Edit2->setText(QStringLiteral("早卡"));
        entry.CheckBox1->setChecked(true);
        entry.MaskEdit1->setText(QStringLiteral("06:30"));
        entry.MaskEdit2->setText(QStringLiteral("09:00"));
    });
    add([this] {
        entry.Edit1->setText(QStringLiteral("02"));
        entry.Edit2->setText(QStringLiteral("周末卡"));
        entry.Edit3->setText(QStringLiteral("12"));
        entry.Edit5->setText(QStringLiteral("0.9"));
        entry.CheckBox1->setChecked(true);
        entry.RadioButton2->setChecked(true);
        tickWeekdays(QStringLiteral("0000011"));
    });
    // Gives the second type a member, so the join at the end can tell whether the edit kept the
    // name they share.
    addMember(QStringLiteral("M1"), QStringLiteral("周末卡"), QStringLiteral("可用"));

    // Re-opening shows exactly what was stored.
    modify(0, [this] {
        EXPECT_TRUE(entry.CheckBox1->isChecked());
        EXPECT_TRUE(entry.RadioButton1->isChecked());
        EXPECT_TRUE(dailyShown());
        EXPECT_FALSE(weeklyShown());
        EXPECT_EQ(entry.MaskEdit1->text(), QStringLiteral("06:30"));
        EXPECT_EQ(entry.MaskEdit2->text(), QStringLiteral("09:00"));
        entry.BitBtn2Click();
    });
    modify(1, [this] {
        EXPECT_EQ(entry.Edit1->text(), QStringLiteral("02"));
        EXPECT_EQ(entry.Edit2->text(), QStringLiteral("周末卡"));
        EXPECT_EQ(entry.Edit3->text(), QStringLiteral("12"));
        EXPECT_EQ(entry.Edit4->text(), QStringLiteral("0"));
        // The stored 0.9 is shown as it is, not padded to two places like the default "1.00".
        EXPECT_EQ(entry.Edit5->text(), QStringLiteral("0.9"));
        EXPECT_FALSE(entry.Edit1->isEnabled());
        EXPECT_FALSE(entry.Edit2->isEnabled());
        EXPECT_TRUE(entry.CheckBox1->isChecked());
        EXPECT_TRUE(entry.RadioButton2->isChecked());
        EXPECT_TRUE(weeklyShown());
        EXPECT_FALSE(dailyShown());
        EXPECT_EQ(tickedWeekdays(), QStringLiteral("0000011"));
        entry.BitBtn2Click();
    });
    // A cancelled entry leaves the list where it was.
    EXPECT_EQ(dm().ADODS_hyklx.recNo(), 1);
    EXPECT_EQ(stored(QStringLiteral("02")), QStringLiteral("02|周末卡|12|0|0|0.9|1|2|||0000011"));

    // Whatever reaches the locked boxes, the stored code and name stay; the rest changes.
    // Checks that only adding runs do not stop an edit either.
    modify(1, [this] {
        // Disabling a box stops the operator, not setText. The values are those of the other type,
        // so both a duplicate check and saving these boxes would be noticed.
        entry.Edit1->setText(QStringLiteral("01"));
        entry.Edit2->setText(QStringLiteral("早卡"));
        entry.Edit3->setText(QStringLiteral("8"));
        entry.CheckBox1->setChecked(false);
        entry.BitBtn1Click();
    });
    EXPECT_TRUE(prompts.shown().empty());
    // Unticking the slot resets the kind from 2 to 0 and empties the weekday mask "0000011". The
    // first type must be exactly as it was.
    EXPECT_EQ(rows(QStringLiteral("select [类型编号],[类型名称],[有效次数],[时间段类型],[时间3] from [会员卡类型] "
                                  "order by [编号]")),
              (QStringList{QStringLiteral("01|早卡|0|1|"), QStringLiteral("02|周末卡|8|0|")}));
    // The member still matches a type.
    EXPECT_EQ(one(QStringLiteral("select count(*) from [会员信息] m join [会员卡类型] t on t.[类型名称]=m.[会员类型]"))
                  .toInt(),
              1);
}

TEST_F(CardTypes, DeleteRefusedWhileAnyMemberUsesTheType) {
    addPlain(QStringLiteral("01"), QStringLiteral("月卡"));
    addPlain(QStringLiteral("02"), QStringLiteral("年卡"));
    addPlain(QStringLiteral("03"), QStringLiteral("次卡"));
    addMember(QStringLiteral("M1"), QStringLiteral("月卡"), QStringLiteral("可用"));
    // A disabled member blocks the deletion just like an active one.
    addMember(QStringLiteral("M2"), QStringLiteral("年卡"), QStringLiteral("禁用"));
    for (int row : {0, 1}) {
        prompts.clear();
        // Deleting acts on the list's current record, so the row is chosen before each click.
        dm().ADODS_hyklx.setRecNo(row);
        list.SpeedButton3Click();
        ASSERT_EQ(prompts.shown().size(), 1u); // refused before the question
        EXPECT_EQ(prompts.lastText(), QStringLiteral("该类型已经有会员在使用，不能删除！"));
        EXPECT_EQ(prompts.lastIcon(), ui::Icon::Warning);
        EXPECT_EQ(prompts.shown().back().title, QStringLiteral("提示信息"));
    }
    EXPECT_EQ(count(QStringLiteral("会员卡类型")), 3);

    // An unused type asks first; Cancel keeps it, OK deletes it.
    prompts.clear();
    // The answer is set ahead of the click, because the question is asked while the click is being
    // handled.
    prompts.answer(false);
    dm().ADODS_hyklx.setRecNo(2);
    list.SpeedButton3Click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown().back().title, QStringLiteral("删除"));
    EXPECT_EQ(prompts.lastText(), QStringLiteral("您确定删除本记录吗？"));
    EXPECT_EQ(count(QStringLiteral("会员卡类型")), 3);
    prompts.answer(true);
    // Selects the unused type again so that the second try does not depend on where the first one
    // left the list.
    dm().ADODS_hyklx.setRecNo(2);
    list.SpeedButton3Click();
    // Only 次卡, the third type, is gone; the two with members remain.
    EXPECT_EQ(rows(QStringLiteral("select [类型名称] from [会员卡类型] order by [编号]")),
              (QStringList{QStringLiteral("月卡"), QStringLiteral("年卡")}));
    // The list itself must have dropped the row, not just the table.
    EXPECT_EQ(dm().ADODS_hyklx.recordCount(), 2);
}

TEST_F(CardTypes, ListColumnsAndExit) {
    addPlain(QStringLiteral("01"), QStringLiteral("月卡"));
    ui::DBGrid* g = list.DBGrid1;
    EXPECT_TRUE(g->isColumnHidden(0));
    // Starts with column 1, as column 0 is hidden, hence the index c - 1 below.
    const int widths[] = {80, 100, 80, 80, 80, 80, 100};
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(g->columnWidth(c), widths[c - 1]) << c;
    EXPECT_EQ(g->cellText(0, 2), QStringLiteral("月卡"));
    list.SpeedButton4Click();
    // Leaving the window closes the dataset, which the clicks that follow rely on.
    EXPECT_FALSE(dm().ADODS_hyklx.isOpen());
    // Nothing to modify or delete while the list is closed.
    list.SpeedButton2Click();
    list.SpeedButton3Click();
    EXPECT_TRUE(prompts.shown().empty());
    // The one window is the entry from addPlain; a modify that still opened it would make this 2.
    EXPECT_EQ(modals.shown().size(), 1u);
}

} // namespace
