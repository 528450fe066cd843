/*
 * Checks what was typed for a member and stores it, as a new member or as changed personal data.
 * addMember and modifyMember don't validate the entry themselves, so checkEntry has to come first.
 * Both build their values with personalParams, so the shared columns are trimmed and formatted
 * alike. Each writes in one transaction that also holds the log line: adding can bring a payment,
 * a locker rental and introducer points with it, while modifying compares the stored columns
 * before and after to log what changed.
 */
#include "members/memberentry.h"

#include "core/password.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "members/paymentjournal.h"
#include "ops/actionlog.h"

namespace members {
namespace {

const QString kMemberRow = QStringLiteral("select * from [会员信息] where [会员卡号]=:hykh");
const QString kExists = QStringLiteral("select [会员卡号] from [会员信息] where [会员卡号]=:hykh");
// A new member starts usable but not activated: opening and expiry dates are null, and the totals,
// visits, points and balance are 0. The type's visits, days and price are stored with the member.
const QString kInsertMember = QStringLiteral(
    "insert into [会员信息] ([会员卡号],[会员姓名],[会员类型],[移动电话],[固定电话],[加入时间],[开卡日期],[到期日期],"
    "[会员状态],[会员密码],[会员生日],[性别],[健身教练],[衣柜编号],[会籍顾问],[健身需求],[介绍人],[介绍人卡号],"
    "[备注说明],[会员照片],[消费总额],[刷卡次数],[会员积分],[卡内余额],[有效次数],[有效天数],[售价]) "
    "values(:hykh,:hyxm,:hylx,:yddh,:gddh,:jrsj,null,null,'可用',:hymm,:hysr,:xb,:jsjl,:ygbh,:hjgw,:jsxq,:jsr,:jsrkh,"
    ":bzsm,:hyzp,0,0,0,0,:yxcs,:yxts,:sj)");
// addMember reads these columns by position when it copies them into the rental.
const QString kScratchLocker = QStringLiteral(
    "select [衣柜编号],[衣柜名称],[登记日期],[起始日期],[截止日期],[租金],[押金],[备注] from [临时衣柜出租]");
const QString kRental = QStringLiteral(
    "insert into [衣柜出租] ([会员卡号],[会员姓名],[衣柜编号],[衣柜名称],[出租状态],[登记日期],[起始日期],[截止日期],"
    "[租金],[押金],[备注],[会员类型]) values(:hykh,:hyxm,:ygbh,:ygmc,'租用',:djrq,:qsrq,:jzrq,:zj,:yj,:bz,:hylx)");
const QString kLockerTaken = QStringLiteral(
    "update [衣柜设置] set [状态]='已租',[会员卡号]=:hykh,[会员姓名]=:hyxm,[到期日期]=:dqrq where [衣柜编号]=:ygbh");
const QString kPerPoint = QStringLiteral("select [介绍积分] from [其它设置]");
// Points added to the introducer's row as it stands.
const QString kAddPoints =
    QStringLiteral("update [会员信息] set [会员积分]=coalesce([会员积分],0)+:jf where [会员卡号]=:hykh");
// Card number, type, locker, introducer and price are left out, so a modification can't change
// them. The password has its own statement.
const QString kUpdateMember = QStringLiteral(
    "update [会员信息] set [会员姓名]=:hyxm,[移动电话]=:yddh,[固定电话]=:gddh,[加入时间]=:jrsj,[会员生日]=:hysr,"
    "[性别]=:xb,[健身教练]=:jsjl,[会籍顾问]=:hjgw,[健身需求]=:jsxq,[备注说明]=:bzsm,[会员照片]=:hyzp "
    "where [会员卡号]=:hykh");
// The personal columns a modification may change, with the stored text of each, for the log.
const QString kPersonal = QStringLiteral(
    "select [会员姓名],[移动电话],[固定电话],[加入时间],[会员生日],[性别],[健身教练],[会籍顾问],[健身需求],"
    "[备注说明],[会员照片] from [会员信息] where [会员卡号]=:hykh");
const QString kUpdatePassword = QStringLiteral("update [会员信息] set [会员密码]=:hymm where [会员卡号]=:hykh");

// A box's number; an empty box is 0, and so is one too long to be a day or month
// (it is then refused as out of range).
int boxNumber(const QString& text, bool* tooLong) {
    const QString t = text.trimmed();
    // Returns without touching *tooLong, so callers must start the flag at false.
    if (t.isEmpty()) return 0;
    bool ok = false;
    // Text that is no number fails here as well and is flagged like one that is too long.
    const int v = t.toInt(&ok);
    *tooLong = !ok;
    return ok ? v : 0;
}

// Pads to two digits: 3 becomes "03".
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString birthdayMessage(int month, int day) {
    return QStringLiteral("会员生日“") + two(month) + QLatin1Char('-') + two(day) + QStringLiteral("”不合法！");
}

// The values common to insert and update. addMember adds the columns only an insert has; the
// password is left out so that an update can't overwrite it by accident. The photo path is kept
// exactly as given.
QVariantMap personalParams(const MemberEntry& e) {
    return {{QStringLiteral("hykh"), e.card.trimmed()},
            {QStringLiteral("hyxm"), e.name.trimmed()},
            {QStringLiteral("yddh"), e.mobile.trimmed()},
            {QStringLiteral("gddh"), e.phone.trimmed()},
            {QStringLiteral("jrsj"), e.joined},
            {QStringLiteral("hysr"), birthdayText(e.month, e.day)},
            {QStringLiteral("xb"), e.sex.trimmed()},
            {QStringLiteral("jsjl"), e.coach.trimmed()},
            {QStringLiteral("hjgw"), e.consultant.trimmed()},
            {QStringLiteral("jsxq"), e.needs.trimmed()},
            {QStringLiteral("bzsm"), e.remark.trimmed()},
            {QStringLiteral("hyzp"), e.photo}};
}

// Empty stays empty: a member without a password.
QString storedPassword(const QString& typed) {
    // Trimmed in the same way as in checkEntry's comparison, so the text that was confirmed is the
    // text that gets hashed.
    const QString p = typed.trimmed();
    return p.isEmpty() ? QString() : core::hashPassword(p);
}

} // namespace

// The ranges are tested first, then whether both boxes are filled, then the length of the month.
// Two empty boxes pass as 0 and 0, meaning no birthday.
Refusal checkBirthday(const QString& month, const QString& day) {
    bool monthLong = false, dayLong = false;
    const int m = boxNumber(month, &monthLong);
    const int d = boxNumber(day, &dayLong);
    if (monthLong || m > 12) return {QStringLiteral("请输入正确的会员生日！"), true, Field::Month, false};
    if (dayLong || d > 31) return {QStringLiteral("请输入正确的会员生日！"), true, Field::Day, false};
    // Exactly one of the two is missing, as in 05-00.
    if ((m == 0) != (d == 0)) return {birthdayMessage(m, d), true, Field::Month, true};
    // The birthday carries no year, and February ends at 28 here, so 02-29 is refused.
    if (m == 2 && d > 28) return {birthdayMessage(m, d), true, Field::Day, false};
    // Catches the 31st in a month of 30 days, such as 04-31.
    if ((m == 2 || m == 4 || m == 6 || m == 9 || m == 11) && d == 31)
        return {birthdayMessage(m, d), true, Field::Day, false};
    return {};
}

// 3 and 7 give "03-07", empty boxes "00-00". Unreadable text would also turn into "00" here, as
// the flags are ignored, so checkBirthday must have accepted the boxes before.
QString birthdayText(const QString& month, const QString& day) {
    bool unused = false;
    return two(boxNumber(month, &unused)) + QLatin1Char('-') + two(boxNumber(day, &unused));
}

// Returns the first refusal found. The database is asked only after the typed fields have passed,
// and the birthday comes last.
Refusal checkEntry(db::DataModule& dm, const MemberEntry& e, bool adding) {
    if (e.card.trimmed().isEmpty()) return {QStringLiteral("会员卡号不能为空！"), false, Field::Card, false};
    if (e.name.trimmed().isEmpty()) return {QStringLiteral("会员姓名不能为空！"), false, Field::Name, false};
    if (e.type.isEmpty()) return {QStringLiteral("会员类型不能为空！"), false, Field::Type, false};
    if (e.password.trimmed() != e.confirm.trimmed())
        return {QStringLiteral("两次输入的密码不相同，请重新输入！"), true, Field::Password, false};
    // Only a new member needs a free number; when modifying, the card is expected to exist. The
    // number is trimmed as addMember will store it.
    if (adding) {
        db::Statement st(dm.mainADOC, kExists);
        st.bind(QStringLiteral("hykh"), e.card.trimmed());
        if (st.next()) return {QStringLiteral("该会员卡号已存在！"), false, Field::Card, false};
    }
    return checkBirthday(e.month, e.day);
}

// Both amounts are rounded to whole numbers, halves to the even one, and the division drops the
// remainder. A price of 1250.50 with 100 per point gives 1250 / 100 = 12 points; 0.5 per point
// rounds to 0 and earns nothing.
long long introducerPoints(core::Money price, double perPoint) {
    const double p = core::roundHalfEven(price.yuan(), 0);
    const double per = core::roundHalfEven(perPoint, 0);
    if (per < 1) return 0; // no division is possible: the introducer earns nothing
    return static_cast<long long>(p) / static_cast<long long>(per);
}

void addMember(db::DataModule& dm, const MemberEntry& e, const QString& operatorName, const QDateTime& now) {
    const QString card = e.card.trimmed();
    const QString name = e.name.trimmed();
    // These names must match the placeholders of kInsertMember; the inserts below complete the
    // set.
    QVariantMap member = personalParams(e);
    member.insert(QStringLiteral("hylx"), e.type);
    member.insert(QStringLiteral("hymm"), storedPassword(e.password));
    member.insert(QStringLiteral("ygbh"), e.locker.trimmed());
    member.insert(QStringLiteral("jsr"), e.introducer.trimmed());
    member.insert(QStringLiteral("jsrkh"), e.introducerCard);
    member.insert(QStringLiteral("yxcs"), e.visits);
    member.insert(QStringLiteral("yxts"), e.days);
    member.insert(QStringLiteral("sj"), e.price.yuan());

    db::Transaction tx(dm.mainADOC);
    dm.run(kInsertMember, member);

    // A member added at price 0 leaves no line in the payment journal.
    if (e.price != core::Money())
        journalPayment(dm, {now, card, name, e.price, core::Money(),
                            QStringLiteral("续费等级：") + e.type, operatorName, QStringLiteral("添加会员时续费")});

    if (!e.locker.trimmed().isEmpty()) {
        // The entry only says that a locker was chosen; the rental's number, dates and amounts
        // come from the first row of 临时衣柜出租. If that table is empty, neither the rental nor the
        // locker's state is written.
        db::Statement row(dm.mainADOC, kScratchLocker);
        if (row.next()) {
            // Used for both statements, so the rental and the locker marked as rented are the same
            // one.
            const QVariant locker = row.value(0);
            dm.run(kRental, {{QStringLiteral("hykh"), card},
                             {QStringLiteral("hyxm"), name},
                             {QStringLiteral("ygbh"), locker},
                             {QStringLiteral("ygmc"), row.value(1)},
                             {QStringLiteral("djrq"), row.value(2)},
                             {QStringLiteral("qsrq"), row.value(3)},
                             {QStringLiteral("jzrq"), row.value(4)},
                             {QStringLiteral("zj"), row.value(5)},
                             {QStringLiteral("yj"), row.value(6)},
                             {QStringLiteral("bz"), row.value(7)},
                             {QStringLiteral("hylx"), e.type}});
            // The rental's end date becomes the locker's expiry.
            dm.run(kLockerTaken, {{QStringLiteral("hykh"), card},
                                  {QStringLiteral("hyxm"), name},
                                  {QStringLiteral("dqrq"), row.value(4)},
                                  {QStringLiteral("ygbh"), locker}});
        }
    }

    if (!e.introducer.trimmed().isEmpty()) {
        // An empty setting reads as 0, for which introducerPoints returns 0 instead of dividing.
        const long long earned = introducerPoints(e.price, db::scalar(dm.mainADOC, kPerPoint).toDouble());
        // An introducer whose row is gone earns nothing (no row changes); the member is
        // saved all the same.
        if (earned != 0)
            dm.run(kAddPoints, {{QStringLiteral("jf"), earned}, {QStringLiteral("hykh"), e.introducerCard}});
    }
    QString summary = QStringLiteral("添加会员 %1，会员类型 %2，售价 %3").arg(name, e.type, e.price.text());
    if (!e.locker.trimmed().isEmpty()) summary += QStringLiteral("，衣柜 ") + e.locker.trimmed();
    // Written in the same transaction, so no log line remains for a member whose insert was not
    // committed.
    ops::logAction(dm, {QStringLiteral("添加会员"), card, summary, e.price, {}, operatorName, now});
    tx.commit();
}

namespace {
// Gives the eleven texts in kPersonal's order, or an empty list when no member has the card.
QStringList personalColumns(db::DataModule& dm, const QString& card) {
    db::Statement st(dm.mainADOC, kPersonal);
    st.bind(QStringLiteral("hykh"), card);
    QStringList out;
    if (st.next())
        for (int i = 0; i < 11; ++i) out << st.value(i).toString();
    return out;
}
} // namespace

void modifyMember(db::DataModule& dm, const MemberEntry& e) {
    // Matched to the columns of kPersonal by index: a column added or moved there needs the same
    // change here and in the count of 11, or the log names the wrong field.
    static const char* const kNames[11] = {"会员姓名", "移动电话", "固定电话", "加入时间", "会员生日", "性别",
                                           "健身教练", "会籍顾问", "健身需求", "备注说明", "会员照片"};
    const QString card = e.card.trimmed();
    db::Transaction tx(dm.mainADOC);
    // Must be read before the update. It shares the transaction with the second read, so the
    // difference between the two is this modification's own.
    const QStringList before = personalColumns(dm, card);
    dm.run(kUpdateMember, personalParams(e));
    // An empty box keeps the stored password, so a password can't be removed this way.
    const bool newPassword = !e.password.trimmed().isEmpty();
    if (newPassword)
        dm.run(kUpdatePassword, {{QStringLiteral("hymm"), storedPassword(e.password)}, {QStringLiteral("hykh"), card}});
    // Read back rather than taken from the entry, so both sides are text as the database returns
    // it and a mere difference in format isn't logged as a change.
    const QStringList after = personalColumns(dm, card);
    QStringList changes;
    for (int i = 0; i < after.size() && i < before.size(); ++i)
        if (before[i] != after[i]) changes << ops::changed(QString::fromUtf8(kNames[i]), before[i], after[i]);
    // Logged as a bare fact, without the old or new hash. It also keeps a change of password alone
    // from being logged as no change.
    if (newPassword) changes << QStringLiteral("会员密码已更改");
    ops::logAction(dm, {QStringLiteral("修改会员"), card,
                        changes.isEmpty() ? QStringLiteral("修改会员资料，无变化")
                                          : QStringLiteral("修改会员资料：") + changes.join(QStringLiteral("；")),
                        {}, {}, {}, {}});
    tx.commit();
}

// The card is matched as given, without trimming. The caller gets a reference to a dataset it
// doesn't own, which has no row when the card is unknown.
db::Dataset& memberRow(db::DataModule& dm, const QString& card) {
    return dm.query(kMemberRow, {{QStringLiteral("hykh"), card}});
}

} // namespace members
