/*
 * Rents, renews and returns lockers while keeping three tables in step: the rental ledger, the
 * locker's row and the member's row. A rental and a return write all three, a renewal the ledger
 * and the locker. Renewal and return start from a RunningRental obtained earlier from
 * rentalOfMember or rentalOfLocker; inside their transaction they confirm that it still holds and
 * work out its figures again. Each of the three writes its log entry before the commit. Refusals
 * come before the first write, as a RentProblem from a rental and as a thrown core::Error from the
 * other two.
 */
#include "lockers/rental.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "db/datamodule.h"
#include "db/filter.h"
#include "db/statement.h"
#include "ops/actionlog.h"

namespace lockers {
namespace {

// Column order as memberRow reads it: name, type, locker code.
const QString kMember = QStringLiteral("select [会员姓名],[会员类型],[衣柜编号] from [会员信息] where [会员卡号]=:hykh");
const QString kInsertRental = QStringLiteral(
    "insert into [衣柜出租] ([会员卡号],[会员姓名],[衣柜编号],[衣柜名称],[出租状态],[登记日期],[起始日期],[截止日期],"
    "[租金],[押金],[备注],[会员类型]) values(:hykh,:hyxm,:ygbh,:ygmc,:czzt,:djrq,:qsrq,:jzrq,:zj,:yj,:bz,:hylx)");
const QString kLockerTaken = QStringLiteral(
    "update [衣柜设置] set [状态]=:zt,[会员卡号]=:hykh,[会员姓名]=:hyxm,[到期日期]=:dqrq where [编号]=:bh");
const QString kMemberLocker = QStringLiteral("update [会员信息] set [衣柜编号]=:ygbh where [会员卡号]=:hykh");
const QString kClearScratch = QStringLiteral("delete from [临时衣柜出租]");
const QString kInsertScratch = QStringLiteral(
    "insert into [临时衣柜出租] ([衣柜编号],[衣柜名称],[登记日期],[起始日期],[截止日期],[租金],[押金],[备注]) "
    "values(:ygbh,:ygmc,:djrq,:qsrq,:jzrq,:zj,:yj,:bz)");
// The rental's own rows, oldest first: the rental, then its renewals.
const QString kRunningRows = QStringLiteral(
    "select [截止日期],[押金],[备注],[会员类型],[会员姓名] from [衣柜出租] where [会员卡号]=:hykh and "
    "[衣柜编号]=:ygbh and [出租状态]='租用' order by [编号]");
// Moves every running row, not just the latest. runningRental takes the end from the oldest row,
// so that row must carry the current end too.
const QString kMoveEnd = QStringLiteral(
    "update [衣柜出租] set [截止日期]=:jzrq where [会员卡号]=:hykh and [衣柜编号]=:ygbh and [出租状态]='租用'");
const QString kLockerEnd = QStringLiteral("update [衣柜设置] set [到期日期]=:dqrq where [编号]=:bh");
const QString kFreeLocker = QStringLiteral(
    "update [衣柜设置] set [状态]='可用',[会员卡号]='',[会员姓名]='',[到期日期]=null where [编号]=:bh");
// Only when the member's row still names this locker.
const QString kMemberReturned =
    QStringLiteral("update [会员信息] set [衣柜编号]='' where [会员卡号]=:hykh and [衣柜编号]=:ygbh");
// Restricted to "租用" rows, so that the same member's earlier returns of this locker keep their
// "退柜" rows.
const QString kEndRows = QStringLiteral(
    "update [衣柜出租] set [出租状态]='注销' where [会员卡号]=:hykh and [衣柜编号]=:ygbh and [出租状态]='租用'");

struct MemberRow {
    QString name, type, locker;
};

std::optional<MemberRow> memberRow(db::DataModule& dm, const QString& card) {
    db::Statement st(dm.mainADOC, kMember);
    st.bind(QStringLiteral("hykh"), card);
    if (!st.next()) return std::nullopt;
    return MemberRow{st.value(0).toString(), st.value(1).toString(), st.value(2).toString()};
}

// The running rental of a locker rented to `card`, from its 租用 rows; without any (a ledger
// cleaned by the maintenance) the locker row itself tells the end and the deposit.
RunningRental runningRental(db::DataModule& dm, const Locker& l) {
    // Starts from the locker's row, lets the ledger refine it, and lets the member's row have the
    // last word on name and type.
    RunningRental r;
    r.locker = l;
    r.card = l.card;
    r.name = l.member;
    r.ends = l.ends;
    // Tells "no running rows" apart from "rows whose deposits add up to 0"; testing the sum
    // instead would give a rental without deposit the catalogue's amount.
    bool ledgered = false;
    {
        db::Statement st(dm.mainADOC, kRunningRows);
        st.bind(QStringLiteral("hykh"), l.card);
        st.bind(QStringLiteral("ygbh"), l.code);
        while (st.next()) {
            if (!ledgered) {
                const QDate end = core::parseDate(st.value(0).toString());
                // An end that cannot be read leaves the locker row's own date in place.
                if (end.isValid()) r.ends = end;
                r.remark = st.value(2).toString();
                r.type = st.value(3).toString();
            }
            // The deposit is summed over all running rows: a rental with 100 and two renewals with
            // 0 give 100. The end, remark and type come from the first row only.
            r.deposit += core::Money::fromYuan(st.value(1).toDouble());
            ledgered = true;
        }
    }
    if (!ledgered) r.deposit = l.deposit;
    // The member's present name and type replace the stored copies; when the member's row is gone,
    // the locker's name and the ledger's type remain.
    if (const std::optional<MemberRow> m = memberRow(dm, l.card)) {
        r.name = m->name;
        r.type = m->type;
    }
    return r;
}

// The locker as it stands now, still rented to the rental's member; else the refusal.
Locker stillRented(db::DataModule& dm, const RunningRental& r, const QString& refusal) {
    const std::optional<Locker> now = lockerById(dm, r.locker.id);
    // The card is compared because the locker may have been returned and rented to someone else
    // since the window was filled. The code is compared because the ledger rows are found by code,
    // not by id.
    if (!now || !now->rented() || now->card != r.card || now->code != r.locker.code) throw core::Error(refusal);
    return *now;
}

QVariantMap rentalRow(const QString& card, const QString& name, const QString& type, const Locker& l,
                      const QString& state, const QDate& day) {
    // Fills seven of the twelve parameters of kInsertRental. The caller must add qsrq, jzrq, zj,
    // yj and bz before running it.
    return {{QStringLiteral("hykh"), card},  {QStringLiteral("hyxm"), name},   {QStringLiteral("ygbh"), l.code},
            {QStringLiteral("ygmc"), l.name}, {QStringLiteral("czzt"), state}, {QStringLiteral("djrq"), day},
            {QStringLiteral("hylx"), type}};
}

// Rentals, renewals and returns are the work of the locker management (the desk's locker
// menu does the same); the summary says which.
void logRental(db::DataModule& dm, const QString& card, const QString& summary, core::Money amount) {
    // The sign gives the direction of the money: a rent of 50 with a deposit of 100 is logged as
    // 150, the later return as -100.
    ops::logAction(dm, {QStringLiteral("衣柜查询管理"), card, summary, amount, {}, {}, {}});
}

QString periodText(const QDate& from, const QDate& to) {
    return core::dateText(from) + QStringLiteral(" 至 ") + core::dateText(to);
}

} // namespace

db::Filter pickerFilter(bool showAll, const QString& text) {
    db::Filter f;
    if (!showAll) f = db::Filter::equals(QStringLiteral("状态"), kFree);
    const QString t = text.trimmed();
    if (!t.isEmpty()) f = f && db::Filter::contains(QStringLiteral("衣柜编号"), t);
    return f;
}

QString problemText(RentProblem p, bool fromView) {
    switch (p) {
    case RentProblem::NoMember: return QStringLiteral("请首先选择会员！");
    case RentProblem::NoLocker: return QStringLiteral("请选择要出租的衣柜！");
    case RentProblem::NotFree:
        return fromView ? QStringLiteral("该衣柜处于不可用状态，不能出租！")
                        : QStringLiteral("该衣柜处于非可用状态，请选择其它的衣柜！");
    case RentProblem::HasLocker: return QStringLiteral("该会员已经租用了衣柜，请先退柜！");
    case RentProblem::BadPeriod: return QStringLiteral("结束日期不能小于起始日期！");
    case RentProblem::None: break;
    }
    return {};
}

RentProblem checkPeriod(const RentalEntry& e) {
    // Equal dates pass, as a rental of one day. The order is judged only when both dates are
    // valid.
    return e.from.isValid() && e.to.isValid() && e.to < e.from ? RentProblem::BadPeriod : RentProblem::None;
}

RentProblem rentLocker(db::DataModule& dm, const Renter& who, const RentalEntry& e, const QDate& today) {
    const QString card = who.card.trimmed();
    if (card.isEmpty() || who.name.isEmpty()) return RentProblem::NoMember;
    if (e.locker.trimmed().isEmpty()) return RentProblem::NoLocker;
    if (const RentProblem p = checkPeriod(e); p != RentProblem::None) return p;
    db::Transaction tx(dm.mainADOC);
    const std::optional<MemberRow> member = memberRow(dm, card);
    if (!member) return RentProblem::NoMember;
    // A known row id wins over the code, which matters when two lockers share a code: the code
    // would find the first of them.
    const std::optional<Locker> l = e.lockerId ? lockerById(dm, e.lockerId) : lockerByCode(dm, e.locker.trimmed());
    if (!l) return RentProblem::NoLocker;
    // Refuses damaged and occupied lockers as well as rented ones.
    if (l->state != kFree) return RentProblem::NotFree;
    // The member's row holds a single locker code, so a second rental would overwrite the link to
    // the first.
    if (!member->locker.trimmed().isEmpty()) return RentProblem::HasLocker;

    // The member as stored: the name and card type the ledger keeps.
    QVariantMap row = rentalRow(card, member->name, member->type, *l, kRenting, today);
    row.insert(QStringLiteral("qsrq"), e.from);
    row.insert(QStringLiteral("jzrq"), e.to);
    row.insert(QStringLiteral("zj"), e.rent.yuan());
    // The deposit comes from the locker's row read in this transaction; the entry has no deposit
    // of its own. This copy in the ledger is what runningRental later sums for the return.
    row.insert(QStringLiteral("yj"), l->deposit.yuan());
    row.insert(QStringLiteral("bz"), e.remark.trimmed());
    dm.run(kInsertRental, row);
    // From this update on, editLocker and deleteLocker refuse the locker until it is returned.
    dm.run(kLockerTaken, {{QStringLiteral("zt"), kRented},
                          {QStringLiteral("hykh"), card},
                          {QStringLiteral("hyxm"), member->name},
                          {QStringLiteral("dqrq"), e.to},
                          {QStringLiteral("bh"), l->id}});
    // Links the member back to the locker. rentalOfMember relies on both directions: the code in
    // the member's row and the card in the locker's row.
    dm.run(kMemberLocker, {{QStringLiteral("ygbh"), l->code}, {QStringLiteral("hykh"), card}});
    // The money taken: the rent and the deposit.
    logRental(dm, card,
              QStringLiteral("出租衣柜 %1，%2，租金 %3，押金 %4")
                  .arg(l->code, periodText(e.from, e.to), e.rent.text(), l->deposit.text()),
              e.rent + l->deposit);
    tx.commit();
    return RentProblem::None;
}

// No member is checked, as the new one has no row yet. The locker's own row is not touched either:
// it stays "可用", and nothing is logged.
RentProblem chooseForNewMember(db::DataModule& dm, const RentalEntry& e, const QDate& today) {
    if (e.locker.trimmed().isEmpty()) return RentProblem::NoLocker;
    if (const RentProblem p = checkPeriod(e); p != RentProblem::None) return p;
    db::Transaction tx(dm.mainADOC);
    const std::optional<Locker> l = e.lockerId ? lockerById(dm, e.lockerId) : lockerByCode(dm, e.locker.trimmed());
    if (!l) return RentProblem::NoLocker;
    if (l->state != kFree) return RentProblem::NotFree;
    // Emptying the table first makes a second choice replace the earlier one instead of standing
    // beside it.
    dm.run(kClearScratch);
    dm.run(kInsertScratch, {{QStringLiteral("ygbh"), l->code},
                            {QStringLiteral("ygmc"), l->name},
                            {QStringLiteral("djrq"), today},
                            {QStringLiteral("qsrq"), e.from},
                            {QStringLiteral("jzrq"), e.to},
                            {QStringLiteral("zj"), e.rent.yuan()},
                            {QStringLiteral("yj"), l->deposit.yuan()},
                            {QStringLiteral("bz"), e.remark.trimmed()}});
    tx.commit();
    return RentProblem::None;
}

std::optional<RunningRental> rentalOfMember(db::DataModule& dm, const QString& card, const QString& lockerCode) {
    if (card.isEmpty() || lockerCode.trimmed().isEmpty()) return std::nullopt;
    const std::optional<Locker> l = lockerByCode(dm, lockerCode.trimmed());
    // The locker must name this card in turn; a code left in the member's row for a locker now
    // rented to another member yields no rental.
    if (!l || !l->rented() || l->card != card) return std::nullopt;
    return runningRental(dm, *l);
}

std::optional<RunningRental> rentalOfLocker(db::DataModule& dm, long long lockerId) {
    const std::optional<Locker> l = lockerById(dm, lockerId);
    if (!l || !l->rented()) return std::nullopt;
    return runningRental(dm, *l);
}

void renewLocker(db::DataModule& dm, const RunningRental& r, const QDate& newEnd, core::Money fee,
                 const QString& remark, const QDate& today) {
    if (!newEnd.isValid()) throw core::Error(QStringLiteral("请输入正确的截止日期！"));
    db::Transaction tx(dm.mainADOC);
    // `r` serves only to identify the rental. Its end, name and type are read again in the next
    // step, so a renewal booked since the window opened is taken into account.
    const Locker l = stillRented(dm, r, QStringLiteral("该衣柜处于非租用状态，不能续费！"));
    const RunningRental now = runningRental(dm, l);
    // The renewal runs from the day after the rental's end (from today when no end is
    // known) to the new end: an end before that would book a period ending before it
    // starts and move the locker's end earlier.
    const QDate from = now.ends.isValid() ? now.ends.addDays(1) : today;
    // With an old end on day 30 the renewal starts on day 31: a new end on day 31 is accepted as a
    // renewal of one day, day 30 is refused.
    if (newEnd < from)
        throw core::Error(now.ends.isValid() ? QStringLiteral("续费的截止日期必须晚于原到期日期！")
                                             : QStringLiteral("续费的截止日期不能早于今天！"));
    QVariantMap row = rentalRow(r.card, now.name, now.type, l, kRenting, today);
    row.insert(QStringLiteral("qsrq"), from);
    row.insert(QStringLiteral("jzrq"), newEnd);
    row.insert(QStringLiteral("zj"), fee.yuan());
    // Must stay 0: runningRental adds up the deposits of all running rows, so repeating a deposit
    // of 100 here would pay back 200 at the return.
    row.insert(QStringLiteral("yj"), 0.0);
    row.insert(QStringLiteral("bz"), remark.trimmed());
    dm.run(kInsertRental, row);
    // Also meets the row just inserted, which already has this end, so the order of the two writes
    // does not matter.
    dm.run(kMoveEnd, {{QStringLiteral("jzrq"), newEnd}, {QStringLiteral("hykh"), r.card}, {QStringLiteral("ygbh"), l.code}});
    dm.run(kLockerEnd, {{QStringLiteral("dqrq"), newEnd}, {QStringLiteral("bh"), l.id}});
    // `now` was read before the updates, so its end is still the old one and the log shows the
    // change from old to new.
    logRental(dm, r.card,
              QStringLiteral("衣柜续费 %1，租金 %2；").arg(l.code, fee.text()) +
                  ops::changed(QStringLiteral("到期日期"), core::dateText(now.ends), core::dateText(newEnd)),
              fee);
    tx.commit();
}

void returnLocker(db::DataModule& dm, const RunningRental& r, const QDate& today) {
    db::Transaction tx(dm.mainADOC);
    const Locker l = stillRented(dm, r, QStringLiteral("该衣柜处于非租用状态，不能退柜！"));
    // The deposit as the ledger holds it now, not as the window was filled.
    const RunningRental now = runningRental(dm, l);
    // The deposit had to be read before these updates: once the rows are "注销", runningRental finds
    // none running and would fall back to the catalogue's deposit. `l` is a copy, so its code
    // stays usable after the locker's row is cleared.
    dm.run(kFreeLocker, {{QStringLiteral("bh"), l.id}});
    dm.run(kMemberReturned, {{QStringLiteral("hykh"), r.card}, {QStringLiteral("ygbh"), l.code}});
    dm.run(kEndRows, {{QStringLiteral("hykh"), r.card}, {QStringLiteral("ygbh"), l.code}});
    QVariantMap row = rentalRow(r.card, now.name, now.type, l, kReturned, today);
    // A return covers no period, so both dates are stored as null.
    row.insert(QStringLiteral("qsrq"), QVariant());
    row.insert(QStringLiteral("jzrq"), QVariant());
    row.insert(QStringLiteral("zj"), 0.0);
    // Negative, so that the deposits of a finished rental cancel out in the ledger: 100 at the
    // rental, 0 at a renewal, -100 here.
    row.insert(QStringLiteral("yj"), (-now.deposit).yuan());
    row.insert(QStringLiteral("bz"), QStringLiteral(""));
    dm.run(kInsertRental, row);
    // The text names the deposit as a positive sum, while the amount passed beside it is negative.
    logRental(dm, r.card,
              QStringLiteral("退柜 %1，退押金 %2；").arg(l.code, now.deposit.text()) +
                  ops::changed(QStringLiteral("衣柜状态"), kRented, kFree),
              -now.deposit);
    tx.commit();
}

} // namespace lockers
