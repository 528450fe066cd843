#pragma once
// Staff (员工设置) and positions (职务): the employees with their positions and states,
// the coaches and membership advisors the other windows offer, and the writes of the
// staff and position windows.
#include "db/filter.h"

#include <QString>
#include <QStringList>

namespace db {
class DataModule;
}

namespace settings {

inline const QString kAllPositions = QStringLiteral("所有职务");
inline const QString kStaffLeft = QStringLiteral("离职");

// 健身教练 and 私人教练 whose 状态 is "正常", in the order they were entered.
QStringList coachNames(db::DataModule& dm);
// 会籍顾问 whose 状态 is "正常".
QStringList consultantNames(db::DataModule& dm);
// Whether an employee of that position and state is offered as a coach.
bool isCoach(const QString& position, const QString& status);

// Every 职务名称 in table order (blank names of a row still being typed left out).
QStringList positionNames(db::DataModule& dm);

// The staff list's filter: employees who left hidden unless `showLeft`; the position
// unless it is empty or "所有职务"; the trimmed name contained, taken literally.
db::Filter staffFilter(bool showLeft, const QString& position = {}, const QString& name = {});

// One employee as the entry window holds it; id 0 is a new one.
struct StaffMember {
    long long id = 0;
    QString name, position, phone, address, status = QStringLiteral("正常"), remark;
};

enum class StaffRefusal { None, NoName, NoPosition };
// "员工姓名不能为空！" / "所任职务不能为空！" for a blank (trimmed) name or position.
StaffRefusal checkStaff(const StaffMember& s);
QString refusalText(StaffRefusal r);

// Inserts (id 0) or updates the employee, every text trimmed; returns its 编号. One
// transaction. Throws core::Error with the refusal's text when checkStaff refuses, or
// when the row to update no longer exists.
long long saveStaff(db::DataModule& dm, const StaffMember& s);
// Deletes the employee; members and lessons that carry the name keep it.
void deleteStaff(db::DataModule& dm, long long id);

// A new, blank position row to be typed in the grid; returns its 编号. The row is no
// position until it has a name: naming it (renamePosition) is what the log records.
long long addPosition(db::DataModule& dm);
// The name typed for a position (trimmed); false when it did not change. One
// transaction. Throws core::Error when the row no longer exists.
bool renamePosition(db::DataModule& dm, long long id, const QString& name);
void deletePosition(db::DataModule& dm, long long id);
// Removes position rows left blank (an added row nobody typed in); returns how many.
int dropBlankPositions(db::DataModule& dm);

} // namespace settings
