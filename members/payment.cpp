/*
 * Works out what a card purchase or a top-up costs and changes, then saves it. A PaymentMember
 * from one of three loaders feeds the proposal and the two saves. Each save opens a transaction,
 * journals the payment, updates the member's row, builds the receipt and stores it in the action
 * log before committing, so an exception on the way leaves none of it behind. A reprint later
 * reads that stored receipt back instead of building it from today's data.
 */
#include "members/payment.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "members/member.h"
#include "members/paymentjournal.h"
#include "ops/actionlog.h"
#include "settings/cardtypes.h"

namespace members {
namespace {

// readMember fetches these columns by position, so their order here must match its value(0) to
// value(7).
const QString kReadMember = QStringLiteral(
    "select [会员卡号],[会员姓名],[会员类型],[卡内余额],[有效次数],[开卡日期],[到期日期],[售价] from [会员信息] "
    "where [会员卡号]=:hykh");
const QString kTypePrice = QStringLiteral("select [售价] from [会员卡类型] where [类型名称]=:lxmc");
// Replaces the count and days outright; the expiry has its own statement because some payments
// must leave it untouched.
const QString kSetLevel = QStringLiteral(
    "update [会员信息] set [会员类型]=:hylx,[有效天数]=:yxts,[有效次数]=:yxcs,[售价]=:sj where [会员卡号]=:hykh");
const QString kSetExpiry = QStringLiteral("update [会员信息] set [到期日期]=:dqrq where [会员卡号]=:hykh");
// A top-up adds to the balance as it stands, so that a sale another desk checked out
// meanwhile is never written over; the receipt then shows what the row holds.
const QString kAddBalance = QStringLiteral(
    "update [会员信息] set [卡内余额]=round(coalesce([卡内余额],0)+:je,2) where [会员卡号]=:hykh");
const QString kBalance = QStringLiteral("select [卡内余额] from [会员信息] where [会员卡号]=:hykh");
const QString kClub = QStringLiteral("select [用户名称],[联系地址],[联系电话] from [用户信息]");

const QString kCardPrefix = QStringLiteral("交费等级：");
const QString kRechargeText = QStringLiteral("会员交费");

QVariant money(core::Money m) { return QVariant::fromValue(m); }

void journal(db::DataModule& dm, const PaymentMember& m, core::Money amount, core::Money bonus,
             const QString& what, const QString& operatorName, const QString& remark, const QDateTime& now) {
    journalPayment(dm, {now, m.cardNo, m.name, amount, bonus, what, operatorName, remark});
}

// A payment for a card nobody has would journal money against nothing: refuse it.
void requireChanged(int rows) {
    // An update that matches no row is not an error to the engine, so the row count is the only
    // sign of an unknown card. Throwing here, before the commit, also undoes the journal row
    // already inserted.
    if (rows == 0) throw core::Error(QStringLiteral("会员卡号不存在！"));
}

} // namespace

std::optional<PaymentMember> readMember(db::DataModule& dm, const QString& cardNo) {
    db::Statement st(dm.mainADOC, kReadMember);
    st.bind(QStringLiteral("hykh"), cardNo);
    if (!st.next()) return std::nullopt;
    PaymentMember m;
    m.cardNo = st.value(0).toString();
    m.name = st.value(1).toString();
    m.type = st.value(2).toString();
    m.balance = core::Money::fromYuan(st.value(3).toDouble());
    m.remaining = st.value(4).toInt();
    m.openingDate = core::parseDate(st.value(5).toString());
    m.expiry = core::parseDate(st.value(6).toString());
    m.currentPrice = core::Money::fromYuan(st.value(7).toDouble());
    return m;
}

PaymentMember memberFromRow(const db::Dataset& row) {
    PaymentMember m;
    m.cardNo = row.text(QStringLiteral("会员卡号"));
    m.name = row.text(QStringLiteral("会员姓名"));
    m.type = row.text(QStringLiteral("会员类型"));
    m.balance = row.money(QStringLiteral("卡内余额"));
    m.remaining = static_cast<int>(row.integer(QStringLiteral("有效次数")));
    m.openingDate = core::parseDate(row.text(QStringLiteral("开卡日期")));
    m.expiry = core::parseDate(row.text(QStringLiteral("到期日期")));
    m.currentPrice = row.money(QStringLiteral("售价"));
    return m;
}

PaymentMember paymentMember(const members::Member& d) {
    PaymentMember m;
    m.cardNo = d.card;
    m.name = d.name;
    m.type = d.type;
    m.balance = d.balance;
    m.remaining = static_cast<int>(d.remaining);
    m.openingDate = d.opened;
    m.expiry = d.expires;
    m.currentPrice = d.cardType ? d.cardType->price : core::Money();
    return m;
}

core::Money currentTypePrice(db::DataModule& dm, const QString& typeName) {
    return core::Money::fromYuan(db::scalar(dm.mainADOC, kTypePrice, {{QStringLiteral("lxmc"), typeName}}).toDouble());
}

QString visitsText(int visits) {
    return visits == 0 ? QStringLiteral("不限次数") : QString::number(visits) + QStringLiteral("次");
}

// Fee and expiry are settled separately. Say the chosen type costs 1200 for 30 days and the
// member's current price is 800. An opened card changing level pays 400 and, with an opening date
// of 1 March, gets 31 March; renewed with an expiry of 31 March, it pays 1200 and gets 30 April.
CardProposal proposeCard(const PaymentMember& m, const settings::CardType& type, bool changeLevel,
                         const QDate& today, ProposalMoment moment) {
    CardProposal p;
    p.visitsText = visitsText(type.visits);
    // An unopened card has no period to renew, so it pays the difference even when the level tick
    // is off.
    const bool payDifference = !m.opened() || changeLevel;
    if (!payDifference)
        p.fee = type.price;
    else if (moment == ProposalMoment::Change || type.name != m.type)
        p.fee = type.price - m.currentPrice;
    // else: opening on the member's own level, which costs nothing more

    if (type.days == 0) {
        // newExpiry stays unset here and for an unopened card, which tells saveCardPayment to
        // leave the stored date as it is.
        p.expiryText = QStringLiteral("不限天数");
    } else if (!m.opened()) {
        p.expiryText = QStringLiteral("开卡") + QString::number(type.days) + QStringLiteral("天后");
    } else {
        const QDate base = changeLevel ? m.openingDate : (m.expiry.isValid() ? m.expiry : today);
        p.newExpiry = base.addDays(type.days);
        p.expiryText = core::dateText(*p.newExpiry);
    }
    return p;
}

// The proposal is worked out again from the member as the window held it, and supplies the expiry
// and the receipt's texts; the money journalled, logged and printed is `p.fee` as typed, not the
// proposal's fee.
CardPaymentDone saveCardPayment(db::DataModule& dm, const CardPayment& p, const QString& operatorName,
                                const QDateTime& now) {
    db::Transaction tx(dm.mainADOC);
    journal(dm, p.member, p.fee, core::Money(), kCardPrefix + p.typeName, operatorName, p.remark, now);
    const std::optional<settings::CardType> type = settings::findCardType(dm, p.typeName);
    if (!type) throw core::Error(QStringLiteral("会员类型不存在！"));
    // Read before the update, as the log below compares the old type, expiry and count with the
    // new ones.
    const std::optional<PaymentMember> before = readMember(dm, p.member.cardNo);
    CardPaymentDone done;
    done.typeName = type->name;
    done.visits = type->visits;
    done.proposal = proposeCard(p.member, *type, p.changeLevel, now.date());
    requireChanged(dm.run(kSetLevel, {{QStringLiteral("hylx"), type->name},
                                      {QStringLiteral("yxts"), type->days},
                                      {QStringLiteral("yxcs"), type->visits},
                                      {QStringLiteral("sj"), money(type->price)},
                                      {QStringLiteral("hykh"), p.member.cardNo}}));
    if (done.proposal.newExpiry)
        dm.run(kSetExpiry, {{QStringLiteral("dqrq"), *done.proposal.newExpiry}, {QStringLiteral("hykh"), p.member.cardNo}});
    done.receipt = cardReceiptLabels(readClubInfo(dm), p, done, operatorName, now);
    QStringList summary{kCardPrefix + type->name};
    if (before && before->type != type->name) summary << ops::changed(QStringLiteral("会员类型"), before->type, type->name);
    if (before && done.proposal.newExpiry && before->expiry != *done.proposal.newExpiry)
        summary << ops::changed(QStringLiteral("到期日期"), core::dateText(before->expiry),
                                core::dateText(*done.proposal.newExpiry));
    if (before && before->remaining != type->visits)
        summary << ops::changed(QStringLiteral("剩余次数"), QString::number(before->remaining),
                                QString::number(type->visits));
    // reprintPaymentReceipt looks the receipt up under this action name, so the two texts must
    // stay the same.
    ops::logAction(dm, {QStringLiteral("增加交费"), p.member.cardNo, summary.join(QStringLiteral("；")), p.fee,
                        receiptLogText(done.receipt), operatorName, now});
    tx.commit();
    return done;
}

// Example: the window opened on a balance of 100 and another desk then sold for 30. Adding 200
// with a bonus of 20 gives 70 + 220 = 290 in the row, where balanceAfter foresaw 320; the receipt
// prints 290 and the log shows 70 to 290.
core::Money saveRecharge(db::DataModule& dm, const Recharge& r, const QString& operatorName, const QDateTime& now,
                         reports::Labels* receipt) {
    const core::Money added = r.amount + r.bonus;
    db::Transaction tx(dm.mainADOC);
    journal(dm, r.member, r.amount, r.bonus, kRechargeText, operatorName, r.remark, now);
    requireChanged(dm.run(kAddBalance, {{QStringLiteral("je"), money(added)}, {QStringLiteral("hykh"), r.member.cardNo}}));
    // Read after the update and inside the same transaction, so subtracting `added` gives back the
    // balance the row held before.
    const core::Money balance = core::Money::fromYuan(
        db::scalar(dm.mainADOC, kBalance, {{QStringLiteral("hykh"), r.member.cardNo}}).toDouble());
    const reports::Labels lines = rechargeReceiptLabels(readClubInfo(dm), r, balance, operatorName, now);
    ops::logAction(dm, {QStringLiteral("储值卡充值"), r.member.cardNo,
                        QStringLiteral("充值 %1，优惠 %2；").arg(r.amount.text(), r.bonus.text()) +
                            ops::changed(QStringLiteral("卡内余额"), (balance - added).text(), balance.text()),
                        r.amount + r.bonus, receiptLogText(lines), operatorName, now});
    tx.commit();
    // Filled only after the commit, so the caller never receives lines of a top-up that failed.
    if (receipt) *receipt = lines;
    return balance;
}

std::optional<reports::Labels> reprintPaymentReceipt(db::DataModule& dm, const QString& card, const QDateTime& when,
                                                     const QString& operatorName, const QDateTime& now) {
    const QString kept =
        ops::storedReceipt(dm, {QStringLiteral("增加交费"), QStringLiteral("储值卡充值")}, card, when);
    if (kept.isEmpty()) return std::nullopt;
    reports::Labels labels = receiptFromLog(kept);
    // The mark goes on this copy alone. The log row written next keeps no receipt, so another
    // reprint starts from the original lines and carries the mark once.
    labels.insert(QStringLiteral("QRLabel1"), labels.value(QStringLiteral("QRLabel1")) + ops::kReprintMark);
    // The reprint's one write, its log row: a single statement, written whole or not at all.
    ops::logAction(dm, {QStringLiteral("补打小票"), card, QStringLiteral("补打交费单据 ") + core::dateTimeText(when), {},
                        {}, operatorName, now});
    return labels;
}

// Writes one "name=value" line per label. Sorting makes the text independent of the container's
// own order; the names compare as text, so QRLabel10 comes before QRLabel2. A line break inside a
// value becomes a space, since it would otherwise split the label when read back.
QString receiptLogText(const reports::Labels& labels) {
    QStringList names = labels.keys();
    std::sort(names.begin(), names.end());
    QStringList lines;
    for (const QString& n : names) lines << n + QLatin1Char('=') + QString(labels.value(n)).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return ops::receiptText(lines);
}

reports::Labels receiptFromLog(const QString& text) {
    reports::Labels labels;
    for (const QString& line : ops::receiptLines(text)) {
        const int eq = static_cast<int>(line.indexOf(QLatin1Char('=')));
        // Only the first "=" separates, so a value such as "地址：A=B" comes back whole; a line with
        // no "=" or with nothing before it is skipped.
        if (eq > 0) labels.insert(line.left(eq), line.mid(eq + 1));
    }
    return labels;
}

ClubInfo readClubInfo(db::DataModule& dm) {
    db::Statement st(dm.mainADOC, kClub);
    ClubInfo c;
    if (st.next()) {
        c.name = st.value(0).toString();
        c.address = st.value(1).toString();
        c.phone = st.value(2).toString();
    }
    return c;
}

namespace {

// The lines every receipt shares: club, card, name, cashier, address, telephone.
reports::Labels commonLines(const ClubInfo& club, const PaymentMember& m, const QString& operatorName) {
    // Fixes labels 1 to 3 and 9 to 11; the two receipt builders fill 4 to 8, whose meaning differs
    // between them.
    return {{QStringLiteral("QRLabel1"), club.name},
            {QStringLiteral("QRLabel2"), QStringLiteral("会员卡号：") + m.cardNo},
            {QStringLiteral("QRLabel3"), QStringLiteral("会员姓名：") + m.name},
            {QStringLiteral("QRLabel9"), QStringLiteral("收 款 人：") + operatorName},
            {QStringLiteral("QRLabel10"), QStringLiteral("地址：") + club.address},
            {QStringLiteral("QRLabel11"), QStringLiteral("电话：") + club.phone}};
}

} // namespace

reports::Labels cardReceiptLabels(const ClubInfo& club, const CardPayment& p, const CardPaymentDone& done,
                                  const QString& operatorName, const QDateTime& now) {
    reports::Labels l = commonLines(club, p.member, operatorName);
    l.insert(QStringLiteral("QRLabel4"), QStringLiteral("会员类型：") + done.typeName);
    l.insert(QStringLiteral("QRLabel5"), QStringLiteral("交费金额：") + p.fee.shortestText());
    l.insert(QStringLiteral("QRLabel6"), QStringLiteral("到期日期：") + done.proposal.expiryText);
    l.insert(QStringLiteral("QRLabel7"), QStringLiteral("累计次数：") + done.proposal.visitsText);
    l.insert(QStringLiteral("QRLabel8"), QStringLiteral("交费时间：") + core::shortDateTimeText(now));
    return l;
}

// `newBalance` is the balance read back from the row; `r.member.balance` is only what the window
// held when it opened.
reports::Labels rechargeReceiptLabels(const ClubInfo& club, const Recharge& r, core::Money newBalance,
                                      const QString& operatorName, const QDateTime& now) {
    reports::Labels l = commonLines(club, r.member, operatorName);
    l.insert(QStringLiteral("QRLabel4"), QStringLiteral("会员类型：") + r.member.type);
    l.insert(QStringLiteral("QRLabel5"), QStringLiteral("充值金额：") + r.amount.shortestText());
    l.insert(QStringLiteral("QRLabel6"), QStringLiteral("优惠金额：") + r.bonus.shortestText());
    l.insert(QStringLiteral("QRLabel7"), QStringLiteral("卡内余额：") + newBalance.shortestText());
    l.insert(QStringLiteral("QRLabel8"), QStringLiteral("充值时间：") + core::shortDateTimeText(now));
    return l;
}

} // namespace members
