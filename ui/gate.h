#pragma once
// The permission gate in front of every gated command.
#include <QtWidgets/qtwidgetsglobal.h> // a GUI-library header: rules code may not include it

#include <QString>

namespace db {
class DataModule;
}

namespace ui {

// The super user may use everything; any other operator only a function whose row in
// 工作人员操作权限 says yes. No row counts as no: a right nobody granted is not given.
bool mayUse(db::DataModule& dm, const QString& operatorName, const QString& function);

// Tests the signed-in operator; when refused shows `denial` (error icon) and returns false.
bool passGate(db::DataModule& dm, const QString& function, const QString& denial);

} // namespace ui
