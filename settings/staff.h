#pragma once
// Staff (员工设置) as the other windows list them: the coaches and the membership
// advisors still working at the club, in the order they were entered.
#include <QStringList>

namespace db {
class DataModule;
}

namespace settings {

// 健身教练 and 私人教练 whose 状态 is "正常".
QStringList coachNames(db::DataModule& dm);
// 会籍顾问 whose 状态 is "正常".
QStringList consultantNames(db::DataModule& dm);

} // namespace settings
