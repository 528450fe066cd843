/*
 * Exercises the locker rules directly on the database: batch add, edit, delete, rent, renew,
 * return, the new member's choice, and the filters and texts made for the windows. A test acts
 * through the lockers functions and then compares table rows as text. Refusals of adding, editing,
 * renting and deleting come back as a value, while a refused renewal or return and an engine error
 * throw core::Error; the tables must then be as before. Expected dates rest on a clock that stands
 * at 2024-05-10 until a test moves it with setNow, so a date computed from the real day would
 * break them.
 */
#include "core/errors.h"
#include "db/datamodule.h"
#include "db/filter.h"
#include "lockers/lockerview.h"
#include "tests/lockers/locker_fixture.h"

#include <functional>
#include <vector>

using lockertest::Lockers;
using lockertest::yuan;

namespace {
// Midnight of the starting day, in the text form in which dates are read back. Rows booked before
// a setNow keep this date afterwards.
const QString kToday = QStringLiteral("2024-05-10 00:00:00");
}

// The first check reads what the fixture's own batch made: the name is the code plus 衣柜, the
// member columns are empty text and the end date is null. The cases then cover how the input is
// read.
TEST_F(Lockers, BatchAddMakesFreeLockersOfThePrefixAndTheRun) {
    EXPECT_EQ(rows(QStringLiteral("select [衣柜编号],[衣柜名称],[押金],[状态],[会员卡号],[会员姓名],[到期日期],[备注] "
                                  "from [衣柜设置] order by [编号]")),
              (QStringList{QStringLiteral("A1|A1衣柜|50|可用|||<null>|"), QStringLiteral("A2|A2衣柜|50|可用|||<null>|"),
                           QStringLiteral("A3|A3衣柜|50|可用|||<null>|")}));

    // The prefix is trimmed, so " B " gives B5. Empty start and end count as 0 and make D0. The
    // bounds are read as numbers, so 09 to 11 gives E9, E10, E11 and not E09. A run from 7 to 3 is
    // refused, while equal bounds make one locker.
    struct Case {
        QString prefix, start, end;
        QStringList added;
        QString refusal;
    } cases[] = {
        {QStringLiteral(" B "), QStringLiteral("5"), QStringLiteral("5"), {QStringLiteral("B5")}, {}},
        {QStringLiteral("C"), QStringLiteral("0"), QStringLiteral("0"), {QStringLiteral("C0")}, {}},
        {QStringLiteral("D"), QStringLiteral(""), QStringLiteral(""), {QStringLiteral("D0")}, {}},
        {QStringLiteral("E"), QStringLiteral("09"), QStringLiteral("11"), {"E9", "E10", "E11"}, {}},
        {QStringLiteral("F"), QStringLiteral("7"), QStringLiteral("3"), {}, QStringLiteral("结束编号不能小于起始编号！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix.toStdString() + c.start.toStdString());
        // Counted anew for each case, because the lockers of the earlier cases stay in the table.
        const long long before = count(QStringLiteral("衣柜设置"));
        // The blanks around the remark are there to show that it is stored trimmed.
        const lockers::BatchResult r =
            lockers::addLockers(dm(), {c.prefix, c.start, c.end, yuan(20), QStringLiteral(" 二楼 ")});
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_EQ(r.added, c.added.size());
        EXPECT_EQ(count(QStringLiteral("衣柜设置")), before + c.added.size());
        // A refused case lists no codes and skips this loop; the unchanged count above is what
        // proves that nothing was added.
        for (const QString& code : c.added)
            EXPECT_EQ(rows(QStringLiteral("select [衣柜名称],[押金],[备注] from [衣柜设置] where [衣柜编号]=:k"),
                           {{QStringLiteral("k"), code}}),
                      QStringList{code + QStringLiteral("衣柜|20|二楼")});
    }
}

// Twins would make a rented locker that can be neither freed nor deleted.
// Nine digits typed into the end box once made a run of a hundred million lockers and
// the desk hung building it.
TEST_F(Lockers, BatchAddRefusesARunOfMoreThanAThousandLockers) {
    const long long before = count(QStringLiteral("衣柜设置"));
    // Starting from 0, an end of 1000 makes 1001 codes, the smallest run over the limit. The
    // nine-digit end has to be refused before the run is built, or the test itself would hang.
    for (const char* end : {"123456789", "1000"}) {
        SCOPED_TRACE(end);
        const lockers::BatchResult r =
            lockers::addLockers(dm(), {QStringLiteral("G"), QStringLiteral("0"), QString::fromLatin1(end), yuan(1), {}});
        EXPECT_EQ(r.refusal, QStringLiteral("一次最多增加1000个衣柜！"));
        EXPECT_EQ(r.added, 0);
        EXPECT_EQ(count(QStringLiteral("衣柜设置")), before);
    }
    // The limit is on the number of lockers and not on the end number: 1 to 1000 is exactly 1000
    // and goes through.
    const lockers::BatchResult r =
        lockers::addLockers(dm(), {QStringLiteral("G"), QStringLiteral("1"), QStringLiteral("1000"), yuan(1), {}});
    EXPECT_EQ(r.refusal, QString());
    EXPECT_EQ(r.added, 1000);
    EXPECT_EQ(count(QStringLiteral("衣柜设置")), before + 1000);
}

TEST_F(Lockers, BatchAddSkipsCodesThatExistAndNamesThem) {
    // A2 is marked damaged first, so that a batch add which overwrote existing lockers would show
    // up as a state turned back to 可用.
    setState(QStringLiteral("A2"), lockers::kDamaged);
    // Of A2 to A5 the first two exist, which leaves A4 and A5 to add. The deposit of 80 differs
    // from the 50 of the old ones, so the rows below show which lockers this batch wrote.
    const lockers::BatchResult r =
        lockers::addLockers(dm(), {QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("5"), yuan(80), QString()});
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.skipped, (QStringList{QStringLiteral("A2"), QStringLiteral("A3")}));
    EXPECT_EQ(lockers::skippedNotice(r), QStringLiteral("已增加2个衣柜；衣柜编号A2、A3已存在，没有重复增加！"));
    EXPECT_EQ(rows(QStringLiteral("select [衣柜编号],[押金],[状态] from [衣柜设置] order by [编号]")),
              (QStringList{"A1|50|可用", "A2|50|损坏", "A3|50|可用", "A4|80|可用", "A5|80|可用"}));

    // A1 to A12 are twelve codes and five exist by now, so seven are added.
    const lockers::BatchResult again =
        lockers::addLockers(dm(), {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("12"), yuan(1), QString()});
    EXPECT_EQ(again.added, 7);
    EXPECT_EQ(lockers::skippedNotice(again),
              QStringLiteral("已增加7个衣柜；衣柜编号A1、A2、A3、A4、A5已存在，没有重复增加！"));
    // With nothing added the notice has another wording. It names ten codes at most: of the eleven
    // skipped, A11 is covered by the total 等11个.
    const lockers::BatchResult none =
        lockers::addLockers(dm(), {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("11"), yuan(1), QString()});
    EXPECT_EQ(none.added, 0);
    EXPECT_EQ(lockers::skippedNotice(none),
              QStringLiteral("衣柜编号A1、A2、A3、A4、A5、A6、A7、A8、A9、A10等11个已存在，没有增加衣柜！"));
    EXPECT_EQ(count(QStringLiteral("衣柜设置")), 12);
}

// Editing may change a locker that is not rented, but it can neither touch a rented one nor make
// one rented, since a rental also needs its member and its ledger row.
TEST_F(Lockers, EditRefusesRentedLockersEmptyOrTakenCodesAndRentedByHand) {
    ASSERT_EQ(rent(QStringLiteral("K1"), QStringLiteral("A3")), lockers::RentProblem::None);
    // Taken after the rental, so it includes the rows that the refused edits must leave alone.
    const QStringList before = everything();
    // The second case asks for the state 可用, yet is still refused: the stored state decides, not
    // the one passed in. Codes are trimmed before the checks, so two blanks count as empty and "
    // A2" collides with A2. In the last case the code is the locker's own, which is no clash, and
    // the state is what gets refused.
    struct Case {
        QString locker, code, state;
        lockers::EditProblem problem;
    } cases[] = {
        {QStringLiteral("A3"), QStringLiteral("A3"), lockers::kRented, lockers::EditProblem::Rented},
        {QStringLiteral("A3"), QStringLiteral("A9"), lockers::kFree, lockers::EditProblem::Rented},
        {QStringLiteral("A1"), QStringLiteral("  "), lockers::kFree, lockers::EditProblem::EmptyCode},
        {QStringLiteral("A1"), QStringLiteral(" A2"), lockers::kFree, lockers::EditProblem::CodeTaken},
        {QStringLiteral("A1"), QStringLiteral("A1"), lockers::kRented, lockers::EditProblem::RentedByHand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locker.toStdString() + " -> " + c.code.toStdString());
        EXPECT_EQ(lockers::editLocker(dm(), {idOf(c.locker), c.code, QStringLiteral("新名"), yuan(9), c.state, {}}),
                  c.problem);
        // Compares the whole tables, so a refusal that had already written the new name or deposit
        // would be caught.
        EXPECT_EQ(everything(), before);
    }
    EXPECT_EQ(lockers::problemText(lockers::EditProblem::Rented), QStringLiteral("该衣柜处于已租状态，不能修改！"));
    EXPECT_EQ(lockers::problemText(lockers::EditProblem::EmptyCode), QStringLiteral("衣柜编号不能为空！"));

    // A free locker takes its own code again, a new name, deposit, state and remark.
    EXPECT_EQ(lockers::editLocker(dm(), {idOf(QStringLiteral("A1")), QStringLiteral(" A1 "), QStringLiteral(" 大柜 "),
                                         yuan(60.5), lockers::kDamaged, QStringLiteral(" 门坏 ")}),
              lockers::EditProblem::None);
    // Code, name and remark were passed with blanks around them and are stored without. idOf finds
    // the locker here because its code is A1 again.
    EXPECT_EQ(rows(QStringLiteral("select [衣柜编号],[衣柜名称],[押金],[状态],[备注] from [衣柜设置] where [编号]=:b"),
                   {{QStringLiteral("b"), idOf(QStringLiteral("A1"))}}),
              QStringList{QStringLiteral("A1|大柜|60.5|损坏|门坏")});
}

// A refusal is told by the return value and not by an exception. A3 has to outlive the attempt, as
// its member and its ledger row still refer to it.
TEST_F(Lockers, DeleteRefusesARentedLocker) {
    ASSERT_EQ(rent(QStringLiteral("K1"), QStringLiteral("A3")), lockers::RentProblem::None);
    EXPECT_FALSE(lockers::deleteLocker(dm(), idOf(QStringLiteral("A3"))));
    EXPECT_TRUE(lockers::deleteLocker(dm(), idOf(QStringLiteral("A1"))));
    EXPECT_EQ(rows(QStringLiteral("select [衣柜编号] from [衣柜设置] order by [编号]")),
              (QStringList{QStringLiteral("A2"), QStringLiteral("A3")}));
}

// The whole life of a rental: rent 40 + deposit 50, renew +30 for 90 days, return.
TEST_F(Lockers, RentRenewAndReturnKeepLockerMemberAndLedgerInStep) {
    ASSERT_EQ(rent(QStringLiteral("K1"), QStringLiteral("A3")), lockers::RentProblem::None);
    // 2024-05-10 plus 30 days is 2024-06-09. The deposit of 50 was not passed to the rental: it
    // comes from the locker, as the type 年卡 comes from the member.
    const QString rental = QStringLiteral("K1|张三|A3|A3衣柜|租用|") + kToday +
                           QStringLiteral("|2024-05-10 00:00:00|2024-06-09 00:00:00|40|50|靠窗|年卡");
    EXPECT_EQ(ledger(), QStringList{rental});
    EXPECT_EQ(locker(QStringLiteral("A3")), QStringLiteral("已租|K1|张三|2024-06-09 00:00:00"));
    // The link is kept on both sides: the locker names its member and the member names the locker,
    // so each action has to write both.
    EXPECT_EQ(memberLocker(QStringLiteral("K1")), QStringLiteral("A3"));

    std::optional<lockers::RunningRental> r = lockers::rentalOfMember(dm(), QStringLiteral("K1"), QStringLiteral("A3"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ends, QDate(2024, 6, 9));
    EXPECT_EQ(r->deposit, yuan(50));
    EXPECT_EQ(r->remark, QStringLiteral("靠窗"));

    // The renewal is booked on its own day: a row of its own with the fee as rent.
    setNow(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
    // The end passed in is absolute: 2024-06-09 plus 90 days is 2024-09-07.
    lockers::renewLocker(dm(), *r, r->ends.addDays(90), yuan(30), QStringLiteral(" 续三月 "), core::today());
    // The renewal moves the end of the first row as well. Its own row starts on 2024-06-10, the
    // day after the old end, and carries a deposit of 0 so that the 50 is not counted twice.
    EXPECT_EQ(ledger(), (QStringList{QStringLiteral("K1|张三|A3|A3衣柜|租用|") + kToday +
                                         QStringLiteral("|2024-05-10 00:00:00|2024-09-07 00:00:00|40|50|靠窗|年卡"),
                                     QStringLiteral("K1|张三|A3|A3衣柜|租用|2024-06-01 00:00:00|2024-06-10 00:00:00|"
                                                    "2024-09-07 00:00:00|30|0|续三月|年卡")}));
    // Both rows are still in the state 租用, so the rents add up to 40 + 30 = 70.
    EXPECT_EQ(one(QStringLiteral("select sum([租金]) from [衣柜出租] where [出租状态]='租用'")).toDouble(), 70);
    EXPECT_EQ(locker(QStringLiteral("A3")), QStringLiteral("已租|K1|张三|2024-09-07 00:00:00"));

    // The return pays back the deposit paid, once.
    setNow(QDateTime(QDate(2024, 7, 2), QTime(9, 0)));
    // Read again, because the rental fetched earlier still holds the end from before the renewal.
    // The deposit must come out as 50 even though the latest row says 0.
    r = lockers::rentalOfLocker(dm(), idOf(QStringLiteral("A3")));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->deposit, yuan(50));
    EXPECT_EQ(r->ends, QDate(2024, 9, 7));
    lockers::returnLocker(dm(), *r, core::today());
    // The return cancels both running rows and adds a row of its own with the deposit negated, so
    // the deposits sum to 50 + 0 - 50 = 0. That row has no period, and the cancelled rows keep
    // their dates and amounts.
    EXPECT_EQ(rows(QStringLiteral("select [出租状态],[登记日期],[起始日期],[截止日期],[租金],[押金],[备注],[会员类型] "
                                  "from [衣柜出租] order by [编号]")),
              (QStringList{QStringLiteral("注销|2024-05-10 00:00:00|2024-05-10 00:00:00|2024-09-07 00:00:00|40|50|靠窗|年卡"),
                           QStringLiteral("注销|2024-06-01 00:00:00|2024-06-10 00:00:00|2024-09-07 00:00:00|30|0|续三月|年卡"),
                           QStringLiteral("退柜|2024-07-02 00:00:00|<null>|<null>|0|-50||年卡")}));
    EXPECT_EQ(locker(QStringLiteral("A3")), QStringLiteral("可用|||<null>"));
    EXPECT_EQ(memberLocker(QStringLiteral("K1")), QString());

    // A second return of the same rental books nothing.
    EXPECT_THROW(lockers::returnLocker(dm(), *r, core::today()), core::Error);
    EXPECT_FALSE(lockers::rentalOfLocker(dm(), idOf(QStringLiteral("A3"))));
    EXPECT_EQ(count(QStringLiteral("衣柜出租")), 3);
}

// A renewal moves the end later. An end at or before the current one would book a period
// that ends before it starts and shorten the locker: refused, nothing written. With no end
// known the renewal runs from today, and an end before today is refused likewise.
TEST_F(Lockers, ARenewalThatDoesNotMoveTheEndLaterIsRefused) {
    ASSERT_EQ(rent(QStringLiteral("K1"), QStringLiteral("A3")), lockers::RentProblem::None); // to 2024-06-09
    // A copy of the rental as it stands, ending 2024-06-09. It stays valid through the loop
    // because no refused renewal changes the tables.
    const lockers::RunningRental r = *lockers::rentalOfMember(dm(), QStringLiteral("K1"), QStringLiteral("A3"));
    const QStringList before = everything();
    // A day before the current end, the current end itself, and a day before today. The last one
    // gets the same message as the others: where an end is known, it is the measure and not today.
    for (const QDate& end : {QDate(2024, 6, 8), QDate(2024, 6, 9), QDate(2024, 5, 9)}) {
        SCOPED_TRACE(end.toString(Qt::ISODate).toStdString());
        try {
            lockers::renewLocker(dm(), r, end, yuan(30), {}, core::today());
            // Reached when no exception came. The try block is used in place of EXPECT_THROW so
            // that the message can be checked too.
            ADD_FAILURE() << "renewed";
        } catch (const core::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("续费的截止日期必须晚于原到期日期！"));
        }
        EXPECT_EQ(everything(), before);
    }
    // One day later than the current end is enough.
    lockers::renewLocker(dm(), r, QDate(2024, 6, 10), yuan(30), {}, core::today());
    EXPECT_EQ(locker(QStringLiteral("A3")), QStringLiteral("已租|K1|张三|2024-06-10 00:00:00"));

    // Without ledger rows and without an end date on the locker, nothing tells when the rental
    // ends. It is still found, because the locker row says that it is rented, but its end is an
    // invalid date.
    dm().run(QStringLiteral("delete from [衣柜出租]"));
    dm().run(QStringLiteral("update [衣柜设置] set [到期日期]=null"));
    const lockers::RunningRental open = *lockers::rentalOfMember(dm(), QStringLiteral("K1"), QStringLiteral("A3"));
    ASSERT_FALSE(open.ends.isValid());
    const QStringList unended = everything();
    try {
        // Yesterday is refused with a message of its own, as there is no earlier end to name.
        lockers::renewLocker(dm(), open, core::today().addDays(-1), yuan(30), {}, core::today());
        ADD_FAILURE() << "renewed";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("续费的截止日期不能早于今天！"));
    }
    EXPECT_EQ(everything(), unended);
    // Today itself is accepted here, unlike an end equal to a known one.
    lockers::renewLocker(dm(), open, core::today(), yuan(30), {}, core::today());
    // The ledger was emptied above, so this one row is the renewal's own.
    EXPECT_EQ(ledger().size(), 1);
}

// A later rental of the same locker by the same member ends only its own rows: the
// earlier return keeps its state and its month in the ledger.
TEST_F(Lockers, AReturnEndsOnlyThatRentalsRows) {
    ASSERT_EQ(rent(QStringLiteral("K1"), QStringLiteral("A1")), lockers::RentProblem::None);
    lockers::returnLocker(dm(), *lockers::rentalOfLocker(dm(), idOf(QStringLiteral("A1"))), core::today());
    // The second rental falls on another day, which lets the rows below be told apart by their
    // date.
    setNow(QDateTime(QDate(2024, 8, 1), QTime(9, 0)));
    ASSERT_EQ(rent(QStringLiteral("K1"), QStringLiteral("A1"), 25), lockers::RentProblem::None);
    lockers::returnLocker(dm(), *lockers::rentalOfLocker(dm(), idOf(QStringLiteral("A1"))), core::today());
    // Member and locker are the same in both rentals, so they do not suffice to pick the rows to
    // cancel: a return going by them alone would also turn the first 退柜 row into 注销.
    EXPECT_EQ(rows(QStringLiteral("select [出租状态],[登记日期],[押金] from [衣柜出租] order by [编号]")),
              (QStringList{QStringLiteral("注销|2024-05-10 00:00:00|50"), QStringLiteral("退柜|2024-05-10 00:00:00|-50"),
                           QStringLiteral("注销|2024-08-01 00:00:00|50"), QStringLiteral("退柜|2024-08-01 00:00:00|-50")}));
}

// Sets up one locker of each kind, A1 rented by K1, A2 damaged and A3 free, then tries each
// refusal against them.
TEST_F(Lockers, RentalRefusals) {
    setState(QStringLiteral("A2"), lockers::kDamaged);
    ASSERT_EQ(rent(QStringLiteral("K1"), QStringLiteral("A1")), lockers::RentProblem::None);
    const QStringList before = everything();
    const QDate today = core::today();
    // An empty text marks a case whose wording is covered by another case. K2 exists but is
    // refused without a name, and the unknown locker A9 is treated like no locker at all. A period
    // is refused when its end lies before its start.
    struct Case {
        QString card, name, locker;
        QDate to;
        lockers::RentProblem problem;
        QString text;
    } cases[] = {
        {QStringLiteral("K2"), QStringLiteral("李四"), QStringLiteral("A1"), today, lockers::RentProblem::NotFree,
         QStringLiteral("该衣柜处于非可用状态，请选择其它的衣柜！")},
        {QStringLiteral("K2"), QStringLiteral("李四"), QStringLiteral("A2"), today, lockers::RentProblem::NotFree, {}},
        {QStringLiteral("K1"), QStringLiteral("张三"), QStringLiteral("A3"), today, lockers::RentProblem::HasLocker,
         QStringLiteral("该会员已经租用了衣柜，请先退柜！")},
        {QStringLiteral("K9"), QStringLiteral("无名"), QStringLiteral("A3"), today, lockers::RentProblem::NoMember,
         QStringLiteral("请首先选择会员！")},
        {QStringLiteral("K2"), QString(), QStringLiteral("A3"), today, lockers::RentProblem::NoMember, {}},
        {QStringLiteral("K2"), QStringLiteral("李四"), QString(), today, lockers::RentProblem::NoLocker,
         QStringLiteral("请选择要出租的衣柜！")},
        {QStringLiteral("K2"), QStringLiteral("李四"), QStringLiteral("A9"), today, lockers::RentProblem::NoLocker, {}},
        {QStringLiteral("K2"), QStringLiteral("李四"), QStringLiteral("A3"), today.addDays(-1),
         lockers::RentProblem::BadPeriod, QStringLiteral("结束日期不能小于起始日期！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.card + c.locker).toStdString());
        EXPECT_EQ(lockers::rentLocker(dm(), {c.card, c.name, {}}, {c.locker, today, c.to, yuan(1), {}}, today), c.problem);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(lockers::problemText(c.problem), c.text);
        }
        EXPECT_EQ(everything(), before);
    }
    // The second argument selects another wording for a locker that is not free; the management
    // view shows this one.
    EXPECT_EQ(lockers::problemText(lockers::RentProblem::NotFree, true), QStringLiteral("该衣柜处于不可用状态，不能出租！"));
}

// Every statement of every locker action fails in turn: the tables stay exactly as before.
TEST_F(Lockers, AnEngineErrorAnywhereLeavesLockerMemberAndLedgerAsBefore) {
    // K2 holds A2 for the renewal and the return to work on, while K1 and A3 stay free for the
    // rent action and A1 for the edit and the delete.
    ASSERT_EQ(rent(QStringLiteral("K2"), QStringLiteral("A2")), lockers::RentProblem::None);
    const lockers::RunningRental running = *lockers::rentalOfLocker(dm(), idOf(QStringLiteral("A2")));
    const QDate today = core::today();
    // These are the event parts of a trigger definition; the loop below puts them between the
    // trigger's name and its body.
    const QString rentalIn = QStringLiteral("before insert on [衣柜出租]");
    const QString rentalUp = QStringLiteral("before update on [衣柜出租]");
    const QString lockerIn = QStringLiteral("before insert on [衣柜设置]");
    const QString lockerUp = QStringLiteral("before update on [衣柜设置]");
    const QString memberUp = QStringLiteral("before update on [会员信息]");
    const QString scratchIn = QStringLiteral("before insert on [临时衣柜出租]");
    // The actions run once for each of their faults, which works because a failed run leaves
    // nothing behind. An action that starts writing to another table needs that table added to its
    // faults, or a failure there goes untested.
    struct Action {
        const char* what;
        std::vector<QString> faults; // every table the action writes, in turn
        std::function<void()> run;
    } actions[] = {
        {"rent", {rentalIn, lockerUp, memberUp}, [&] { rent(QStringLiteral("K1"), QStringLiteral("A3")); }},
        {"renew", {rentalIn, rentalUp, lockerUp},
         [&] { lockers::renewLocker(dm(), running, today.addDays(120), yuan(30), {}, today); }},
        {"return", {lockerUp, memberUp, rentalUp, rentalIn}, [&] { lockers::returnLocker(dm(), running, today); }},
        {"batch", {lockerIn},
         [&] { lockers::addLockers(dm(), {QStringLiteral("Z"), QStringLiteral("1"), QStringLiteral("3"), yuan(1), {}}); }},
        {"edit", {lockerUp},
         [&] { lockers::editLocker(dm(), {idOf(QStringLiteral("A1")), QStringLiteral("A1"), {}, yuan(1), lockers::kInUse, {}}); }},
        {"delete", {QStringLiteral("before delete on [衣柜设置]")}, [&] { lockers::deleteLocker(dm(), idOf(QStringLiteral("A1"))); }},
        {"new member", {scratchIn},
         [&] { lockers::chooseForNewMember(dm(), {QStringLiteral("A3"), today, today, yuan(0), {}}, today); }},
    };
    for (const Action& a : actions) {
        for (const QString& fault : a.faults) {
            SCOPED_TRACE(fault.toStdString() + " / " + a.what);
            // Read before the trigger exists, and again for each fault.
            const QStringList before = everything();
            // The trigger makes the next write of that kind fail. In SQLite raise(abort) takes
            // back just the statement that failed, so whatever the action wrote earlier has to be
            // undone by the action itself.
            conn().exec(QStringLiteral("create temp trigger [停电] ") + fault +
                        QStringLiteral(" begin select raise(abort, '磁盘已满'); end"));
            EXPECT_THROW(a.run(), core::Error);
            // The trigger has to go before the next round, which creates one of the same name and
            // needs the other writes to work.
            conn().exec(QStringLiteral("drop trigger [停电]"));
            EXPECT_EQ(everything(), before);
        }
    }
    // Nothing stuck: the renewal goes through now.
    lockers::renewLocker(dm(), running, today.addDays(120), yuan(30), {}, today);
    EXPECT_EQ(locker(QStringLiteral("A2")), QStringLiteral("已租|K2|李四|2024-09-07 00:00:00"));
}

// After the maintenance emptied the ledger, lockers stay rented: renewal and return still
// work from the locker row, and the return pays the locker's deposit back.
TEST_F(Lockers, ARentedLockerWithoutLedgerRowsIsRenewedAndReturnedFromItsRow) {
    ASSERT_EQ(rent(QStringLiteral("K1"), QStringLiteral("A1")), lockers::RentProblem::None);
    dm().run(QStringLiteral("delete from [衣柜出租]"));
    // With the ledger empty, the end 2024-06-09 and the deposit of 50 are the locker's, and the
    // type is the member's.
    std::optional<lockers::RunningRental> r = lockers::rentalOfMember(dm(), QStringLiteral("K1"), QStringLiteral("A1"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ends, QDate(2024, 6, 9));
    EXPECT_EQ(r->deposit, yuan(50));
    EXPECT_EQ(r->type, QStringLiteral("年卡"));
    lockers::returnLocker(dm(), *r, core::today());
    // There is no running row left to cancel, so the return writes its own row and nothing else.
    EXPECT_EQ(ledger(), QStringList{QStringLiteral("K1|张三|A1|A1衣柜|退柜|") + kToday + QStringLiteral("|<null>|<null>|0|-50||年卡")});
    // No rental is found once the locker is returned, nor for a member who has none and an empty
    // locker code.
    EXPECT_FALSE(lockers::rentalOfMember(dm(), QStringLiteral("K1"), QStringLiteral("A1")));
    EXPECT_FALSE(lockers::rentalOfMember(dm(), QStringLiteral("K2"), QString()));
}

// A new member has no card to rent on yet, so the choice is parked in a scratch table that holds
// one row.
TEST_F(Lockers, NewMemberChoiceReplacesTheScratchRow) {
    const QDate today = core::today();
    ASSERT_EQ(lockers::chooseForNewMember(dm(), {QStringLiteral("A1"), today, today.addDays(30), yuan(10), {}}, today),
              lockers::RentProblem::None);
    ASSERT_EQ(lockers::chooseForNewMember(dm(), {QStringLiteral("A2"), today, today.addDays(60), yuan(20), QStringLiteral(" 角落 ")}, today),
              lockers::RentProblem::None);
    // The first choice, A1, is gone. 2024-05-10 plus 60 days is 2024-07-09; the deposit of 50 is
    // taken from the locker and the remark is trimmed.
    EXPECT_EQ(rows(QStringLiteral("select * from [临时衣柜出租]")),
              QStringList{QStringLiteral("A2|A2衣柜|2024-05-10 00:00:00|2024-05-10 00:00:00|2024-07-09 00:00:00|20|50|角落")});
    setState(QStringLiteral("A3"), lockers::kInUse);
    EXPECT_EQ(lockers::chooseForNewMember(dm(), {QStringLiteral("A3"), today, today, yuan(0), {}}, today),
              lockers::RentProblem::NotFree);
    // The refused choice must not have cleared or replaced the earlier one.
    EXPECT_EQ(count(QStringLiteral("临时衣柜出租")), 1);
}

TEST_F(Lockers, FiltersOfThePickerAndTheView) {
    setState(QStringLiteral("A2"), lockers::kDamaged);
    // The quote in the prefix makes the code B'1, which would break a filter that put the code
    // into its text unescaped.
    lockers::addLockers(dm(), {QStringLiteral("B'"), QStringLiteral("1"), QStringLiteral("1"), yuan(5), {}});
    ASSERT_EQ(rent(QStringLiteral("K1"), QStringLiteral("A3")), lockers::RentProblem::None);
    db::Dataset& ds = dm().ADODS_ygzt;
    ds.open();
    // Lists the codes the dataset shows under its current filter, in row order.
    auto codes = [&] {
        QStringList out;
        for (int i = 0; i < ds.recordCount(); ++i) out << ds.valueAt(i, QStringLiteral("衣柜编号")).toString();
        return out;
    };
    // Without the flag the picker lists free lockers, here A1 and B'1; with it the state no longer
    // counts. The code is trimmed, matched without regard to case and found anywhere inside, so a
    // lone quote finds B'1. The choice 所有 sets no condition on the state.
    struct Case {
        db::Filter filter;
        QStringList codes;
    } cases[] = {
        {lockers::pickerFilter(false, {}), {"A1", "B'1"}},
        {lockers::pickerFilter(true, {}), {"A1", "A2", "A3", "B'1"}},
        {lockers::pickerFilter(true, QStringLiteral(" b' ")), {"B'1"}},
        {lockers::pickerFilter(false, QStringLiteral("A")), {"A1"}},
        {lockers::lockerFilter(lockers::kAll, {}), {"A1", "A2", "A3", "B'1"}},
        {lockers::lockerFilter(lockers::kRented, {}), {"A3"}},
        {lockers::lockerFilter(lockers::kFree, QStringLiteral("'")), {"B'1"}},
    };
    for (const Case& c : cases) {
        // Set on the open dataset, so each filter has to replace the one before it.
        ds.setFilter(c.filter);
        EXPECT_EQ(codes(), c.codes);
    }
    EXPECT_EQ(lockers::stateChoices(), (QStringList{"所有", "可用", "已租", "损坏", "占用"}));
    EXPECT_EQ(lockers::ledgerChoices(), (QStringList{"所有", "租用", "退柜", "注销"}));
}

// A month's returns: the last day counts whole, the day after does not.
TEST_F(Lockers, LedgerFilterTakesWholeDaysTheStateAndTheCode) {
    // The days lie on both sides of each end of May. K1 may hold one locker at a time, so each is
    // returned on the same day before the next is rented.
    for (const auto& [day, code] : {std::pair{QDate(2024, 4, 30), "A1"}, std::pair{QDate(2024, 5, 1), "A2"},
                                    std::pair{QDate(2024, 5, 31), "A3"}, std::pair{QDate(2024, 6, 1), "A1"}}) {
        setNow(QDateTime(day, QTime(8, 0)));
        ASSERT_EQ(rent(QStringLiteral("K1"), QString::fromLatin1(code)), lockers::RentProblem::None);
        setNow(QDateTime(day, QTime(20, 0)));
        // A day leaves two rows: the rental, cancelled by the return, and the return itself.
        lockers::returnLocker(dm(), *lockers::rentalOfMember(dm(), QStringLiteral("K1"), QString::fromLatin1(code)),
                              core::today());
    }
    db::Dataset& ds = dm().ADODS_ygcz;
    ds.open();
    auto listed = [&] {
        QStringList out;
        for (int i = 0; i < ds.recordCount(); ++i)
            out << ds.valueAt(i, QStringLiteral("衣柜编号")).toString() + ds.valueAt(i, QStringLiteral("出租状态")).toString();
        return out;
    };
    // Both edge days of May are in, 2024-04-30 and 2024-06-01 are out, and the state leaves just
    // the return rows.
    ds.setFilter(lockers::ledgerFilter({2024, 5, 1}, {2024, 5, 31}, lockers::kReturned, {}));
    EXPECT_EQ(listed(), (QStringList{"A2退柜", "A3退柜"}));
    // A1 was also rented on 2024-04-30, but the period starts later, so the two rows of 2024-06-01
    // remain. The lower-case code matches too.
    ds.setFilter(lockers::ledgerFilter({2024, 5, 1}, {2024, 6, 30}, lockers::kAll, QStringLiteral("a1")));
    EXPECT_EQ(listed(), (QStringList{"A1注销", "A1退柜"}));
    // One day short at either end leaves nothing, as the rows of May lie on its first and last
    // day.
    ds.setFilter(lockers::ledgerFilter({2024, 5, 2}, {2024, 5, 30}, lockers::kAll, {}));
    EXPECT_EQ(listed(), QStringList{});

    // The dates go in as text and appear unchanged, while the time of printing is padded to two
    // digits: 8:5:9 becomes 08:05:09.
    const reports::Labels l = lockers::ledgerReportLabels(QStringLiteral("2024-05-01"), QStringLiteral("2024-05-31"),
                                                          QDateTime(QDate(2024, 6, 2), QTime(8, 5, 9)));
    EXPECT_EQ(l.value(QStringLiteral("QRLabel2")), QStringLiteral("登记日期：2024-05-01至2024-05-31"));
    EXPECT_EQ(l.value(QStringLiteral("QRLabel3")), QStringLiteral("打印时间：2024-06-02 08:05:09"));
    EXPECT_EQ(lockers::stateReportLabels(QStringLiteral("已租"), QDateTime(QDate(2024, 6, 2), QTime(8, 5, 9)))
                  .value(QStringLiteral("QRLabel2")),
              QStringLiteral("衣柜状态：已租"));
}
