/*
 * Keeps the locker table: makes lockers from a range of numbers, edits or deletes one, and looks
 * one up by id or by code. Both lookups select the same column list and end in one reader that
 * takes the columns by position. The writing functions check the stored rows inside a transaction,
 * write, record a summary in the action log and commit last, so that a change and its log entry
 * stand or fall together. The renter's card, name and end date start empty here and are left alone
 * by an edit, since the rental code moves them.
 */
#include "lockers/catalogue.h"

#include "core/datetext.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "ops/actionlog.h"

#include <QSet>

namespace lockers {
namespace {

// The column order is a contract with readLocker, which reads value(0) to value(8); add or move a
// column in both places. It must also stay above kById and kByCode, which are built from it in
// order of definition at program start.
const QString kColumns =
    QStringLiteral("select [编号],[衣柜编号],[衣柜名称],[押金],[状态],[会员卡号],[会员姓名],[到期日期],[备注] "
                   "from [衣柜设置] ");
const QString kById = kColumns + QStringLiteral("where [编号]=:bh");
const QString kByCode = kColumns + QStringLiteral("where [衣柜编号]=:ygbh order by [编号]");
const QString kAllCodes = QStringLiteral("select [衣柜编号] from [衣柜设置]");
const QString kInsert = QStringLiteral(
    "insert into [衣柜设置] ([衣柜编号],[衣柜名称],[押金],[状态],[会员卡号],[会员姓名],[到期日期],[备注]) "
    "values(:ygbh,:ygmc,:yj,:zt,:hykh,:hyxm,:dqrq,:bz)");
// Leaves out the edited row itself, so that saving a locker under its unchanged code is no clash.
const QString kCodeTaken = QStringLiteral("select [编号] from [衣柜设置] where [衣柜编号]=:ygbh and [编号]<>:bh");
const QString kUpdate = QStringLiteral(
    "update [衣柜设置] set [衣柜编号]=:ygbh,[衣柜名称]=:ygmc,[押金]=:yj,[状态]=:zt,[备注]=:bz where [编号]=:bh");
const QString kDelete = QStringLiteral("delete from [衣柜设置] where [编号]=:bh");

// Takes one step of the statement: no row gives nullopt, and further rows are not looked at. With
// kByCode the "order by" therefore decides which of two equal codes is returned.
std::optional<Locker> readLocker(db::Statement& st) {
    if (!st.next()) return std::nullopt;
    Locker l;
    l.id = st.value(0).toLongLong();
    l.code = st.value(1).toString();
    l.name = st.value(2).toString();
    l.deposit = core::Money::fromYuan(st.value(3).toDouble());
    l.state = st.value(4).toString();
    l.card = st.value(5).toString();
    l.member = st.value(6).toString();
    l.ends = core::parseDate(st.value(7).toString());
    l.remark = st.value(8).toString();
    return l;
}

// A number box: digits only (the box lets nothing else in); empty is 0.
long long boxNumber(const QString& text) {
    // Leading zeros are lost in the conversion: "007" gives 7, so the codes of a batch are not
    // padded.
    const QString t = text.trimmed();
    return t.isEmpty() ? 0 : t.toLongLong();
}

const QString kFunction = QStringLiteral("衣柜设置");

// The fields a rental's entry fills with the card and the amount stay empty, as a catalogue change
// has no renter and moves no money.
void logCatalogue(db::DataModule& dm, const QString& summary) {
    ops::logAction(dm, {kFunction, {}, summary, {}, {}, {}, {}});
}

} // namespace

QStringList lockerStates() { return {kFree, kRented, kDamaged, kInUse}; }

std::optional<Locker> lockerById(db::DataModule& dm, long long id) {
    db::Statement st(dm.mainADOC, kById);
    st.bind(QStringLiteral("bh"), id);
    return readLocker(st);
}

std::optional<Locker> lockerByCode(db::DataModule& dm, const QString& code) {
    db::Statement st(dm.mainADOC, kByCode);
    st.bind(QStringLiteral("ygbh"), code);
    return readLocker(st);
}

QStringList batchCodes(const Batch& b) {
    const long long from = boxNumber(b.start);
    const long long to = boxNumber(b.end);
    QStringList codes;
    // Both ends count: prefix "A", start "8", end "11" gives A8, A9, A10, A11. The length is not
    // limited here, so addLockers checks the range before it calls this.
    for (long long n = from; n <= to; ++n) codes << b.prefix.trimmed() + QString::number(n);
    return codes;
}

BatchResult addLockers(db::DataModule& dm, const Batch& b) {
    BatchResult r;
    // Tested before the length, so that the subtraction below it cannot be negative.
    if (boxNumber(b.end) < boxNumber(b.start)) {
        r.refusal = QStringLiteral("结束编号不能小于起始编号！");
        return r;
    }
    // The boxes take nine digits: a slip of the keyboard would otherwise make a run of
    // millions of lockers, and the desk would hang building it.
    if (boxNumber(b.end) - boxNumber(b.start) >= kMostPerBatch) {
        // The range is inclusive: 1 to 1000 has a difference of 999 and passes, 1 to 1001 has 1000
        // and is refused.
        r.refusal = QStringLiteral("一次最多增加%1个衣柜！").arg(kMostPerBatch);
        return r;
    }
    db::Transaction tx(dm.mainADOC);
    // All codes are read once instead of one query per new code. The set need not grow during the
    // loop, because the numbers of one batch differ and so do its codes.
    QSet<QString> existing;
    {
        db::Statement st(dm.mainADOC, kAllCodes);
        while (st.next()) existing.insert(st.value(0).toString());
    }
    db::Statement insert(dm.mainADOC, kInsert);
    for (const QString& code : batchCodes(b)) {
        if (existing.contains(code)) {
            r.skipped << code;
            continue;
        }
        // One statement serves the whole batch; it is reset before each row takes its own values.
        insert.reset();
        insert.bind(QStringLiteral("ygbh"), code);
        insert.bind(QStringLiteral("ygmc"), code + QStringLiteral("衣柜"));
        insert.bind(QStringLiteral("yj"), b.deposit.yuan());
        insert.bind(QStringLiteral("zt"), kFree);
        insert.bind(QStringLiteral("hykh"), QString(QLatin1String("")));
        insert.bind(QStringLiteral("hyxm"), QString(QLatin1String("")));
        insert.bind(QStringLiteral("dqrq"), QVariant());
        insert.bind(QStringLiteral("bz"), b.remark.trimmed());
        insert.exec();
        ++r.added;
    }
    // A batch whose codes all existed wrote nothing.
    if (r.added > 0) {
        const QStringList codes = batchCodes(b);
        // The range named is the one asked for, skipped codes included, while the count is of rows
        // written: A1 to A5 with A2 already there logs A1 to A5, 4 added, 1 existing.
        QString summary = QStringLiteral("增加衣柜 %1 至 %2，共%3个，押金 %4")
                              .arg(codes.first(), codes.last())
                              .arg(r.added)
                              .arg(b.deposit.text());
        if (!r.skipped.isEmpty()) summary += QStringLiteral("；已存在%1个未增加").arg(r.skipped.size());
        logCatalogue(dm, summary);
    }
    tx.commit();
    return r;
}

QString skippedNotice(const BatchResult& r) {
    if (r.skipped.isEmpty()) return {};
    const int shown = 10;
    QString names = QStringList(r.skipped.mid(0, shown)).join(QStringLiteral("、"));
    // The count is the total, not the remainder: with 12 skipped codes ten are named and "等12个"
    // follows.
    if (r.skipped.size() > shown) names += QStringLiteral("等%1个").arg(r.skipped.size());
    if (r.added == 0) return QStringLiteral("衣柜编号") + names + QStringLiteral("已存在，没有增加衣柜！");
    return QStringLiteral("已增加%1个衣柜；衣柜编号").arg(r.added) + names + QStringLiteral("已存在，没有重复增加！");
}

QString problemText(EditProblem p) {
    switch (p) {
    case EditProblem::Rented: return kEditRented;
    case EditProblem::EmptyCode: return QStringLiteral("衣柜编号不能为空！");
    case EditProblem::CodeTaken: return QStringLiteral("该衣柜编号已存在！");
    case EditProblem::RentedByHand: return QStringLiteral("衣柜只能通过出租设为已租状态！");
    case EditProblem::Gone: return QStringLiteral("该衣柜已经不存在！");
    case EditProblem::None: break;
    }
    return {};
}

EditProblem editLocker(db::DataModule& dm, const Edit& e) {
    const QString code = e.code.trimmed();
    if (code.isEmpty()) return EditProblem::EmptyCode;
    db::Transaction tx(dm.mainADOC);
    // Read inside the transaction, so the checks judge the row as stored and not as the edit
    // window was filled. Being rented is tested before the chosen state: a rented locker saved
    // with its own "已租" is reported as Rented, not as RentedByHand.
    const std::optional<Locker> now = lockerById(dm, e.id);
    if (!now) return EditProblem::Gone;
    if (now->rented()) return EditProblem::Rented;
    if (e.state == kRented) return EditProblem::RentedByHand;
    {
        db::Statement st(dm.mainADOC, kCodeTaken);
        st.bind(QStringLiteral("ygbh"), code);
        st.bind(QStringLiteral("bh"), e.id);
        if (st.next()) return EditProblem::CodeTaken;
    }
    dm.run(kUpdate, {{QStringLiteral("ygbh"), code},
                     {QStringLiteral("ygmc"), e.name.trimmed()},
                     {QStringLiteral("yj"), e.deposit.yuan()},
                     {QStringLiteral("zt"), e.state},
                     {QStringLiteral("bz"), e.remark.trimmed()},
                     {QStringLiteral("bh"), e.id}});
    // Read back after the update, so that the log compares stored values with stored values, not
    // with the text typed in the boxes.
    const std::optional<Locker> after = lockerById(dm, e.id);
    QStringList changes;
    // The parameter `now` hides the outer `now` inside the lambda: here it is the new text, while
    // outside it is the row before the update.
    const auto note = [&](const char* what, const QString& before, const QString& now) {
        if (before != now) changes << ops::changed(QString::fromUtf8(what), before, now);
    };
    note("衣柜编号", now->code, after->code);
    note("衣柜名称", now->name, after->name);
    note("押金", now->deposit.text(), after->deposit.text());
    note("状态", now->state, after->state);
    note("备注", now->remark, after->remark);
    // The entry is headed by the old code; a new code appears among the changes.
    logCatalogue(dm, QStringLiteral("修改衣柜 ") + now->code +
                         (changes.isEmpty() ? QStringLiteral("，无变化") : QStringLiteral("：") + changes.join(QStringLiteral("；"))));
    tx.commit();
    return EditProblem::None;
}

bool deleteLocker(db::DataModule& dm, long long id) {
    db::Transaction tx(dm.mainADOC);
    const std::optional<Locker> l = lockerById(dm, id);
    // Only a rented locker stops the deletion. An id without a row goes on and ends in true, since
    // the locker is gone as wished. The row is read before the delete because the log needs its
    // code and name afterwards.
    if (l && l->rented()) return false;
    // A locker already gone leaves nothing to record.
    if (dm.run(kDelete, {{QStringLiteral("bh"), id}}) > 0 && l)
        logCatalogue(dm, QStringLiteral("删除衣柜 %1（%2）").arg(l->code, l->name));
    tx.commit();
    return true;
}

} // namespace lockers
