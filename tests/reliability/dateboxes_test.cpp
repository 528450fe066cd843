// The date boxes of the windows as the operator meets them: a date typed key by key, then
// the window's button clicked with the mouse, which first takes the focus from the box.
// An impossible or unfinished date stays in the box as typed; the window refuses with its
// own message, puts the focus back in the box and writes nothing.
#include "app/tmainform.h"
#include "frontdesk/memberpanel.h"
#include "goods/tjhcxform.h"
#include "goods/tkcxxqkform.h"
#include "goods/txfcxform.h"
#include "lockers/catalogue.h"
#include "lockers/rental.h"
#include "lockers/tczygform.h"
#include "lockers/tygglform.h"
#include "lockers/tygxfform.h"
#include "lockers/txzygform.h"
#include "members/leave.h"
#include "members/tgjcxform.h"
#include "members/thyczform.h"
#include "members/thyqjform.h"
#include "members/thyqjlrform.h"
#include "members/thyxjform.h"
#include "members/thyxxlrform.h"
#include "ops/tczrzform.h"
#include "reminders/tsjtxform.h"
#include "reminders/tzjtxform.h"
#include "statistics/thjgwyjform.h"
#include "statistics/thylfform.h"
#include "statistics/thyxftjform.h"
#include "statistics/tyybbform.h"
#include "tests/frontdesk/club.h"
#include "tests/support/faults.h"
#include "tests/support/program.h"
#include "tests/ui/uitest.h"
#include "training/lessons.h"
#include "training/tgmsjform.h"
#include "training/tsjglform.h"
#include "training/tsjxfform.h"
#include "ui/edits.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Declared ahead because the two types need each other: DateBox holds functions that take a
// DateDesk, and DateDesk takes DateBox as its parameter type.
class DateDesk;

// The window shown, the box the operator types into and the button clicked.
struct Opened {
    // Plain pointers to parts of the program's own windows; nothing here owns or deletes them.
    QWidget* window;
    ui::DateEdit* box;
    QPushButton* button;
};

// One row of the table below. arrange() writes the data and loads the member, then open() prepares
// the window without showing it; the order matters, because many of the open functions use what
// arrange() left in the panel or the tables. The texts are UTF-8 literals and are converted with
// fromUtf8() in the test.
struct DateBox {
    // Also becomes the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    void (*arrange)(DateDesk&);
    Opened (*open)(DateDesk&);
    const char* typed;   // the digits typed; the box's mask adds the dashes
    const char* shown;   // the box once left: what was typed, untouched
    const char* message; // the window's refusal
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in DateBox's namespace.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const DateBox& b, std::ostream* os) { *os << b.name; }

const QString kCard = QStringLiteral("M1");

// Joins the signed-in program with the table's rows. The class also serves plain TEST_F tests,
// which must not call GetParam(), as they have no row.
class DateDesk : public testsupport::SignedInProgramTest, public ::testing::WithParamInterface<DateBox> {};

// ---- what the windows need ----------------------------------------------------------

void nothing(DateDesk&) {}

// The base for the other arrangements: a card type, one member of that type, and that member
// loaded in the front desk panel. The open functions dereference panel().member(), so the load is
// asserted. ASSERT macros return from the function they stand in, which is why these helpers
// return void.
void member(DateDesk& d) {
    club::addType(d.conn(), {QStringLiteral("年卡"), 0, 365, 300});
    club::addMember(d.conn(), kCard, QStringLiteral("张三"), QStringLiteral("年卡"),
                    {{QStringLiteral("到期日期"), QDate(2025, 1, 2)}});
    ASSERT_TRUE(d.panel().loadMember(kCard));
}

void memberOnLeave(DateDesk& d) {
    member(d);
    club::addLeave(d.conn(), kCard, QDate(2024, 5, 1), QDate(2024, 6, 30));
    // Loaded a second time, because member() filled the panel before the leave was written.
    ASSERT_TRUE(d.panel().loadMember(kCard));
}

void lessonsBought(DateDesk& d) {
    member(d);
    // The trainer has to exist before lessonPurchase() looks the name up in its combo box;
    // findText() gives -1 for a missing entry and nothing would be selected.
    d.data().run(QStringLiteral("insert into [员工设置] ([姓名],[职务],[状态]) values('李教练','私人教练','正常')"));
    training::savePurchase(d.data(),
                           {training::trainingMember(*d.panel().member()), QStringLiteral("李教练"),
                            core::Money::fromCents(10000), 10, false, QString(), QDate(2024, 5, 1)},
                           QStringLiteral("超级用户"));
    ASSERT_TRUE(d.panel().loadMember(kCard));
}

// The range has to include A1, the locker that rentedLocker() rents and lockerRental() looks up.
void lockersAndMember(DateDesk& d) {
    member(d);
    lockers::addLockers(d.data(), {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("3"),
                                   core::Money::fromCents(5000), QString()});
}

void rentedLocker(DateDesk& d) {
    lockersAndMember(d);
    // Compared with None so that a refused rental fails here, at its cause, and not later in
    // lockerRenewal(), which needs the rental to be running.
    ASSERT_EQ(lockers::rentLocker(d.data(), {kCard, QStringLiteral("张三"), QStringLiteral("年卡")},
                                  {QStringLiteral("A1"), QDate(2024, 5, 10), QDate(2024, 6, 9), core::Money(), {}},
                                  QDate(2024, 5, 10)),
              lockers::RentProblem::None);
    ASSERT_TRUE(d.panel().loadMember(kCard));
}

// ---- the windows, prepared as their commands prepare them -------------------------------

Opened leaveEnd(DateDesk& d) {
    // Works from the member in the panel, so an arrangement that loads one has to have run.
    ThyqjlrForm& f = *d.w().hyqjlrForm;
    f.prepareFrontDesk(members::leaveMember(*d.panel().member()));
    return {&f, f.DateEdit2, f.BitBtn1};
}

Opened earlyEnd(DateDesk& d) {
    ThyxjForm& f = *d.w().hyxjForm;
    // Puts the dataset of leaves on its first record before it is handed to prepare(). The one
    // leave there is comes from memberOnLeave().
    d.data().ADOQ_hyqjhykh.setRecNo(0);
    // EXPECT and not ASSERT in these functions: they return a value, and ASSERT compiles only
    // where the function returns void.
    EXPECT_TRUE(f.prepare(d.data().ADOQ_hyqjhykh, members::leaveMember(*d.panel().member())));
    return {&f, f.DateEdit1, f.BitBtn1};
}

Opened leaveList(DateDesk& d) {
    ThyqjForm& f = *d.w().hyqjForm;
    f.prepare();
    return {&f, f.DateEdit1, f.BitBtn1};
}

Opened paymentList(DateDesk& d) {
    ThyczForm& f = *d.w().hyczForm;
    f.prepare();
    return {&f, f.DateEdit2, f.BitBtn1};
}

Opened memberJoined(DateDesk& d) {
    ThyxxlrForm& f = *d.w().hyxxlrForm;
    f.prepareAdd(ThyxxlrForm::FrontDesk);
    // The card, the name and the type are filled in so that the date is what gets refused, not an
    // empty box that is checked earlier.
    f.Edit1->setText(QStringLiteral("N1"));
    f.Edit2->setText(QStringLiteral("新会员"));
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("年卡")));
    return {&f, f.DateEdit1, f.BitBtn1};
}

Opened advancedQuery(DateDesk& d) {
    TgjcxForm& f = *d.w().gjcxForm;
    f.prepare();
    return {&f, f.DateEdit1, f.BitBtn1};
}

Opened lessonDetail(DateDesk& d) {
    TsjglForm& f = *d.w().sjglForm;
    f.prepare();
    // setChecked() does not emit Qt's clicked signal, so the handler that reacts to the choice is
    // called as well.
    f.RadioButton2->setChecked(true);
    f.RadioButton2Click();
    return {&f, f.DateEdit2, f.BitBtn2};
}

Opened lessonUses(DateDesk& d) {
    TsjglForm& f = *d.w().sjglForm;
    f.prepare();
    // The same form as in lessonDetail(), but its second page, which has a date box and a button
    // of its own.
    f.PageControl1->setCurrentIndex(1);
    return {&f, f.DateEdit3, f.BitBtn3};
}

Opened lessonPurchase(DateDesk& d) {
    TgmsjForm& f = *d.w().gmsjForm;
    f.prepareFrontDesk(training::trainingMember(*d.panel().member()));
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("李教练")));
    // 10000 cents are 100.00. Trainer, price and number are all given, which leaves the date as
    // the one bad entry.
    f.CurrencyEdit1->setMoney(core::Money::fromCents(10000));
    f.Edit2->setText(QStringLiteral("2"));
    return {&f, f.DateEdit1, f.BitBtn1};
}

Opened lessonUse(DateDesk& d) {
    TsjxfForm& f = *d.w().sjxfForm;
    f.prepareFrontDesk(training::trainingMember(*d.panel().member()));
    f.Edit2->setText(QStringLiteral("1"));
    return {&f, f.DateEdit1, f.BitBtn1};
}

Opened lockerPicker(DateDesk& d) {
    TxzygForm& f = *d.w().xzygForm;
    // The member is passed as card, name and type, matching the row that member() wrote.
    f.prepare(TxzygForm::FrontDesk, {kCard, QStringLiteral("张三"), QStringLiteral("年卡")});
    return {&f, f.DateEdit2, f.BitBtn1};
}

Opened lockerRental(DateDesk& d) {
    // Looks the locker up by its code; the optional is dereferenced below, so the row needs
    // lockersAndMember() as its arrangement.
    const std::optional<lockers::Locker> a1 = lockers::lockerByCode(d.data(), QStringLiteral("A1"));
    EXPECT_TRUE(a1);
    TczygForm& f = *d.w().czygForm;
    f.prepare(*a1);
    // Decides what the member picker will return, so it has to come before the button click that
    // asks for a member.
    d.pickNextMember(kCard);
    f.SpeedButton1Click();
    return {&f, f.DateEdit1, f.BitBtn1};
}

Opened lockerRenewal(DateDesk& d) {
    // Finds the rental by card and locker together; rentedLocker() has to have made it, as the
    // result is dereferenced for prepare().
    const std::optional<lockers::RunningRental> r = lockers::rentalOfMember(d.data(), kCard, QStringLiteral("A1"));
    EXPECT_TRUE(r);
    TygxfForm& f = *d.w().ygxfForm;
    f.prepare(TygxfForm::FrontDesk, *r);
    return {&f, f.DateEdit1, f.BitBtn1};
}

Opened lockerLedger(DateDesk& d) {
    TygglForm& f = *d.w().ygglForm;
    f.prepare();
    f.PageControl1->setCurrentIndex(1);
    return {&f, f.DateEdit1, f.BitBtn2};
}

Opened purchaseQuery(DateDesk& d) {
    TjhcxForm& f = *d.w().jhcxForm;
    f.prepare();
    return {&f, f.DateEdit1, f.BitBtn1};
}

Opened salesQuery(DateDesk& d) {
    TxfcxForm& f = *d.w().xfcxForm;
    f.prepare();
    return {&f, f.DateEdit2, f.BitBtn1};
}

Opened movementQuery(DateDesk& d) {
    TkcxxqkForm& f = *d.w().kcxxqkForm;
    // The article is passed in as plain values, so the row gets by with nothing() as its
    // arrangement.
    f.prepare(QStringLiteral("A01"), QStringLiteral("可乐"), QStringLiteral("瓶"), 5);
    return {&f, f.DateEdit1, f.BitBtn1};
}

Opened reminderEntry(DateDesk& d) {
    TzjtxForm& f = *d.w().zjtxForm;
    f.prepareAdd(kCard, QStringLiteral("张三"), QStringLiteral("年卡"));
    // A reminder needs its text too; with the box filled, the refusal can be put down to the date.
    f.Memo1->setPlainText(QStringLiteral("续卡"));
    return {&f, f.DateEdit1, f.BitBtn1};
}

Opened reminderQuery(DateDesk& d) {
    TsjtxForm& f = *d.w().sjtxForm;
    f.prepare();
    // The one-off kind is the one this row is about. The change handler is called outright, so the
    // form switches to it before the box is used.
    f.ComboBox1->setCurrentIndex(4); // 一次性
    f.ComboBox1Change();
    return {&f, f.DateEdit4, f.BitBtn5};
}

Opened businessReport(DateDesk& d) {
    TyybbForm& f = *d.w().yybbForm;
    f.prepare();
    // The custom range is chosen first; as with the other radio buttons, checking it in code does
    // not count as a click, so the handler follows.
    f.RadioButton3->setChecked(true);
    f.RadioButtonClick();
    return {&f, f.DateEdit1, f.BitBtn1};
}

Opened visitFlow(DateDesk& d) {
    ThylfForm& f = *d.w().hylfForm;
    f.prepare();
    // Pages count from 0, so this is the fourth; the box and the button returned have to belong to
    // the same page.
    f.PageControl1->setCurrentIndex(3);
    return {&f, f.DateEdit6, f.BitBtn4};
}

Opened consumptionStats(DateDesk& d) {
    ThyxftjForm& f = *d.w().hyxftjForm;
    f.prepare();
    return {&f, f.DateEdit1, f.BitBtn1};
}

Opened advisorStats(DateDesk& d) {
    ThjgwyjForm& f = *d.w().hjgwyjForm;
    f.prepare();
    return {&f, f.DateEdit2, f.BitBtn1};
}

Opened actionLog(DateDesk& d) {
    TczrzForm& f = *d.w().czrzForm;
    f.prepare();
    return {&f, f.DateEdit1, f.BitBtn1};
}

// These messages quote the box as it stands, including the mask's "_" for a missing digit, so the
// quoted part has to agree with the shown column of the row that uses it.
const char* const kNotADate = "“2026-13-45”不是有效的日期！";
const char* const kNo30February = "“2026-02-30”不是有效的日期！";
const char* const kUnfinished = "“2027-01-1_”不是有效的日期！";
const char* const kEnterADate = "请输入有效的日期！";

// The typed dates fail in different ways: "20261345" has a month and a day out of range,
// "20260230" has parts that are each possible but no such day in February, and "2027011" is one
// digit short and shows as "2027-01-1_". Some windows quote the entry in their refusal and others
// answer with a fixed sentence, so the message is given per row.
const DateBox kDateBoxes[] = {
    {"LeaveEnd_Impossible", member, leaveEnd, "20261345", "2026-13-45", kEnterADate},
    {"LeaveEnd_Unfinished", member, leaveEnd, "2027011", "2027-01-1_", kEnterADate},
    {"EarlyEnd", memberOnLeave, earlyEnd, "20260230", "2026-02-30", kEnterADate},
    {"LeaveList", memberOnLeave, leaveList, "20261345", "2026-13-45", kNotADate},
    {"PaymentList", member, paymentList, "2027011", "2027-01-1_", kUnfinished},
    {"MemberEntry_Joined", member, memberJoined, "20260230", "2026-02-30", kNo30February},
    {"AdvancedQuery_Joined", member, advancedQuery, "20261330", "2026-13-30", "“2026-13-30”不是有效的日期！"},
    {"LessonDetail", lessonsBought, lessonDetail, "20261345", "2026-13-45", kNotADate},
    {"LessonUses", lessonsBought, lessonUses, "2027011", "2027-01-1_", kUnfinished},
    {"LessonPurchase", lessonsBought, lessonPurchase, "20260230", "2026-02-30", kEnterADate},
    {"LessonUse", lessonsBought, lessonUse, "20260230", "2026-02-30", kEnterADate},
    {"LockerPicker_End", lockersAndMember, lockerPicker, "20260230", "2026-02-30", kNo30February},
    {"LockerRental_Start", lockersAndMember, lockerRental, "2027011", "2027-01-1_", kUnfinished},
    {"LockerRenewal", rentedLocker, lockerRenewal, "20260230", "2026-02-30", kNo30February},
    {"LockerLedger", rentedLocker, lockerLedger, "20261345", "2026-13-45", kNotADate},
    {"PurchaseQuery", nothing, purchaseQuery, "20261345", "2026-13-45", kNotADate},
    {"SalesQuery", nothing, salesQuery, "2027011", "2027-01-1_", kUnfinished},
    {"MovementQuery", nothing, movementQuery, "20260230", "2026-02-30", kNo30February},
    {"ReminderEntry_OneOff", member, reminderEntry, "20260230", "2026-02-30", "请输入正确的提醒日期！"},
    {"ReminderQuery_OneOff", member, reminderQuery, "20261345", "2026-13-45", kNotADate},
    {"BusinessReport_Custom", nothing, businessReport, "20260230", "2026-02-30", kNo30February},
    {"VisitFlow", nothing, visitFlow, "2027011", "2027-01-1_", kUnfinished},
    {"ConsumptionStatistics", nothing, consumptionStats, "20261345", "2026-13-45", kNotADate},
    {"AdvisorStatistics", nothing, advisorStats, "20260230", "2026-02-30", kNo30February},
    {"ActionLog", nothing, actionLog, "20261345", "2026-13-45", kNotADate},
};

TEST_P(DateDesk, ANotADateIsRefusedWithTheFocusBackInTheBox) {
    // Stops here if the program's windows were not created, before an arrangement or an open
    // function reaches for one of them.
    ASSERT_NE(windows, nullptr);
    const DateBox& row = GetParam();
    row.arrange(*this);
    const Opened o = row.open(*this);
    ASSERT_TRUE(o.window && o.box && o.button);
    o.window->show();
    // focusWidget() gives a widget only when its window is the active one, so the window is
    // activated before the box takes the focus. The ASSERT below makes sure that the click really
    // has a focus to take away.
    QApplication::setActiveWindow(o.window);
    o.box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), o.box);
    // Empties the box the way a user would. The mask's dashes remain, and typing begins at the
    // cursor, so the cursor has to go back to 0 or the digits would land in the wrong places.
    o.box->selectAll();
    uitest::key(o.box, Qt::Key_Delete);
    o.box->setCursorPosition(0);
    uitest::type(o.box, QString::fromUtf8(row.typed));
    // Taken after the arrangement, the preparation and the typing, so a difference later can come
    // from the click alone.
    const QStringList before = testsupport::dumpDatabase(conn());

    uitest::click(o.button);

    // For the LeaveList row: "20261345" was typed, the box still reads "2026-13-45", and the
    // message quotes exactly that text. A box that corrected or cleared itself on losing the focus
    // would fail the second check.
    EXPECT_EQ(prompts.lastText(), QString::fromUtf8(row.message));
    EXPECT_EQ(o.box->displayText(), QString::fromUtf8(row.shown));
    EXPECT_EQ(QApplication::focusWidget(), o.box);
    EXPECT_TRUE(o.window->isVisible()) << "the window closed as if it had done its work";
    EXPECT_EQ(testsupport::dumpDatabase(conn()), before);
    o.window->hide();
}

// Names each case after its row, so a failure reads as "LeaveList" instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Boxes, DateDesk, ::testing::ValuesIn(kDateBoxes),
                         [](const ::testing::TestParamInfo<DateBox>& i) { return std::string(i.param.name); });

// 请假天数 follows the end date key by key, before the box is left.
TEST_F(DateDesk, TheLeaveLengthFollowsTheDatesAsTheyAreTyped) {
    ASSERT_NE(windows, nullptr);
    member(*this);
    ThyqjlrForm& f = *w().hyqjlrForm;
    f.prepareFrontDesk(members::leaveMember(*panel().member()));
    f.show();
    QApplication::setActiveWindow(&f);
    // The length for the dates the form suggests, before anything is typed.
    EXPECT_EQ(f.Label16->text(), QStringLiteral("30天"));
    f.DateEdit2->setFocus();
    f.DateEdit2->selectAll();
    uitest::key(f.DateEdit2, Qt::Key_Delete);
    f.DateEdit2->setCursorPosition(0);
    // Seven digits leave the last place open, so the label goes blank instead of keeping the old
    // 30 days. The eighth digit completes 2024-05-20 and the label shows 10 days.
    uitest::type(f.DateEdit2, QStringLiteral("2024052"));
    EXPECT_EQ(f.Label16->text(), QString()); // "2024-05-2_" is no date yet
    uitest::type(f.DateEdit2, QStringLiteral("0"));
    EXPECT_EQ(f.Label16->text(), QStringLiteral("10天"));
    // The focus is still in the box, so the new length came from the typing and not from leaving
    // the box.
    EXPECT_EQ(QApplication::focusWidget(), f.DateEdit2);
    f.hide();
}

} // namespace

// Pictures of the windows as the operator sees them after the gestures above (run by hand
// under a display: --gtest_also_run_disabled_tests, TOLVA_SHOTS names the folder).
TEST_F(DateDesk, DISABLED_Pictures) {
    ASSERT_NE(windows, nullptr);
    // Falls back to /tmp when the variable is not set. The file names below begin with a slash, so
    // the folder is given without one at its end.
    const QString folder = qEnvironmentVariable("TOLVA_SHOTS", QStringLiteral("/tmp"));
    lockersAndMember(*this);
    // A second group of lockers, so that the "B2" typed into the picker further down has something
    // to match.
    lockers::addLockers(data(), {QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("3"),
                                 core::Money::fromCents(8000), QString()});
    // The same emptying and typing as in the parameterised test. The window has to be shown and
    // active before this is called.
    auto typeInto = [](ui::DateEdit* box, const char* digits) {
        box->setFocus();
        box->selectAll();
        uitest::key(box, Qt::Key_Delete);
        box->setCursorPosition(0);
        uitest::type(box, QString::fromUtf8(digits));
    };
    const Opened leave = leaveEnd(*this);
    leave.window->show();
    QApplication::setActiveWindow(leave.window);
    typeInto(leave.box, "20261345");
    uitest::click(leave.button);
    // grab() renders the widget itself, so the picture shows the window in the state the refused
    // click left it.
    leave.window->grab().save(folder + QStringLiteral("/leave-refused.png"));
    leave.window->hide();

    TxzygForm& picker = *w().xzygForm;
    picker.prepare(TxzygForm::FrontDesk, {kCard, QStringLiteral("张三"), QStringLiteral("年卡")});
    picker.show();
    QApplication::setActiveWindow(&picker);
    // The picker is photographed while it is being used: the code is typed, but no button is
    // pressed.
    picker.Edit1->setFocus();
    uitest::type(picker.Edit1, QStringLiteral("B2"));
    picker.grab().save(folder + QStringLiteral("/picker-b2.png"));
    picker.hide();

    const Opened query = advancedQuery(*this);
    query.window->show();
    QApplication::setActiveWindow(query.window);
    typeInto(query.box, "20261330");
    uitest::click(query.button);
    query.window->grab().save(folder + QStringLiteral("/advanced-query-refused.png"));
    query.window->hide();
    prompts.texts(); // the refusals were meant
}
