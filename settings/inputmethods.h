#pragma once
// The input methods the system offers to this program, and the preferred one kept in the
// settings file (section tolva, key Input), which start-up applies.
#include <QString>
#include <QStringList>

namespace settings {

// The input-method modules installed for Qt programs in `pluginFolder` (its
// platforminputcontexts folder), by the names a program selects them with ("ibus",
// "fcitx5", "compose" …), sorted; empty when the folder holds none.
QStringList inputMethodsIn(const QString& pluginFolder);
// The same for the Qt this program runs on.
QStringList installedInputMethods();

// Writes the preferred input method (trimmed; empty: the system's default) to the file.
void saveInputMethod(const QString& settingsFile, const QString& name);

} // namespace settings
