/*
 * Checks the rules for members' leaves against the database tables: which leaves are refused, and
 * how storing, ending or deleting one moves the card's expiry. The tests add a member through the
 * fixture and store leaves with save(); where the expiry matters they read it back from the
 * member's row, so the expected dates follow from end minus start. The id that save() returns is
 * what ending and deleting work on, so those steps have to come after it. The last test makes the
 * update of the member fail and compares both tables with their earlier contents.
 */
#include "core/errors.h"
#include "members/leave.h"
#include "tests/frontdesk/club.h"

namespace {

const QDate kToday(2024, 5, 10); // the fixture's day

class LeaveTest : public testsupport::RulesTest {
protected:
    // A member whose card expires on `expiry` (invalid: not opened, no expiry).
    members::LeaveMember member(const QString& card, const QDate& expiry) {
        // Both phone numbers are filled so that the joined form "139;66" can be checked on the
        // leave member and in the stored row.
        QVariantMap more{{QStringLiteral("移动电话"), QStringLiteral("139")}, {QStringLiteral("固定电话"), QStringLiteral("66")}};
        if (expiry.isValid())
            more.insert(QStringLiteral("到期日期"), expiry);
        else
            more.insert(QStringLiteral("开卡日期"), QVariant());
        club::addMember(conn(), card, QStringLiteral("李四"), QStringLiteral("月卡"), more);
        return *members::readLeaveMember(dm(), card);
    }
    // Only the first ten characters are parsed, because the column may carry a time after the
    // date; a null expiry gives an invalid QDate.
    QDate expiry(const QString& card) {
        return QDate::fromString(one(QStringLiteral("select substr([到期日期],1,10) from [会员信息] where [会员卡号]=:k"),
                                     {{QStringLiteral("k"), card}})
                                     .toString(),
                                 QStringLiteral("yyyy-MM-dd"));
    }
    // The spaces around the remark are deliberate: the stored row must hold it trimmed. The leave
    // is always booked as of kToday, whatever its own dates are.
    long long save(const members::LeaveMember& m, const QDate& from, const QDate& to) {
        return members::saveLeave(dm(), {m, from, to, QStringLiteral(" 出差 ")}, QStringLiteral("前台"), kToday).id;
    }
};

TEST_F(LeaveTest, SavingStoresTheRowAndMovesTheExpiryByEndMinusStart) {
    const auto m = member(QStringLiteral("A1"), QDate(2024, 6, 30));
    EXPECT_EQ(m.phone, QStringLiteral("139;66"));
    save(m, QDate(2024, 5, 12), QDate(2024, 6, 11)); // 30 days
    EXPECT_EQ(expiry(QStringLiteral("A1")), QDate(2024, 7, 30));
    // The last column, 1 here, records that this leave moved the expiry. Ending or deleting the
    // leave later depends on that having happened.
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号],[会员姓名],[联系电话],[请假日期],[开始日期],[结束日期],[操作员],"
                                  "[备注],[顺延到期] from [会员请假]")),
              QStringList{QStringLiteral("A1|李四|139;66|2024-05-10 00:00:00|2024-05-12 00:00:00|2024-06-11 00:00:00|"
                                         "前台|出差|1")});
    // The start day is not counted in addition: 1 March to 31 March is 30 days, not 31, the same
    // count that moves the expiry.
    EXPECT_EQ(members::leaveDaysText(QDate(2024, 3, 1), QDate(2024, 3, 31)), QStringLiteral("30天"));
    // A leave of 0 days is stored and moves nothing.
    const auto z = member(QStringLiteral("Z1"), QDate(2024, 6, 30));
    save(z, kToday, kToday);
    EXPECT_EQ(expiry(QStringLiteral("Z1")), QDate(2024, 6, 30));
    EXPECT_EQ(count(QStringLiteral("会员请假")), 2);
}

TEST_F(LeaveTest, OverlapRefusedADayEarlyAcceptedOnTheEndDay) {
    const auto m = member(QStringLiteral("A1"), QDate(2024, 6, 30));
    save(m, QDate(2024, 5, 1), QDate(2024, 5, 20));
    // The running leave ends on 20 May, so a start on the 19th still falls inside it, while a
    // start on the 20th is accepted below. checkLeave() only reports the refusal; save() with the
    // same dates throws and stores no row.
    const members::LeaveCheck early = members::checkLeave(dm(), {m, QDate(2024, 5, 19), QDate(2024, 5, 25), {}});
    EXPECT_EQ(early.refusal, members::LeaveRefusal::Overlap);
    EXPECT_EQ(early.text(), QStringLiteral("该会员的假期还没完，在假期内不能重复请假。\n该会员的请假到期时间为：2024-05-20！"));
    EXPECT_THROW(save(m, QDate(2024, 5, 19), QDate(2024, 5, 25)), core::Error);
    EXPECT_EQ(count(QStringLiteral("会员请假")), 1);
    EXPECT_NO_THROW(save(m, QDate(2024, 5, 20), QDate(2024, 5, 25)));
    // The start on 26 May lies after the last stored end, the 25th, so the order of the dates is
    // the only thing left to refuse.
    EXPECT_EQ(members::checkLeave(dm(), {m, QDate(2024, 5, 26), QDate(2024, 5, 25), {}}).refusal,
              members::LeaveRefusal::EndBeforeStart);
    EXPECT_EQ(members::checkLeave(dm(), {members::LeaveMember{}, kToday, kToday, {}}).text(),
              QStringLiteral("请选择会员！"));
}

TEST_F(LeaveTest, EarlyEndAndDeleteMoveTheExpiryBack) {
    const auto m = member(QStringLiteral("A1"), QDate(2024, 6, 30));
    const long long running = save(m, QDate(2024, 5, 1), QDate(2024, 5, 21)); // +20
    EXPECT_EQ(expiry(QStringLiteral("A1")), QDate(2024, 7, 20));
    // Ended today: 11 days not taken come off; the member is back today.
    members::endLeaveEarly(dm(), running, kToday, kToday);
    EXPECT_EQ(expiry(QStringLiteral("A1")), QDate(2024, 7, 9));
    // Ending the leave moved its stored end to today, so a second early end finds it already over.
    EXPECT_EQ(members::earlyEndRefusal(*members::readLeave(dm(), running), kToday),
              QStringLiteral("假期结束时间已到，不能销假！"));

    const auto b = member(QStringLiteral("B1"), QDate(2024, 6, 30));
    const long long b1 = save(b, QDate(2024, 5, 1), QDate(2024, 5, 11)); // +10
    // An end later than planned extends the expiry by the extra days.
    members::endLeaveEarly(dm(), b1, QDate(2024, 5, 15), kToday);
    EXPECT_EQ(expiry(QStringLiteral("B1")), QDate(2024, 7, 14));
    EXPECT_EQ(members::earlyEndDateRefusal(*members::readLeave(dm(), b1), QDate(2024, 4, 30)),
              QStringLiteral("销假时间不能小于开始时间！"));

    // Deleting a leave not yet started gives its days back; one starting today is refused.
    const long long later = save(b, QDate(2024, 6, 1), QDate(2024, 6, 8)); // +7
    EXPECT_EQ(expiry(QStringLiteral("B1")), QDate(2024, 7, 21));
    members::deleteLeave(dm(), later, kToday);
    EXPECT_EQ(expiry(QStringLiteral("B1")), QDate(2024, 7, 14));
    // Starts on 15 May, the very day the extended leave ends, which the overlap rule allows. The
    // clock is then moved to that day, so the leave counts as started.
    const long long today = save(b, kToday.addDays(5), kToday.addDays(6));
    setNow(QDateTime(kToday.addDays(5), QTime(9, 0)));
    EXPECT_EQ(members::deleteRefusal(*members::readLeave(dm(), today), kToday.addDays(5)),
              QStringLiteral("假期已经开始执行不能删除，请使用销假功能！"));
    EXPECT_THROW(members::deleteLeave(dm(), today, kToday.addDays(5)), core::Error);
    EXPECT_TRUE(members::readLeave(dm(), today));
}

// A leave taken before the card was opened never moved the expiry: once the card is
// opened (and has an expiry), ending or deleting that leave must not take days back.
TEST_F(LeaveTest, ALeaveThatMovedNothingGivesNothingBack) {
    const auto m = member(QStringLiteral("N1"), QDate());
    const long long a = save(m, QDate(2024, 5, 1), QDate(2024, 5, 21));
    const long long b = save(m, QDate(2024, 6, 1), QDate(2024, 6, 11));
    EXPECT_EQ(one(QStringLiteral("select [到期日期] from [会员信息] where [会员卡号]='N1'")), QVariant());
    // First check-in: the card opens and expires a month later.
    dm().run(QStringLiteral("update [会员信息] set [开卡日期]=:k,[到期日期]=:d where [会员卡号]='N1'"),
             {{QStringLiteral("k"), kToday}, {QStringLiteral("d"), QDate(2024, 6, 10)}});
    // No value comes back because no expiry was moved. Had the 11 days not taken been deducted, 10
    // June would have become 30 May.
    EXPECT_EQ(members::endLeaveEarly(dm(), a, kToday, kToday), std::nullopt);
    EXPECT_EQ(members::deleteLeave(dm(), b, kToday), std::nullopt);
    EXPECT_EQ(expiry(QStringLiteral("N1")), QDate(2024, 6, 10));
    // Only the first leave is left, with its end brought forward to today: the leave itself still
    // changes when the expiry does not.
    EXPECT_EQ(rows(QStringLiteral("select substr([结束日期],1,10) from [会员请假]")), QStringList{QStringLiteral("2024-05-10")});
}

TEST_F(LeaveTest, AFailedSaveLeavesNeitherTheRowNorTheExpiry) {
    const auto m = member(QStringLiteral("A1"), QDate(2024, 6, 30));
    const long long id = save(m, QDate(2024, 6, 1), QDate(2024, 6, 11));
    const QStringList before = rows(QStringLiteral("select * from [会员请假]")) +
                               rows(QStringLiteral("select [到期日期] from [会员信息]"));
    // The trigger aborts the update of the member's row, so a change to the leave's own row has to
    // be undone together with it.
    conn().exec(QStringLiteral("create trigger [故障] before update on [会员信息] begin select raise(abort, '磁盘已满'); end"));
    // Starting on the stored leave's end day passes the overlap rule, so the error comes from the
    // trigger and not from a refusal.
    EXPECT_THROW(save(m, QDate(2024, 6, 11), QDate(2024, 6, 20)), core::Error);
    EXPECT_THROW(members::endLeaveEarly(dm(), id, QDate(2024, 6, 5), kToday), core::Error);
    EXPECT_THROW(members::deleteLeave(dm(), id, kToday), core::Error);
    EXPECT_EQ(rows(QStringLiteral("select * from [会员请假]")) + rows(QStringLiteral("select [到期日期] from [会员信息]")),
              before);
}

} // namespace
