/*
 * Checks the payment rules without a window, first as a pure calculation and then against the
 * database. The table test hands a member, a card type and a fixed day to proposeCard and compares
 * the proposed expiry, visits and fee. The save tests add a member row, read it back with
 * readMember, fill a CardPayment or Recharge and save it, then compare the member row and the
 * journal 会员充值. A save has to change both tables or neither, which the failure test provokes with
 * a trigger. The receipt test feeds what the saves return into the label builders.
 */
#include "core/errors.h"
#include "frontdesk/cardlookup.h"
#include "members/payment.h"
#include "settings/cardtypes.h"
#include "tests/members/payment_fixture.h"

using paymenttest::yuan;

namespace {

// Sets just the four fields the proposal cases vary; whatever else a CardType holds keeps its
// default. Zero days or zero visits means unlimited, as the expected texts 不限天数 and 不限次数 show.
settings::CardType type(const char* name, int visits, int days, double price) {
    settings::CardType t;
    t.name = QString::fromUtf8(name);
    t.visits = visits;
    t.days = days;
    t.price = yuan(price);
    return t;
}

// The price given here is the one a level change is measured against: a new type at 270 for a
// member at 100 gives a fee of 170. Passing {} for a date makes it invalid, which stands for a
// card never opened or one without expiry.
members::PaymentMember member(const char* type, const QDate& opened, const QDate& expiry, double price) {
    members::PaymentMember m;
    m.cardNo = QStringLiteral("A001");
    m.name = QStringLiteral("张三");
    m.type = QString::fromUtf8(type);
    m.openingDate = opened;
    m.expiry = expiry;
    m.currentPrice = yuan(price);
    return m;
}

} // namespace

// Three fees are possible. A renewal costs the type's full price; a level change costs the new
// price less the member's current price, and so does a card never opened, ticked or not; a
// member's own type at the opening of the window costs nothing in those same two situations.
TEST(PaymentProposal, ExpiryTextsAndFeesForEachKindOfCard) {
    const settings::CardType month = type("月卡", 0, 30, 100), quarter = type("季卡", 0, 90, 270),
                             counted = type("次卡", 20, 0, 150), year = type("年卡", 0, 365, 1000);
    const QDate farAway(2031, 7, 1); // "today": nothing may depend on it but the card without expiry
    // The text shown and the date stored are checked apart because they can differ: a card never
    // opened shows 开卡30天后 while no date is written.
    struct Case {
        const char* what;
        members::PaymentMember m;
        settings::CardType t;
        bool changeLevel;
        QString expiry, visits;
        double fee;
        QDate written; // invalid: the expiry is left as it is
        // Most rows leave this at Change, where the plain difference applies. For a member priced
        // at 80 whose type now costs 100, Change with the tick gives 20 and Opening gives 0, yet a
        // renewal costs 100 at either moment.
        members::ProposalMoment moment = members::ProposalMoment::Change;
    } cases[] = {
        {"renewal extends the old expiry, not today", member("月卡", {2024, 1, 1}, {2024, 5, 10}, 100), month, false,
         "2024-06-09", "不限次数", 100, {2024, 6, 9}},
        {"renewal across a month end", member("月卡", {2023, 12, 1}, {2024, 1, 31}, 100), month, false, "2024-03-01",
         "不限次数", 100, {2024, 3, 1}},
        {"level up from the opening date, paying the difference", member("月卡", {2024, 1, 31}, {2024, 3, 1}, 100),
         quarter, true, "2024-04-30", "不限次数", 170, {2024, 4, 30}},
        {"level down: the difference is negative", member("年卡", {2024, 1, 31}, {2025, 1, 30}, 1000), month, true,
         "2024-03-01", "不限次数", -900, {2024, 3, 1}},
        {"same level with the tick costs nothing", member("月卡", {2024, 1, 31}, {2024, 3, 1}, 100), month, true,
         "2024-03-01", "不限次数", 0, {2024, 3, 1}},
        {"unlimited days leave the expiry", member("月卡", {2024, 1, 1}, {2024, 5, 10}, 100), counted, false,
         "不限天数", "20次", 150, {}},
        {"unlimited days with the tick too", member("月卡", {2024, 1, 1}, {2024, 5, 10}, 100), counted, true,
         "不限天数", "20次", 50, {}},
        {"never opened, same type", member("月卡", {}, {}, 100), month, false, "开卡30天后", "不限次数", 0, {}},
        {"never opened, another type: the difference", member("月卡", {}, {}, 100), year, false, "开卡365天后",
         "不限次数", 900, {}},
        {"never opened, unlimited days", member("月卡", {}, {}, 100), counted, false, "不限天数", "20次", 50, {}},
        {"opened without expiry, renewed with a timed type: from today", member("次卡", {2024, 1, 1}, {}, 150),
         month, false, "2031-07-31", "不限次数", 100, {2031, 7, 31}},
        {"a member recorded at an old price renews at the new one", member("月卡", {2024, 1, 1}, {2024, 5, 10}, 80),
         month, false, "2024-06-09", "不限次数", 100, {2024, 6, 9}},
        // The member list prices the member at the recorded 售价 (80), the type now costs 100.
        {"opening on its own type at an old price: nothing more", member("月卡", {}, {}, 80), month, false,
         "开卡30天后", "不限次数", 0, {}, members::ProposalMoment::Opening},
        {"opening with the tick on its own type: nothing more", member("月卡", {2024, 1, 31}, {2024, 3, 1}, 80), month,
         true, "2024-03-01", "不限次数", 0, {2024, 3, 1}, members::ProposalMoment::Opening},
        {"the tick clicked afterwards: the price rise", member("月卡", {2024, 1, 31}, {2024, 3, 1}, 80), month, true,
         "2024-03-01", "不限次数", 20, {2024, 3, 1}},
        {"opening on a renewal: the full price", member("月卡", {2024, 1, 1}, {2024, 5, 10}, 80), month, false,
         "2024-06-09", "不限次数", 100, {2024, 6, 9}, members::ProposalMoment::Opening},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The day passed in lies years after the dates in the table, so a rule that wrongly
        // counted from today would miss the expected expiry. The one row that does count from it
        // expects 2031-07-01 plus 30 days, 2031-07-31.
        const members::CardProposal p = members::proposeCard(c.m, c.t, c.changeLevel, farAway, c.moment);
        EXPECT_EQ(p.expiryText, c.expiry);
        EXPECT_EQ(p.visitsText, c.visits);
        EXPECT_EQ(p.fee, yuan(c.fee));
        // A proposal without a new expiry is turned into an invalid QDate, so it compares equal to
        // the {} in the table.
        EXPECT_EQ(p.newExpiry.value_or(QDate()), c.written);
    }
}

// GoogleTest builds a new fixture object for each test, so the four card types are inserted by the
// ClubOn constructor before a test body runs.
class PaymentSave : public paymenttest::RulesClub {};

// The fee is handed over by the caller and journalled as given, while days, count and price on the
// member row come from the chosen type. With the tick the expiry runs from the opening date:
// 2024-01-31 plus 90 days is 2024-04-30.
TEST_F(PaymentSave, CardPaymentJournalsAndReplacesTheLevel) {
    // Columns: type | days | count | price | opening | expiry | balance
    struct Case {
        const char* what;
        QDate opened, expiry;
        const char* type;
        bool changeLevel;
        double fee;
        QString after;
    } cases[] = {
        {"renewal", {2024, 1, 1}, {2024, 5, 10}, "月卡", false, 100,
         "月卡|30|0|100|2024-01-01 00:00:00|2024-06-09 00:00:00|30"},
        {"level change from the opening date", {2024, 1, 31}, {2024, 3, 1}, "季卡", true, 170,
         "季卡|90|0|270|2024-01-31 00:00:00|2024-04-30 00:00:00|30"},
        {"counted type: count replaced, expiry kept", {2024, 1, 1}, {2024, 5, 10}, "次卡", false, 150,
         "次卡|0|20|150|2024-01-01 00:00:00|2024-05-10 00:00:00|30"},
        {"never opened: dates stay null", {}, {}, "季卡", false, 170, "季卡|90|0|270|<null>|<null>|30"},
    };
    // The cases share one database, so the counter gives them the cards C1 to C4 and the journal
    // query finds a single row for each.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString card = QStringLiteral("C%1").arg(++n);
        // The seven visits left must not survive: the count becomes 0 for a timed type and 20 for
        // 次卡. The balance of 30 must, since a card payment is not a recharge.
        addMember(card, QStringLiteral("李四"), QStringLiteral("月卡"), c.opened, c.expiry, 30, 7, 100);
        members::CardPayment p;
        p.member = *members::readMember(dm(), card);
        p.typeName = QString::fromUtf8(c.type);
        p.changeLevel = c.changeLevel;
        p.fee = yuan(c.fee);
        // The blanks around the remark are there to be trimmed; the journal is expected to hold
        // 年中活动 alone.
        p.remark = QStringLiteral("  年中活动 ");
        const members::CardPaymentDone done =
            members::saveCardPayment(dm(), p, QStringLiteral("小王"), QDateTime({2024, 5, 10}, {18, 30, 5}));
        EXPECT_EQ(memberRow(card), c.after);
        EXPECT_EQ(rows(QStringLiteral("select [充值日期],[会员卡号],[会员姓名],[充值金额],[优惠金额],[充值说明],[操作员],[备注] from [会员充值] where [会员卡号]=:hykh"), {{"hykh", card}}),
                  QStringList{QStringLiteral("2024-05-10 18:30:05|%1|李四|%2|0|交费等级：%3|小王|年中活动")
                                  .arg(card)
                                  .arg(c.fee)
                                  .arg(QString::fromUtf8(c.type))});
        EXPECT_EQ(done.typeName, QString::fromUtf8(c.type));
    }
}

// Balance 30 plus amount 100 plus bonus 20 gives 150, both returned and stored. The journal keeps
// amount and bonus in separate columns, and type, count, price and dates stay as they were.
TEST_F(PaymentSave, RechargeAddsAmountAndBonusToTheBalance) {
    addMember(QStringLiteral("A1"), QStringLiteral("王五"), QStringLiteral("次卡"), {2024, 1, 1}, {}, 30, 5, 150);
    members::Recharge r;
    r.member = *members::readMember(dm(), QStringLiteral("A1"));
    r.amount = yuan(100);
    r.bonus = yuan(20);
    EXPECT_EQ(members::saveRecharge(dm(), r, QStringLiteral("超级用户"), testsupport::defaultNow()), yuan(150));
    EXPECT_EQ(memberRow(QStringLiteral("A1")), QStringLiteral("次卡|0|5|150|2024-01-01 00:00:00|<null>|150"));
    EXPECT_EQ(rows(QStringLiteral("select [充值金额],[优惠金额],[充值说明],[备注] from [会员充值]")),
              QStringList{QStringLiteral("100|20|会员交费|")});
}

TEST_F(PaymentSave, AFailureHalfWayWritesNothing) {
    addMember(QStringLiteral("A1"), QStringLiteral("王五"), QStringLiteral("月卡"), {2024, 1, 1}, {2024, 5, 10}, 30, 0,
              100);
    const QString before = memberRow(QStringLiteral("A1"));
    members::CardPayment card;
    // Read before the trigger is set, and shared by both payments, so the two failing saves start
    // from the same member.
    card.member = *members::readMember(dm(), QStringLiteral("A1"));
    card.typeName = QStringLiteral("季卡");
    card.fee = yuan(270);
    members::Recharge recharge;
    recharge.member = card.member;
    recharge.amount = yuan(100);

    // The journal row is written first; the member's update then fails.
    failMemberUpdates();
    try {
        members::saveCardPayment(dm(), card, QStringLiteral("超级用户"), testsupport::defaultNow());
        // Without this line a save that throws nothing would skip the catch block and the test
        // would pass unnoticed.
        ADD_FAILURE() << "the card payment went through";
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("磁盘已满")));
    }
    EXPECT_THROW(members::saveRecharge(dm(), recharge, QStringLiteral("超级用户"), testsupport::defaultNow()),
                 core::Error);
    // The trigger blocks updates but not inserts, so a journal row could remain here unless the
    // whole save is rolled back.
    EXPECT_EQ(count(QStringLiteral("会员充值")), 0);
    EXPECT_EQ(memberRow(QStringLiteral("A1")), before);
    // A transaction left open by the failed saves would also swallow the work that follows on this
    // connection.
    EXPECT_EQ(conn().transactionDepth(), 0);
    // With the trigger gone, the refusals below can come only from the unknown type and the
    // unknown card.
    conn().exec(QStringLiteral("drop trigger [停电]"));

    // A type deleted meanwhile, or a member gone, is refused the same way.
    card.typeName = QStringLiteral("周卡");
    EXPECT_THROW(members::saveCardPayment(dm(), card, QStringLiteral("超级用户"), testsupport::defaultNow()), core::Error);
    recharge.member.cardNo = QStringLiteral("没有这张卡");
    try {
        members::saveRecharge(dm(), recharge, QStringLiteral("超级用户"), testsupport::defaultNow());
        ADD_FAILURE() << "a recharge for a card nobody has went through";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("会员卡号不存在！"));
    }
    EXPECT_EQ(count(QStringLiteral("会员充值")), 0);
}

TEST_F(PaymentSave, ReceiptLinesOfBothTabs) {
    addMember(QStringLiteral("A1"), QStringLiteral("王五"), QStringLiteral("月卡"), {2024, 1, 1}, {2024, 5, 10}, 30, 0,
              100);
    const members::ClubInfo club = members::readClubInfo(dm());
    // The 59 seconds show that the receipt cuts the time to the minute: 09:05, not 09:06.
    const QDateTime now({2024, 5, 10}, {9, 5, 59});

    members::CardPayment card;
    card.member = *members::readMember(dm(), QStringLiteral("A1"));
    card.typeName = QStringLiteral("次卡");
    // Differs from the type's price of 150 on purpose: the receipt has to print the fee paid, and
    // without a padded zero, as 99.5.
    card.fee = yuan(99.5);
    const members::CardPaymentDone done = members::saveCardPayment(dm(), card, QStringLiteral("小王"), now);
    const reports::Labels cardLines = members::cardReceiptLabels(club, card, done, QStringLiteral("小王"), now);

    members::Recharge recharge;
    // The first save changed the type, so the member is read again; the old copy would still say
    // 月卡.
    recharge.member = *members::readMember(dm(), QStringLiteral("A1")); // now a 次卡 member
    recharge.amount = yuan(100);
    recharge.bonus = yuan(20.05);
    const core::Money balance = members::saveRecharge(dm(), recharge, QStringLiteral("小王"), now);
    const reports::Labels rechargeLines =
        members::rechargeReceiptLabels(club, recharge, balance, QStringLiteral("小王"), now);

    const QString common[][2] = {{"QRLabel1", "健身俱乐部"},        {"QRLabel2", "会员卡号：A1"},
                                 {"QRLabel3", "会员姓名：王五"},    {"QRLabel9", "收 款 人：小王"},
                                 {"QRLabel10", "地址：滨江路8号"},  {"QRLabel11", "电话：0571-8888"}};
    const QString cardOnly[][2] = {{"QRLabel4", "会员类型：次卡"},      {"QRLabel5", "交费金额：99.5"},
                                   {"QRLabel6", "到期日期：不限天数"},  {"QRLabel7", "累计次数：20次"},
                                   {"QRLabel8", "交费时间：24-05-10 09:05"}};
    const QString rechargeOnly[][2] = {{"QRLabel4", "会员类型：次卡"},     {"QRLabel5", "充值金额：100"},
                                       {"QRLabel6", "优惠金额：20.05"},    {"QRLabel7", "卡内余额：150.05"},
                                       {"QRLabel8", "充值时间：24-05-10 09:05"}};
    for (const auto& l : common) {
        EXPECT_EQ(cardLines.value(l[0]), l[1]);
        EXPECT_EQ(rechargeLines.value(l[0]), l[1]);
    }
    for (const auto& l : cardOnly) EXPECT_EQ(cardLines.value(l[0]), l[1]);
    for (const auto& l : rechargeOnly) EXPECT_EQ(rechargeLines.value(l[0]), l[1]);
    // Six common lines and five of its own make 11, so an additional label on either receipt fails
    // here.
    EXPECT_EQ(cardLines.size(), 11);
    EXPECT_EQ(rechargeLines.size(), 11);
}

TEST_F(PaymentSave, TheFrontDeskMemberIsPricedAtItsTypeToday) {
    // The recorded price of 250 differs from the type's 270, which tells the two sources apart
    // below.
    addMember(QStringLiteral("A1"), QStringLiteral("王五"), QStringLiteral("季卡"), QDate(2024, 1, 31), QDate(), 30.5, 12, 250);
    const std::optional<members::Member> d = members::lookupMember(dm(), QStringLiteral("A1"), QDate(2024, 5, 10));
    ASSERT_TRUE(d);
    const members::PaymentMember m = members::paymentMember(*d);
    EXPECT_EQ(m.cardNo, QStringLiteral("A1"));
    EXPECT_EQ(m.type, d->type);
    EXPECT_EQ(m.balance, yuan(30.5));
    EXPECT_EQ(m.remaining, 12);
    EXPECT_EQ(m.openingDate, QDate(2024, 1, 31));
    EXPECT_FALSE(m.expiry.isValid());
    EXPECT_EQ(m.currentPrice, yuan(270)); // the type's price today, not what the member paid

    members::Member gone = *d;
    gone.cardType.reset();
    // A member whose type no longer exists is priced at zero, so a level change would then cost
    // the new type's full price.
    EXPECT_EQ(members::paymentMember(gone).currentPrice, core::Money());
}
