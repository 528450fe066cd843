// Member entry: the checks of 确定 in order, what adding a member writes (card, payment,
// locker, introducer's points) in one transaction, editing, passwords and photos.
#include "core/clock.h"
#include "core/password.h"
#include "frontdesk/cardlookup.h"
#include "members/memberentry.h"
#include "members/picture.h"
#include "tests/members/entry_fixture.h"
#include "ui/edits.h"

#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <jpeglib.h>

namespace {

using entrytest::Club;

// Drives the member entry window against a test database and checks each outcome from two sides:
// the prompts, focus and field contents on one, the stored rows on the other. A test opens the
// window through startAdd or a prepare call, fills the widgets directly and goes through save(),
// which reads success from the dialog result. Answers for pickers, file choosers and modal windows
// are registered before the click that needs them. Window, database and recorded prompts live
// through a whole test, so a loop must allow for what its earlier rows left. The Pictures tests
// use no window and call loadPicture and placeFor directly.
class Entry : public Club {};

// A birthday has no year, so 02-29 is refused outright. A month over 12 or a day over 31 gets the
// general warning before the pair is looked at, which is why 13/32 puts the focus on the month.
TEST_F(Entry, BirthdayBoxes) {
    // An empty message marks a row as accepted, and then only stored is compared. The message,
    // focus and cleared fields matter for refused rows alone.
    struct Case {
        QString month, day;
        QString stored;  // 会员生日 when accepted
        QString message; // the warning when refused
        QLineEdit* focus;
        bool cleared;
    } cases[] = {
        {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("00-00"), {}, nullptr, false},
        {QString(), QString(), QStringLiteral("00-00"), {}, nullptr, false},
        {QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("03-07"), {}, nullptr, false},
        {QStringLiteral("2"), QStringLiteral("28"), QStringLiteral("02-28"), {}, nullptr, false},
        {QStringLiteral("4"), QStringLiteral("30"), QStringLiteral("04-30"), {}, nullptr, false},
        {QStringLiteral("12"), QStringLiteral("31"), QStringLiteral("12-31"), {}, nullptr, false},
        {QStringLiteral("13"), QStringLiteral("1"), {}, QStringLiteral("请输入正确的会员生日！"), form.Edit9, false},
        {QStringLiteral("13"), QStringLiteral("32"), {}, QStringLiteral("请输入正确的会员生日！"), form.Edit9, false},
        {QStringLiteral("1"), QStringLiteral("32"), {}, QStringLiteral("请输入正确的会员生日！"), form.Edit10, false},
        {QStringLiteral("5"), QString(), {}, QStringLiteral("会员生日“05-00”不合法！"), form.Edit9, true},
        {QStringLiteral("0"), QStringLiteral("9"), {}, QStringLiteral("会员生日“00-09”不合法！"), form.Edit9, true},
        {QStringLiteral("2"), QStringLiteral("29"), {}, QStringLiteral("会员生日“02-29”不合法！"), form.Edit10, false},
        {QStringLiteral("2"), QStringLiteral("30"), {}, QStringLiteral("会员生日“02-30”不合法！"), form.Edit10, false},
        {QStringLiteral("4"), QStringLiteral("31"), {}, QStringLiteral("会员生日“04-31”不合法！"), form.Edit10, false},
        {QStringLiteral("11"), QStringLiteral("31"), {}, QStringLiteral("会员生日“11-31”不合法！"), form.Edit10, false},
    };
    // The number n makes the card unique and accepted tracks the rows expected in the table. Of
    // the 15 cases 6 are accepted, so the last refusals still expect 6 members.
    int n = 0, accepted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.month + QLatin1Char('/') + c.day).toStdString());
        // Without this the warnings of earlier rows would stay in the list and the size check of
        // exactly one would fail from the second refusal on.
        prompts.clear();
        // Accepted members stay stored, so every case needs its own card, B1 to B15. A repeated
        // card would be refused as a duplicate before the birthday is checked.
        const QString card = QStringLiteral("B%1").arg(++n);
        startAdd(card, QStringLiteral("生日"));
        form.Edit9->setText(c.month);
        form.Edit10->setText(c.day);
        const bool saved = save();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(saved);
            ++accepted;
            EXPECT_TRUE(prompts.shown().empty());
            EXPECT_EQ(column(card, QStringLiteral("会员生日")), c.stored);
            continue;
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.lastText(), c.message);
        EXPECT_EQ(prompts.lastIcon(), ui::Icon::Warning);
        EXPECT_EQ(prompts.shown().back().title, QStringLiteral("提示信息"));
        EXPECT_EQ(form.focusWidget(), c.focus);
        // Both boxes are emptied when just one half is zero, as in 5 with no day (05-00) or 0/9
        // (00-09). A day that the month lacks leaves the typing in place and only moves the focus
        // to the day box.
        if (c.cleared) {
            EXPECT_TRUE(form.Edit9->text().isEmpty());
            EXPECT_TRUE(form.Edit10->text().isEmpty());
        } else {
            // The box keeps the text as typed, for example 2 and not 02; the two-digit form
            // appears only in the message and in the stored value.
            EXPECT_EQ(form.Edit9->text(), c.month.isEmpty() ? QStringLiteral("0") : c.month);
        }
        EXPECT_EQ(count(QStringLiteral("会员信息")), accepted) << "nothing written";
    }
}

// Each row breaks several rules at once; only the first one in order is reported.
TEST_F(Entry, ChecksComeInOrder) {
    // E1 serves two purposes: it lets the duplicate check fire, and it is the single row that must
    // still be there after every refusal.
    addMember(QStringLiteral("E1"), QStringLiteral("已有"));
    // Each row passes one check more than the row before it: card, name, type, password, duplicate
    // card, birthday. Rows three and four already use E1 and month 13, which shows that type and
    // password are judged before the duplicate card and the birthday.
    struct Case {
        QString card, name;
        bool noType;
        QString password, confirm;
        QString month;
        QString message;
        ui::Icon icon;
        QWidget* focus;
    } cases[] = {
        {QStringLiteral("  "), QString(), true, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("13"),
         QStringLiteral("会员卡号不能为空！"), ui::Icon::Error, form.Edit1},
        {QStringLiteral("N1"), QStringLiteral(" "), true, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("13"),
         QStringLiteral("会员姓名不能为空！"), ui::Icon::Error, form.Edit2},
        {QStringLiteral("E1"), QStringLiteral("甲"), true, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("13"),
         QStringLiteral("会员类型不能为空！"), ui::Icon::Error, form.ComboBox1},
        {QStringLiteral("E1"), QStringLiteral("甲"), false, QStringLiteral("1"), QStringLiteral("2"),
         QStringLiteral("13"), QStringLiteral("两次输入的密码不相同，请重新输入！"), ui::Icon::Warning, form.Edit7},
        // Passwords are compared trimmed.
        {QStringLiteral(" E1 "), QStringLiteral("甲"), false, QStringLiteral(" 12"), QStringLiteral("12 "),
         QStringLiteral("13"), QStringLiteral("该会员卡号已存在！"), ui::Icon::Error, form.Edit1},
        {QStringLiteral("N1"), QStringLiteral("甲"), false, QString(), QString(), QStringLiteral("13"),
         QStringLiteral("请输入正确的会员生日！"), ui::Icon::Warning, form.Edit9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        prompts.clear();
        startAdd(c.card, c.name);
        // This must follow startAdd, which selects 年卡 by itself; index -1 leaves the box without a
        // type.
        if (c.noType) form.ComboBox1->setCurrentIndex(-1);
        form.Edit7->setText(c.password);
        form.Edit8->setText(c.confirm);
        form.Edit9->setText(c.month);
        form.Edit10->clear();
        EXPECT_FALSE(save());
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.lastText(), c.message);
        EXPECT_EQ(prompts.lastIcon(), c.icon);
        EXPECT_EQ(prompts.shown().back().title, QStringLiteral("提示信息"));
        EXPECT_EQ(form.focusWidget(), c.focus);
        // An empty day box becomes "0" only once the birthday is checked.
        EXPECT_EQ(form.Edit10->text(), c.focus == form.Edit9 ? QStringLiteral("0") : QString());
        // Only the seeded E1 may be present, so a refused save has written no member at all.
        EXPECT_EQ(count(QStringLiteral("会员信息")), 1);
    }
}

TEST_F(Entry, AddingSellsTheCardAndAFreeCardWritesNoPayment) {
    // Card and name are typed with blanks around them, while the stored row below expects A1 and
    // 王五, so both are trimmed on saving.
    startAdd(QStringLiteral(" A1 "), QStringLiteral(" 王五 "));
    // Visits, days and price are filled in by choosing the type: 年卡 was created with 0 visits, 365
    // days and a price of 300.
    EXPECT_EQ(form.Edit5->text(), QStringLiteral("0"));
    EXPECT_EQ(form.Edit6->text(), QStringLiteral("365"));
    EXPECT_EQ(form.CurrencyEdit1->money(), core::Money::fromYuan(300));
    // Of the three coaches set up, 钱教练 has the state 离职, which leaves 张教练 and 李私教. The consultant
    // belongs to the other box.
    EXPECT_EQ(form.ComboBox3->count(), 2); // the coach who left is not offered
    form.Edit3->setText(QStringLiteral("13900000000"));
    // The joining date differs from the test clock's day on purpose: the member row must show
    // 2024-05-01 while the payment below is dated 2024-05-10 10:00:00.
    form.DateEdit1->setDate(QDate(2024, 5, 1));
    form.Edit7->setText(QStringLiteral("abc"));
    form.Edit8->setText(QStringLiteral("abc"));
    form.ComboBox3->setCurrentIndex(form.ComboBox3->findText(QStringLiteral("李私教")));
    form.ComboBox4->setCurrentIndex(form.ComboBox4->findText(QStringLiteral("赵顾问")));
    form.Memo1->setPlainText(QStringLiteral("第一行\n第二行"));
    ASSERT_TRUE(save());
    // Opening and expiry dates stay null after adding, although the card has 365 days. The days
    // are stored as a number and no date is worked out from them here.
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号],[会员姓名],[会员类型],[移动电话],[加入时间],[开卡日期],[到期日期],"
                                  "[会员状态],[会员生日],[性别],[健身教练],[会籍顾问],[备注说明],[消费总额],[刷卡次数],"
                                  "[会员积分],[卡内余额],[有效次数],[有效天数],[售价] from [会员信息]")),
              QStringList{QStringLiteral("A1|王五|年卡|13900000000|2024-05-01 00:00:00|<null>|<null>|可用|00-00|男|李私教|"
                                         "赵顾问|第一行\n第二行|0|0|0|0|0|365|300")});
    // The stored password is tested with verifyPassword, because it is a hash and not the typed
    // text.
    const QString hash = column(QStringLiteral("A1"), QStringLiteral("会员密码"));
    EXPECT_NE(hash, QStringLiteral("abc"));
    EXPECT_TRUE(core::verifyPassword(QStringLiteral("abc"), hash));
    // The comparison takes in the whole table, so it also proves that one sale writes exactly one
    // payment row, with the full 300 and no discount.
    EXPECT_EQ(rows(QStringLiteral("select [充值日期],[会员卡号],[会员姓名],[充值金额],[优惠金额],[充值说明],[操作员],[备注] from [会员充值]")),
              QStringList{QStringLiteral("2024-05-10 10:00:00|A1|王五|300|0|续费等级：年卡|超级用户|添加会员时续费")});

    // 体验卡 costs 0 and gives 10 visits. The payment count checked below therefore stays at 1, the
    // row written for A1.
    startAdd(QStringLiteral("A2"), QStringLiteral("赵六"), QStringLiteral("体验卡"));
    EXPECT_EQ(form.Edit5->text(), QStringLiteral("10"));
    ASSERT_TRUE(save());
    EXPECT_EQ(column(QStringLiteral("A2"), QStringLiteral("有效次数")), QStringLiteral("10"));
    // column() turns the value into a string and Qt treats a null and an empty string as equal, so
    // this check accepts either in the database.
    EXPECT_EQ(column(QStringLiteral("A2"), QStringLiteral("会员密码")), QString()); // no password
    EXPECT_EQ(count(QStringLiteral("会员充值")), 1);
    EXPECT_EQ(count(QStringLiteral("衣柜出租")), 0);
}

// The window is kept for the whole run: nothing typed in one opening survives into the next.
TEST_F(Entry, EveryOpeningStartsAfresh) {
    addMember(QStringLiteral("I1"), QStringLiteral("介绍人"));
    const QString file = QDir(folder.path()).filePath(QStringLiteral("p.png"));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(file));
    // The values are chosen to differ from what a new opening shows: another type than the first,
    // texts that are not in the lists, a birthday month, an introducer and a photo.
    startAdd(QStringLiteral("A1"), QStringLiteral("王五"), QStringLiteral("体验卡"));
    form.Edit7->setText(QStringLiteral("x"));
    form.Edit9->setText(QStringLiteral("5"));
    form.ComboBox2->setEditText(QStringLiteral("未知"));
    form.ComboBox3->setEditText(QStringLiteral("某人"));
    form.Memo1->setPlainText(QStringLiteral("备注"));
    pickIntroducer(QStringLiteral("I1"));
    // The answer has to be waiting before N1Click, since that click asks for the file at once.
    choosers.answer(file);
    form.N1Click();
    // Cancelling closes the window but the same object is used again, so the clean state checked
    // below has to come from prepareAdd.
    form.BitBtn2Click();

    form.prepareAdd(ThyxxlrForm::MemberList);
    for (QLineEdit* e : {form.Edit1, form.Edit2, form.Edit7, form.Edit11, form.Edit13}) EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(form.Edit9->text(), QStringLiteral("0"));
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("年卡"));
    // The figures must follow the type back to 年卡; the 体验卡 chosen before would have left 0 days
    // here.
    EXPECT_EQ(form.Edit6->text(), QStringLiteral("365"));
    EXPECT_EQ(form.ComboBox2->currentText(), QStringLiteral("男"));
    EXPECT_TRUE(form.ComboBox3->currentText().isEmpty());
    EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(form.photoPath().isEmpty());
    EXPECT_TRUE(form.Image1->pixmap().isNull());
    // The introducer's card is held apart from the name shown in Edit13, so emptying the box alone
    // would not be enough.
    EXPECT_TRUE(form.introducerCard().isEmpty());
    EXPECT_EQ(form.DateEdit1->date(), QDate(2024, 5, 10));
    // The introducer box has this width while its picker button is visible.
    // ModifyChangesThePersonalDataOnly finds the locker box at 120 when its button is hidden.
    EXPECT_EQ(form.Edit13->width(), 97);
    EXPECT_FALSE(form.SpeedButton2->isHidden());
}

TEST_F(Entry, AnEngineErrorRollsTheWholeAddBack) {
    // The trigger makes the payment insert fail. In SQLite raise(abort) undoes only the failing
    // statement and leaves the transaction open, so a member row written earlier would survive
    // unless the save rolls back explicitly.
    conn().exec(QStringLiteral("create temp trigger [停电] before insert on [会员充值] begin "
                               "select raise(abort, '磁盘已满'); end"));
    // The type must be one with a price: 年卡 costs 300 and writes a payment, while a free card
    // would never reach the trigger.
    startAdd(QStringLiteral("A1"), QStringLiteral("王五"));
    EXPECT_FALSE(save());
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("磁盘已满")));
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Error);
    EXPECT_EQ(count(QStringLiteral("会员信息")), 0);
}

TEST_F(Entry, IntroducerEarnsPointsForTheWholeHundreds) {
    // Every introducer starts with 5 points. With 150.5 the setting becomes 150 and 300 / 150 adds
    // 2, giving 7; rounding up to 151 would add only 1 and give 6.
    struct Case {
        QString type;
        double perPoint;
        bool deleted; // the introducer's row is gone before saving
        double points; // the introducer's points afterwards (5 before)
    } cases[] = {
        {QStringLiteral("年卡"), 100, false, 8},    // 300 / 100
        {QStringLiteral("半年卡"), 100, false, 7},  // 250 / 100, remainder dropped
        {QStringLiteral("年卡"), 150.5, false, 7},  // the setting rounds half to even: 300 / 150
        {QStringLiteral("年卡"), 0, false, 5},      // no division possible
        {QStringLiteral("年卡"), 0.4, false, 5},    // rounds to 0
        {QStringLiteral("体验卡"), 100, false, 5},  // a free card earns nothing
        {QStringLiteral("年卡"), 100, true, 0},
    };
    // Each case gets its own introducer and member, I1 with M1 and so on, so points earned in one
    // case cannot add up in the next.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.type).arg(c.perPoint).toStdString());
        const QString introducer = QStringLiteral("I%1").arg(++n);
        const QString card = QStringLiteral("M%1").arg(n);
        addMember(introducer, QStringLiteral("介绍人%1").arg(n), {{QStringLiteral("会员积分"), 5}});
        setPerPoint(c.perPoint);
        startAdd(card, QStringLiteral("新会员"), c.type);
        pickIntroducer(introducer);
        EXPECT_EQ(form.Edit13->text(), QStringLiteral("介绍人%1").arg(n));
        // The row is removed after the picker has handed over name and card, so the window still
        // holds an introducer that the table no longer has.
        if (c.deleted)
            dm().run(QStringLiteral("delete from [会员信息] where [会员卡号]=:k"), {{QStringLiteral("k"), introducer}});
        // A vanished introducer must not stop the sale: the member is saved without any prompt and
        // still carries the introducer's name and card.
        ASSERT_TRUE(save());
        // In the deleted case there is no row to read, and the missing value converts to 0.
        EXPECT_EQ(one(QStringLiteral("select [会员积分] from [会员信息] where [会员卡号]=:k"), {{"k", introducer}}).toDouble(),
                  c.points);
        EXPECT_EQ(column(card, QStringLiteral("介绍人")), QStringLiteral("介绍人%1").arg(n));
        EXPECT_EQ(column(card, QStringLiteral("介绍人卡号")), introducer);
        EXPECT_TRUE(prompts.shown().empty());
    }
}

// The locker picker leaves its choice in the scratch row; saving rents that locker.
TEST_F(Entry, ChosenLockerIsRentedFromTheScratchRow) {
    dm().run(QStringLiteral("insert into [衣柜设置] ([衣柜编号],[衣柜名称],[押金],[状态]) values('G7','七号柜',50,'可用')"));
    // The callback stands in for the locker picker. It checks that the window passes on the card,
    // name and type currently entered, writes the scratch row and returns the locker number for
    // Edit11.
    form.setLockerPicker([this](const QString& card, const QString& name, const QString& type) {
        EXPECT_EQ(card, QStringLiteral("L1"));
        EXPECT_EQ(name, QStringLiteral("孙七"));
        EXPECT_EQ(type, QStringLiteral("年卡"));
        // Emptying the table first keeps it at one row, even though the picker runs twice in this
        // test.
        dm().run(QStringLiteral("delete from [临时衣柜出租]"));
        dm().run(QStringLiteral("insert into [临时衣柜出租] values('G7','七号柜','2024-05-10 00:00:00',"
                                "'2024-05-10 00:00:00','2024-06-09 00:00:00',0,50,'押金已收')"));
        return QStringLiteral("G7");
    });
    // Chosen, then the window is cancelled: the scratch row stays, nothing is rented.
    startAdd(QStringLiteral("L1"), QStringLiteral("孙七"));
    EXPECT_TRUE(form.SpeedButton1->isEnabled());
    form.SpeedButton1Click();
    EXPECT_EQ(form.Edit11->text(), QStringLiteral("G7"));
    // Cancelling does not clean up the scratch row, so its presence alone cannot be taken as a
    // sign that a locker was chosen.
    form.BitBtn2Click();
    EXPECT_EQ(count(QStringLiteral("临时衣柜出租")), 1);
    EXPECT_EQ(count(QStringLiteral("衣柜出租")), 0);

    startAdd(QStringLiteral("L1"), QStringLiteral("孙七"));
    form.SpeedButton1Click();
    ASSERT_TRUE(save());
    // Dates, rent, deposit and remark come from the scratch row, while card, name and member type
    // come from the window. The rental runs 30 days, from 2024-05-10 to 2024-06-09.
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号],[会员姓名],[衣柜编号],[衣柜名称],[出租状态],[登记日期],[起始日期],"
                                  "[截止日期],[租金],[押金],[备注],[会员类型] from [衣柜出租]")),
              QStringList{QStringLiteral("L1|孙七|G7|七号柜|租用|2024-05-10 00:00:00|2024-05-10 00:00:00|"
                                         "2024-06-09 00:00:00|0|50|押金已收|年卡")});
    // The locker itself changes in the same save: from 可用 to 已租, with the holder and the rental's
    // last day as its expiry date.
    EXPECT_EQ(rows(QStringLiteral("select [状态],[会员卡号],[会员姓名],[到期日期] from [衣柜设置]")),
              QStringList{QStringLiteral("已租|L1|孙七|2024-06-09 00:00:00")});
    EXPECT_EQ(column(QStringLiteral("L1"), QStringLiteral("衣柜编号")), QStringLiteral("G7"));
    EXPECT_EQ(count(QStringLiteral("临时衣柜出租")), 1);

    // A leftover scratch row rents nothing when no locker was chosen.
    startAdd(QStringLiteral("L2"), QStringLiteral("周八"));
    // The scratch row for G7 is still there from L1. The count of 1 shows that the save goes by
    // the choice made in this opening.
    ASSERT_TRUE(save());
    EXPECT_EQ(count(QStringLiteral("衣柜出租")), 1);
}

TEST_F(Entry, ModifyChangesThePersonalDataOnly) {
    const QString hash = core::hashPassword(QStringLiteral("old"));
    addMember(QStringLiteral("C1"), QStringLiteral("钱九"),
              {{QStringLiteral("会员类型"), QStringLiteral("半年卡")}, {QStringLiteral("有效次数"), 4},
               {QStringLiteral("有效天数"), 180}, {QStringLiteral("售价"), 250}, {QStringLiteral("会员密码"), hash},
               {QStringLiteral("会员生日"), QStringLiteral("03-07")}, {QStringLiteral("衣柜编号"), QStringLiteral("G1")},
               {QStringLiteral("介绍人"), QStringLiteral("老会员")}, {QStringLiteral("介绍人卡号"), QStringLiteral("E9")},
               {QStringLiteral("健身教练"), QStringLiteral("钱教练")}, {QStringLiteral("性别"), QStringLiteral("女")},
               {QStringLiteral("会员积分"), 12}});
    // The columns stand in the order of untouchedSql. The same text is compared after both saves,
    // so a change to type, price, locker, introducer or points would show up.
    const QString untouched = QStringLiteral("半年卡|4|180|250|G1|老会员|E9|12|<null>");
    const QString untouchedSql = QStringLiteral("select [会员类型],[有效次数],[有效天数],[售价],[衣柜编号],[介绍人],"
                                                "[介绍人卡号],[会员积分],[开卡日期] from [会员信息]");
    // The panel carries only part of the member. Birthday, visits, introducer and gender are not
    // set in it, yet the window shows them below, so prepareModify must read them from the stored
    // row.
    members::Member panel;
    panel.card = QStringLiteral("C1");
    panel.name = QStringLiteral("钱九");
    panel.mobile = QStringLiteral("139");
    panel.phone = QStringLiteral("0571");
    panel.locker = QStringLiteral("G1");
    panel.type = QStringLiteral("半年卡");
    panel.coach = QStringLiteral("钱教练");
    form.prepareModify(panel);
    EXPECT_FALSE(form.Edit1->isEnabled());
    EXPECT_FALSE(form.ComboBox1->isEnabled());
    EXPECT_FALSE(form.Edit11->isEnabled());
    EXPECT_FALSE(form.Edit13->isEnabled());
    EXPECT_TRUE(form.SpeedButton1->isHidden());
    EXPECT_TRUE(form.SpeedButton2->isHidden());
    EXPECT_EQ(form.Edit11->width(), 120);
    // The stored 03-07 is split at the dash and keeps its leading zeros in both boxes.
    EXPECT_EQ(form.Edit9->text(), QStringLiteral("03"));
    EXPECT_EQ(form.Edit10->text(), QStringLiteral("07"));
    EXPECT_EQ(form.Edit5->text(), QStringLiteral("4"));
    EXPECT_EQ(form.Edit13->text(), QStringLiteral("老会员"));
    EXPECT_EQ(form.ComboBox2->currentText(), QStringLiteral("女"));
    EXPECT_EQ(form.ComboBox3->currentText(), QStringLiteral("钱教练")); // kept though no longer listed
    // The password boxes stay empty although a hash is stored; on saving, empty boxes mean that
    // the old password is kept.
    EXPECT_TRUE(form.Edit7->text().isEmpty());

    form.Edit2->setText(QStringLiteral("钱九九"));
    form.Edit4->setText(QStringLiteral("0571-1"));
    // Only the day is retyped, as a single digit. Together with the 03 already in the month box it
    // is stored as 03-08.
    form.Edit10->setText(QStringLiteral("8"));
    form.Edit12->setText(QStringLiteral("减脂"));
    ASSERT_TRUE(save()); // the existing card is no refusal here
    // The hash is compared as it stands, which proves that a save without a new password does not
    // hash again or clear it.
    EXPECT_EQ(rows(QStringLiteral("select [会员姓名],[移动电话],[固定电话],[会员生日],[健身教练],[健身需求],[会员密码] "
                                  "from [会员信息]")),
              QStringList{QStringLiteral("钱九九|139|0571-1|03-08|钱教练|减脂|") + hash});
    EXPECT_EQ(rows(untouchedSql), QStringList{untouched});
    EXPECT_EQ(count(QStringLiteral("会员充值")), 0);

    // A new password typed into both boxes replaces the old one, hashed.
    panel.name = QStringLiteral("钱九九");
    panel.phone = QStringLiteral("0571-1");
    form.prepareModify(panel);
    form.Edit7->setText(QStringLiteral("new"));
    form.Edit8->setText(QStringLiteral("new"));
    ASSERT_TRUE(save());
    const QString fresh = column(QStringLiteral("C1"), QStringLiteral("会员密码"));
    EXPECT_TRUE(core::verifyPassword(QStringLiteral("new"), fresh));
    // The old password has to fail as well, otherwise the check above would not show that it was
    // replaced.
    EXPECT_FALSE(core::verifyPassword(QStringLiteral("old"), fresh));
    EXPECT_EQ(rows(untouchedSql), QStringList{untouched});
}

TEST_F(Entry, ModifyFromTheMemberListRow) {
    addMember(QStringLiteral("C1"), QStringLiteral("钱九"), {{QStringLiteral("移动电话"), QStringLiteral("139")}});
    db::Dataset& list = dm().reopen(dm().ADODS_hyxx);
    // The member is taken from the dataset's current row, here the only one, and the window notes
    // the member list as its caller without being told.
    form.prepareModifyFromRow(list);
    EXPECT_EQ(form.caller(), ThyxxlrForm::MemberList);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("C1"));
    EXPECT_EQ(form.Edit3->text(), QStringLiteral("139"));
    form.Edit3->setText(QStringLiteral("138"));
    ASSERT_TRUE(save());
    EXPECT_EQ(column(QStringLiteral("C1"), QStringLiteral("移动电话")), QStringLiteral("138"));
}

// Writes a one-colour JPEG through libjpeg; CMYK is stored inverted, as Adobe writes it.
void writeJpeg(const QString& path, int w, int h, J_COLOR_SPACE space, std::vector<unsigned char> pixel) {
    // encodeName turns the path into the form the file system expects, which the Chinese file name
    // in the photo test depends on.
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    // A failed ASSERT returns from this helper only; the calling test goes on and then fails on
    // the missing picture.
    ASSERT_NE(f, nullptr);
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it. The standard handler ends the whole process on a fatal error.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    // One byte per channel: three values for RGB, one for grey, four for CMYK. The number must fit
    // the colour space passed in.
    info.input_components = static_cast<int>(pixel.size());
    info.in_color_space = space;
    // The defaults depend on the input colour space, so that is set first. The quality comes
    // afterwards because this call would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row;
    // A single row of w pixels is built and written again for every line; 64 RGB pixels make 192
    // bytes.
    for (int x = 0; x < w; ++x) row.insert(row.end(), pixel.begin(), pixel.end());
    // jpeg_write_scanlines advances next_scanline itself, so the loop needs no counter of its own.
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    // Finishing writes the buffered rest to the file, so it must come before fclose. libjpeg does
    // not close the stream.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(f);
}

// JPEG is lossy, so colours are compared with a margin below 12 per channel: 200 against 211
// passes, 200 against 212 does not.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

TEST(Pictures, EveryFormatDecodes) {
    QTemporaryDir dir;
    const QString jpg = dir.filePath(QStringLiteral("rgb.jpg")), grey = dir.filePath(QStringLiteral("grey.jpg")),
                  cmyk = dir.filePath(QStringLiteral("cmyk.jpg")), bmp = dir.filePath(QStringLiteral("p.bmp")),
                  png = dir.filePath(QStringLiteral("p.png")), broken = dir.filePath(QStringLiteral("broken.jpg"));
    writeJpeg(jpg, 40, 30, JCS_RGB, {200, 30, 40});
    writeJpeg(grey, 40, 30, JCS_GRAYSCALE, {128});
    // Inverted, 255 means no ink: no cyan, full magenta, full yellow and no black give red. Read
    // without inverting, the same bytes would mean full cyan and full black and come out black.
    writeJpeg(cmyk, 40, 30, JCS_CMYK, {255, 0, 0, 255}); // red, inverted
    QImage plain(40, 30, QImage::Format_RGB32);
    plain.fill(QColor(10, 120, 230));
    ASSERT_TRUE(plain.save(bmp, "BMP"));
    ASSERT_TRUE(plain.save(png, "PNG"));
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // The file begins like a JPEG and then breaks off, so decoding starts and has to fail cleanly.
    // The length is 4 bytes plus the 7 letters of the word.
    b.write(QByteArray("\xFF\xD8\xFF\xE0garbage", 11));
    b.close();

    const struct {
        QString path;
        QColor colour;
    } cases[] = {{jpg, QColor(200, 30, 40)}, {grey, QColor(128, 128, 128)}, {cmyk, QColor(255, 0, 0)},
                 {bmp, QColor(10, 120, 230)}, {png, QColor(10, 120, 230)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QImage img = members::loadPicture(c.path);
        // A failed load gives a null image of size 0 by 0; stopping here keeps the pixel check
        // from reading outside it.
        ASSERT_EQ(img.size(), QSize(40, 30));
        EXPECT_TRUE(near(img.pixelColor(20, 15), c.colour)) << img.pixelColor(20, 15).name().toStdString();
    }
    EXPECT_TRUE(members::loadPicture(broken).isNull());
    EXPECT_TRUE(members::loadPicture(dir.filePath(QStringLiteral("missing.jpg"))).isNull());
}

TEST(Pictures, EnlargedPhotoIsCentredOverTheMainWindow) {
    // Each offset is half the space left over: (1280 - 400) / 2 = 440 and (1024 - 300) / 2 = 362.
    // Odd remainders are cut, 879 / 2 = 439. A picture larger than the window starts at 0 and
    // never at a negative offset.
    struct {
        QSize picture;
        QPoint at;
    } cases[] = {{{400, 300}, {440, 362}}, {{401, 301}, {439, 361}}, {{1400, 300}, {0, 362}}, {{400, 1100}, {440, 0}}};
    for (const auto& c : cases) EXPECT_EQ(TphotoForm::placeFor({1280, 1024}, c.picture), c.at);
}

TEST_F(Entry, PhotoIsChosenEnlargedStoredAndCleared) {
    const QString file = QDir(folder.path()).filePath(QStringLiteral("照片.jpg"));
    writeJpeg(file, 64, 48, JCS_RGB, {0, 200, 0});
    startAdd(QStringLiteral("P1"), QStringLiteral("拍照"));
    // Enlarging or double-clicking without a photo.
    form.N2Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("该会员照片不存在！"));
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Warning);
    // A null string stands for a cancelled file choice, and the photo path must then stay as it
    // was.
    choosers.answer(QString()); // the double click chooses; cancelled, nothing changes
    form.Image1DblClick();
    EXPECT_TRUE(form.photoPath().isEmpty());
    choosers.answer(file);
    form.N1Click();
    EXPECT_EQ(form.photoPath(), file);
    ASSERT_FALSE(form.Image1->pixmap().isNull());
    EXPECT_EQ(form.Image1->pixmap().size(), QSize(64, 48));

    QSize shown;
    // The handler runs while the enlarged window is open, the only moment to read its picture and
    // size. The window takes the picture's own 64 by 48.
    modals.on(QStringLiteral("TphotoForm"), [&](QDialog& d) {
        shown = static_cast<TphotoForm&>(d).Image1->pixmap().size();
        EXPECT_EQ(d.size(), QSize(64, 48));
        return static_cast<int>(QDialog::Rejected);
    });
    form.Image1DblClick(); // with a photo: enlarges
    EXPECT_EQ(shown, QSize(64, 48));
    ASSERT_TRUE(save());
    // The database holds the path and not the picture itself, which is why a file deleted later
    // leaves nothing to show.
    EXPECT_EQ(column(QStringLiteral("P1"), QStringLiteral("会员照片")), file);

    // On modify the stored photo shows; cleared and saved, the path is gone.
    form.prepareModify(*members::lookupMember(dm(), QStringLiteral("P1"), core::today()));
    EXPECT_FALSE(form.Image1->pixmap().isNull());
    // Clearing works on the window first; the stored path goes only with the save that follows.
    form.N3Click();
    EXPECT_TRUE(form.Image1->pixmap().isNull());
    ASSERT_TRUE(save());
    EXPECT_EQ(column(QStringLiteral("P1"), QStringLiteral("会员照片")), QString());

    // A stored path whose file is gone shows nothing and cannot be enlarged.
    dm().run(QStringLiteral("update [会员信息] set [会员照片]=:p"), {{"p", file}});
    // The file is removed only after its path is stored again, so the member still has a photo
    // entry that leads nowhere.
    QFile::remove(file);
    form.prepareModify(*members::lookupMember(dm(), QStringLiteral("P1"), core::today()));
    EXPECT_TRUE(form.Image1->pixmap().isNull());
    prompts.clear();
    form.N2Click();
    // The warning is the same as for a member who never had a photo, so a stored path alone does
    // not count as one.
    EXPECT_EQ(prompts.lastText(), QStringLiteral("该会员照片不存在！"));
}

} // namespace
