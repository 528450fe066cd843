/*
 * Loads one settings row into a struct and writes it back with a log entry that names the changed
 * values. Saving reads the stored row first, updates it, compares the two field by field and logs
 * the result, with the update and the log entry in one transaction. The small helpers turn a typed
 * box into a number and build the points rule sentence; they touch no database.
 */
#include "settings/othersettings.h"

#include "db/datamodule.h"
#include "db/statement.h"
#include "ops/actionlog.h"

#include <QStringList>

namespace settings {
namespace {

// readOtherSettings picks these columns by position, 0 to 8, so a change of order here needs the
// same change there.
const QString kRead = QStringLiteral(
    "select [介绍积分],[消费积分],[使用积分],[兑换会籍],[衣柜提醒],[会员提醒],[生日提醒],[每日提醒],[无人值守] from [其它设置]");
const QString kSave = QStringLiteral(
    "update [其它设置] set [介绍积分]=:jsjf,[消费积分]=:xfjf,[使用积分]=:syjf,[兑换会籍]=:dhhj,[衣柜提醒]=:ygtx,"
    "[会员提醒]=:hytx,[生日提醒]=:srtx,[每日提醒]=:mrtx,[无人值守]=:wrzs");

QString yesNo(bool on) { return on ? QStringLiteral("是") : QStringLiteral("否"); }

} // namespace

OtherSettings readOtherSettings(db::DataModule& dm) {
    OtherSettings s;
    db::Statement st(dm.mainADOC, kRead);
    // Without a row the struct keeps its defaults: point and day counts 0, both switches off.
    if (st.next()) {
        s.introductionRate = core::Money::fromYuan(st.value(0).toDouble());
        s.consumptionRate = core::Money::fromYuan(st.value(1).toDouble());
        s.exchangePoints = st.value(2).toInt();
        s.exchangeDays = st.value(3).toInt();
        s.lockerDays = st.value(4).toInt();
        s.memberDays = st.value(5).toInt();
        s.birthdayDays = st.value(6).toInt();
        s.dailyReminders = st.value(7).toInt() != 0;
        s.unattended = st.value(8).toInt() != 0;
    }
    return s;
}

void saveOtherSettings(db::DataModule& dm, const OtherSettings& s, const QString& operatorName, const QDateTime& now) {
    db::Transaction tx(dm.mainADOC);
    // Must come before the update: read afterwards, it would equal the new values and the log
    // would show no change.
    const OtherSettings before = readOtherSettings(dm);
    dm.run(kSave, {{QStringLiteral("jsjf"), QVariant::fromValue(s.introductionRate)},
                   {QStringLiteral("xfjf"), QVariant::fromValue(s.consumptionRate)},
                   {QStringLiteral("syjf"), s.exchangePoints},
                   {QStringLiteral("dhhj"), s.exchangeDays},
                   {QStringLiteral("ygtx"), s.lockerDays},
                   {QStringLiteral("hytx"), s.memberDays},
                   {QStringLiteral("srtx"), s.birthdayDays},
                   {QStringLiteral("mrtx"), s.dailyReminders ? 1 : 0},
                   {QStringLiteral("wrzs"), s.unattended ? 1 : 0}});
    // Each helper adds an entry only when the two values differ, so exchangeDays going from 30 to
    // 60 adds one entry for 兑换会籍, with 30 as the old value.
    QStringList what;
    auto money = [&](const char* name, core::Money a, core::Money b) {
        if (a != b) what << ops::changed(QString::fromUtf8(name), a.text(), b.text());
    };
    auto number = [&](const char* name, int a, int b) {
        if (a != b) what << ops::changed(QString::fromUtf8(name), QString::number(a), QString::number(b));
    };
    auto flag = [&](const char* name, bool a, bool b) {
        if (a != b) what << ops::changed(QString::fromUtf8(name), yesNo(a), yesNo(b));
    };
    money("介绍积分", before.introductionRate, s.introductionRate);
    money("消费积分", before.consumptionRate, s.consumptionRate);
    number("使用积分", before.exchangePoints, s.exchangePoints);
    number("兑换会籍", before.exchangeDays, s.exchangeDays);
    number("衣柜提醒", before.lockerDays, s.lockerDays);
    number("会员提醒", before.memberDays, s.memberDays);
    number("生日提醒", before.birthdayDays, s.birthdayDays);
    flag("每日提醒", before.dailyReminders, s.dailyReminders);
    flag("无人值守", before.unattended, s.unattended);
    ops::logAction(dm, {QStringLiteral("其它设置"), {}, what.isEmpty() ? QStringLiteral("保存，无改动") : what.join(QStringLiteral("；")),
                        {}, {}, operatorName, now});
    tx.commit();
}

std::optional<int> wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    // Signs, inner spaces and full-width digits are refused here: "-5" and "1 0" give nullopt,
    // while " 12 " was already trimmed to 12.
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    // Digits alone can still overflow int: 2147483647 passes, 2147483648 fails.
    if (!ok) return std::nullopt;
    return n;
}

QString pointsRuleText(int points, int days) {
    return QStringLiteral("使用%1积分可换%2天会籍").arg(points).arg(days);
}

} // namespace settings
