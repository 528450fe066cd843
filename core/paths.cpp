#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace core {
namespace {
QString g_folder;

// The settings file is named after the program file (tolva -> tolva.INI); the tools
// and tests that work on the same folder read the same file.
const QString kSettingsName = QStringLiteral("tolva.INI");
} // namespace

QString programFolder() {
    if (!g_folder.isEmpty()) return g_folder;
    const QByteArray env = qgetenv("TOLVA_HOME");
    if (!env.isEmpty()) return QDir::cleanPath(QString::fromLocal8Bit(env));
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath();
        return QFileInfo(beside).isWritable() ? beside : userDataFolder();
    }
    return QDir::currentPath();
}

QString userDataFolder() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/tolva"));
}

bool inUserDataFolder() { return programFolder() == userDataFolder(); }

void setProgramFolder(const QString& folder) { g_folder = QDir::cleanPath(folder); }

QString dataFolder() { return programFolder() + QStringLiteral("/data"); }

QString databaseFileIn(const QString& folder) { return QDir::cleanPath(folder) + QStringLiteral("/data/qmx.cld"); }

QString databaseFile() { return databaseFileIn(programFolder()); }

QString settingsFileIn(const QString& folder) {
    return QDir::cleanPath(folder) + QLatin1Char('/') + kSettingsName;
}

QString settingsFile() { return settingsFileIn(programFolder()); }

QString manualFile() {
    const QString own = programFolder() + QStringLiteral("/readme.htm");
    // An installed program's manual stays beside it when the club lives in the user's folder.
    if (QFileInfo::exists(own) || !QCoreApplication::instance()) return own;
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/readme.htm");
    return QFileInfo::exists(installed) ? installed : own;
}

} // namespace core
