/*
 * Derives the names of Qt input-method modules from the file names in a plugin folder, loading
 * none of them, and stores a chosen name in an ini file.
 */
#include "settings/inputmethods.h"

#include "core/errors.h"

#include <QDir>
#include <QLibraryInfo>
#include <QSettings>

namespace settings {

QStringList inputMethodsIn(const QString& pluginFolder) {
    // Qt names these modules lib<name>platforminputcontextplugin.so; other systems drop
    // the "lib" or use another suffix.
    const QString suffix = QStringLiteral("platforminputcontextplugin");
    QStringList names;
    const QDir dir(pluginFolder + QStringLiteral("/platforminputcontexts"));
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files)) {
        // completeBaseName cuts only after the last dot: libibusplatforminputcontextplugin.so
        // loses .so, then lib, then the suffix, and ibus is left.
        QString base = f.completeBaseName();
        if (base.startsWith(QStringLiteral("lib"))) base = base.mid(3);
        if (!base.endsWith(suffix, Qt::CaseInsensitive)) continue;
        base.chop(suffix.size());
        if (!base.isEmpty() && !names.contains(base)) names << base;
    }
    names.sort();
    return names;
}

QStringList installedInputMethods() { return inputMethodsIn(QLibraryInfo::path(QLibraryInfo::PluginsPath)); }

void saveInputMethod(const QString& settingsFile, const QString& name) {
    QSettings ini(settingsFile, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("tolva"));
    ini.setValue(QStringLiteral("Input"), name.trimmed());
    ini.endGroup();
    // Writes now, so that status() can report a failure here; left to the destructor, it would go
    // unnoticed.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw core::Error(QStringLiteral("设置文件无法写入：") + settingsFile);
}

} // namespace settings
