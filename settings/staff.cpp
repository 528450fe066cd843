/*
 * Keeps the staff and position tables: lists names for other windows, builds the staff list's
 * filter, and adds, changes and deletes rows. Saving or deleting an employee, and naming or
 * deleting a position, runs in a transaction that also holds the log entry. A position starts as a
 * blank, unlogged row from addPosition; renamePosition logs it as added once it gets a name, and
 * dropBlankPositions clears away rows still blank. Employees carry their position as text, and
 * renaming a position here writes to the position table alone.
 */
#include "settings/staff.h"

#include "core/errors.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "ops/actionlog.h"

namespace settings {
namespace {

// The test for a coach stands twice, here in SQL and in isCoach for values already at hand; both
// must change together.
const QString kCoaches = QStringLiteral(
    "select [姓名] from [员工设置] where ([职务]='健身教练' or [职务]='私人教练') and [状态]='正常' order by [编号]");
const QString kConsultants =
    QStringLiteral("select [姓名] from [员工设置] where [职务]='会籍顾问' and [状态]='正常' order by [编号]");
const QString kPositions = QStringLiteral("select [职务名称] from [职务] order by [编号]");
const QString kInsertStaff = QStringLiteral(
    "insert into [员工设置] ([姓名],[职务],[联系电话],[联系地址],[状态],[备注]) values(:xm,:zw,:lxdh,:lxdz,:zt,:bz)");
const QString kUpdateStaff = QStringLiteral(
    "update [员工设置] set [姓名]=:xm,[职务]=:zw,[联系电话]=:lxdh,[联系地址]=:lxdz,[状态]=:zt,[备注]=:bz "
    "where [编号]=:bh");
const QString kDeleteStaff = QStringLiteral("delete from [员工设置] where [编号]=:bh");
// The columns are used by index: saveStaff pairs them with its kNames, and deleteStaff takes 0 as
// the name and 1 as the position. A new order here has to be followed in both.
const QString kStaffRow = QStringLiteral(
    "select [姓名],[职务],[联系电话],[联系地址],[状态],[备注] from [员工设置] where [编号]=:bh");
const QString kPositionName = QStringLiteral("select [职务名称] from [职务] where [编号]=:bh");
const QString kRenamePosition = QStringLiteral("update [职务] set [职务名称]=:zwmc where [编号]=:bh");
const QString kAddPosition = QStringLiteral("insert into [职务] ([职务名称]) values('')");
const QString kDeletePosition = QStringLiteral("delete from [职务] where [编号]=:bh");
// coalesce makes a NULL name count as blank, just as an empty one or one of spaces does.
const QString kBlankPositions = QStringLiteral("delete from [职务] where trim(coalesce([职务名称],''))=''");

QStringList names(db::DataModule& dm, const QString& sql) {
    db::Statement st(dm.mainADOC, sql);
    QStringList out;
    while (st.next()) out << st.value(0).toString();
    return out;
}

// The employee's columns as stored, in kStaffRow's order; empty when the row is gone.
QStringList staffRow(db::DataModule& dm, long long id) {
    db::Statement st(dm.mainADOC, kStaffRow);
    st.bind(QStringLiteral("bh"), id);
    QStringList out;
    if (st.next())
        for (int i = 0; i < 6; ++i) out << st.value(i).toString();
    return out;
}

const QString kFunction = QStringLiteral("员工设置");

// Passes no operator and no time, unlike saveOtherSettings, so both are left to ops::logAction.
void logStaff(db::DataModule& dm, const QString& summary) { ops::logAction(dm, {kFunction, {}, summary, {}, {}, {}, {}}); }

} // namespace

QStringList coachNames(db::DataModule& dm) { return names(dm, kCoaches); }
QStringList consultantNames(db::DataModule& dm) { return names(dm, kConsultants); }

bool isCoach(const QString& position, const QString& status) {
    return (position == QStringLiteral("健身教练") || position == QStringLiteral("私人教练")) &&
           status == QStringLiteral("正常");
}

QStringList positionNames(db::DataModule& dm) {
    QStringList out;
    for (const QString& n : names(dm, kPositions))
        if (!n.trimmed().isEmpty()) out << n;
    return out;
}

db::Filter staffFilter(bool showLeft, const QString& position, const QString& name) {
    // Conditions are joined with "and" onto an empty filter; with showLeft true, no position and a
    // blank name it is returned empty.
    db::Filter f;
    if (!showLeft) f = f && db::Filter::notEquals(QStringLiteral("状态"), kStaffLeft);
    // 所有职务 is the choice for no restriction. Compared with the column, it would be searched for as
    // if it were a position.
    if (!position.isEmpty() && position != kAllPositions) f = f && db::Filter::equals(QStringLiteral("职务"), position);
    const QString text = name.trimmed();
    if (!text.isEmpty()) f = f && db::Filter::contains(QStringLiteral("姓名"), text);
    return f;
}

StaffRefusal checkStaff(const StaffMember& s) {
    if (s.name.trimmed().isEmpty()) return StaffRefusal::NoName;
    if (s.position.trimmed().isEmpty()) return StaffRefusal::NoPosition;
    return StaffRefusal::None;
}

QString refusalText(StaffRefusal r) {
    switch (r) {
    case StaffRefusal::NoName: return QStringLiteral("员工姓名不能为空！");
    case StaffRefusal::NoPosition: return QStringLiteral("所任职务不能为空！");
    case StaffRefusal::None: break;
    }
    return {};
}

long long saveStaff(db::DataModule& dm, const StaffMember& s) {
    // Refuses before the transaction opens, so a blank name or position does not get as far as the
    // statements below.
    const StaffRefusal r = checkStaff(s);
    if (r != StaffRefusal::None) throw core::Error(refusalText(r));
    QVariantMap p{{QStringLiteral("xm"), s.name.trimmed()},     {QStringLiteral("zw"), s.position.trimmed()},
                  {QStringLiteral("lxdh"), s.phone.trimmed()},  {QStringLiteral("lxdz"), s.address.trimmed()},
                  {QStringLiteral("zt"), s.status.trimmed()},   {QStringLiteral("bz"), s.remark.trimmed()}};
    db::Transaction tx(dm.mainADOC);
    long long id = s.id;
    if (id == 0) {
        dm.run(kInsertStaff, p);
        // Taken before the log entry is written, since a further insert on this connection could
        // replace the last id.
        id = dm.mainADOC.insertedId();
        logStaff(dm, QStringLiteral("增加员工 %1，职务 %2，状态 %3")
                         .arg(s.name.trimmed(), s.position.trimmed(), s.status.trimmed()));
    } else {
        static const char* const kNames[6] = {"姓名", "职务", "联系电话", "联系地址", "状态", "备注"};
        // The row is read before and after the update, inside the same transaction, so the log
        // compares stored texts and not typed ones. Spaces typed around an unchanged, already
        // trimmed name therefore log 无变化.
        const QStringList before = staffRow(dm, id);
        p.insert(QStringLiteral("bh"), id);
        // No row updated means the employee was deleted in the meantime; the throw leaves before
        // the log entry and the commit.
        if (dm.run(kUpdateStaff, p) == 0) throw core::Error(QStringLiteral("该员工已被删除！"));
        const QStringList after = staffRow(dm, id);
        QStringList changes;
        for (int i = 0; i < 6; ++i)
            if (before.value(i) != after.value(i)) changes << ops::changed(QString::fromUtf8(kNames[i]), before.value(i), after.value(i));
        logStaff(dm, QStringLiteral("修改员工 ") + before.value(0) +
                         (changes.isEmpty() ? QStringLiteral("，无变化") : QStringLiteral("：") + changes.join(QStringLiteral("；"))));
    }
    tx.commit();
    return id;
}

void deleteStaff(db::DataModule& dm, long long id) {
    db::Transaction tx(dm.mainADOC);
    // Read before the delete, because the log text needs the name and position of a row that is
    // then gone.
    const QStringList row = staffRow(dm, id);
    // An employee already gone leaves nothing to record.
    if (dm.run(kDeleteStaff, {{QStringLiteral("bh"), id}}) > 0)
        logStaff(dm, QStringLiteral("删除员工 %1（%2）").arg(row.value(0), row.value(1)));
    tx.commit();
}

// One statement: the blank row, written whole or not at all (its first name is the logged
// addition, renamePosition).
long long addPosition(db::DataModule& dm) {
    dm.run(kAddPosition);
    return dm.mainADOC.insertedId();
}

void deletePosition(db::DataModule& dm, long long id) {
    db::Transaction tx(dm.mainADOC);
    // Also read ahead of the delete for the log; a blank name is recorded as （空）.
    const QString name = db::scalar(dm.mainADOC, kPositionName, {{QStringLiteral("bh"), id}}).toString().trimmed();
    if (dm.run(kDeletePosition, {{QStringLiteral("bh"), id}}) > 0)
        logStaff(dm, QStringLiteral("删除职务 ") + (name.isEmpty() ? QStringLiteral("（空）") : name));
    tx.commit();
}

bool renamePosition(db::DataModule& dm, long long id, const QString& name) {
    const QString n = name.trimmed();
    db::Transaction tx(dm.mainADOC);
    const QString old = db::scalar(dm.mainADOC, kPositionName, {{QStringLiteral("bh"), id}}).toString();
    // Nothing has been written yet, so leaving without a commit loses nothing. Only n is trimmed:
    // a stored name with a trailing space, typed again without it, counts as a change and is
    // written.
    if (old == n) return false;
    if (dm.run(kRenamePosition, {{QStringLiteral("zwmc"), n}, {QStringLiteral("bh"), id}}) == 0)
        throw core::Error(QStringLiteral("该职务已被删除！"));
    // A row added blank gets its first name: that is when the position is added.
    logStaff(dm, old.trimmed().isEmpty() ? QStringLiteral("增加职务 ") + n : ops::changed(QStringLiteral("职务"), old, n));
    tx.commit();
    return true;
}

// One statement, unlogged like the blank rows it removes.
int dropBlankPositions(db::DataModule& dm) { return dm.run(kBlankPositions); }

} // namespace settings
