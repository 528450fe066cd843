#include "settings/staff.h"

#include "db/datamodule.h"
#include "db/statement.h"

namespace settings {
namespace {

const QString kCoaches = QStringLiteral(
    "select [姓名] from [员工设置] where ([职务]='健身教练' or [职务]='私人教练') and [状态]='正常' order by [编号]");
const QString kConsultants =
    QStringLiteral("select [姓名] from [员工设置] where [职务]='会籍顾问' and [状态]='正常' order by [编号]");

QStringList names(db::DataModule& dm, const QString& sql) {
    db::Statement st(dm.mainADOC, sql);
    QStringList out;
    while (st.next()) out << st.value(0).toString();
    return out;
}

} // namespace

QStringList coachNames(db::DataModule& dm) { return names(dm, kCoaches); }
QStringList consultantNames(db::DataModule& dm) { return names(dm, kConsultants); }

} // namespace settings
