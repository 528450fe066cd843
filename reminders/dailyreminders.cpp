/*
 * Builds the club's reminder list for one day and stores it in 每日提醒. A pass reads the switch and
 * the lead times, gathers the due rows and replaces the table's contents in one transaction, with
 * the dataset ADODS_mrtx closed meanwhile. Saving the switch is a separate path, which logs the
 * change in the same transaction.
 */
#include "reminders/dailyreminders.h"

#include "db/datamodule.h"
#include "db/statement.h"
#include "ops/actionlog.h"

namespace reminders {
namespace {

const QString kSettings = QStringLiteral("select [每日提醒],[生日提醒],[会员提醒],[衣柜提醒] from [其它设置]");
const QString kEmpty = QStringLiteral("delete from [每日提醒]");
const QString kAdd = QStringLiteral(
    "insert into [每日提醒] ([会员卡号],[会员姓名],[提醒类型],[提醒时间],[提醒内容]) values(:hykh,:hyxm,:txlx,:txsj,:txnr)");
// There is no where clause, so every row of the table gets the value; readDailySettings looks only
// at the first.
const QString kSwitch = QStringLiteral("update [其它设置] set [每日提醒]=:mrtx");

QString yesNo(bool on) { return on ? QStringLiteral("是") : QStringLiteral("否"); }

} // namespace

DailySettings readDailySettings(db::DataModule& dm) {
    DailySettings s;
    db::Statement st(dm.mainADOC, kSettings);
    // Without a settings row the defaults stand: switch off, lead times of 0 days.
    if (st.next()) {
        s.showAfterLogin = st.value(0).toInt() != 0;
        s.birthdayDays = st.value(1).toInt();
        s.memberDays = st.value(2).toInt();
        s.lockerDays = st.value(3).toInt();
    }
    return s;
}

std::vector<ClubReminder> dailyReminders(db::DataModule& dm, const QDate& today, const DailySettings& s) {
    std::vector<ClubReminder> rows = dueBirthdays(dm, today, s.birthdayDays);
    append(rows, dueCardExpiries(dm, today, s.memberDays));
    append(rows, dueLockers(dm, today, s.lockerDays));
    append(rows, dueEvents(dm, today));
    return rows;
}

int fillDailyList(db::DataModule& dm, const std::vector<ClubReminder>& rows) {
    dm.ADODS_mrtx.close();
    db::Transaction tx(dm.mainADOC);
    dm.run(kEmpty);
    db::Statement st(dm.mainADOC, kAdd);
    // The positions are looked up once here, so the loop binds by index.
    const int card = st.parameterIndex(QStringLiteral("hykh"));
    const int name = st.parameterIndex(QStringLiteral("hyxm"));
    const int kind = st.parameterIndex(QStringLiteral("txlx"));
    const int when = st.parameterIndex(QStringLiteral("txsj"));
    const int content = st.parameterIndex(QStringLiteral("txnr"));
    for (const ClubReminder& r : rows) {
        st.bind(card, r.card);
        st.bind(name, r.name);
        st.bind(kind, r.kind);
        st.bind(when, r.when);
        st.bind(content, r.content);
        st.exec();
        st.reset();
    }
    tx.commit();
    // Reopened only after the commit, so that it reads the new rows.
    dm.ADODS_mrtx.open();
    return static_cast<int>(rows.size());
}

DailyPassResult runDailyPass(db::DataModule& dm, const QDate& today, DailyPass where) {
    DailyPassResult r;
    const DailySettings s = readDailySettings(dm);
    r.showAfterLogin = s.showAfterLogin;
    // With the switch off, a pass after login ends here with ran false and the stored list
    // untouched; OnDemand goes on regardless.
    if (where == DailyPass::AfterLogin && !s.showAfterLogin) return r;
    r.rows = fillDailyList(dm, dailyReminders(dm, today, s));
    r.ran = true;
    return r;
}

bool saveShowAfterLogin(db::DataModule& dm, bool on, const QString& operatorName, const QDateTime& now) {
    db::Transaction tx(dm.mainADOC);
    const bool before = readDailySettings(dm).showAfterLogin;
    // Nothing has been written yet, so an unchanged switch leaves without a commit and without a
    // log row.
    if (before == on) return false;
    dm.run(kSwitch, {{QStringLiteral("mrtx"), on ? 1 : 0}});
    ops::logAction(dm, {QStringLiteral("每日提醒"), {}, ops::changed(QStringLiteral("登录后显示每日提醒"), yesNo(before), yesNo(on)),
                        {}, {}, operatorName, now});
    tx.commit();
    return true;
}

} // namespace reminders
