#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>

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
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolder(const QString& folder) { g_folder = QDir::cleanPath(folder); }

QString dataFolder() { return programFolder() + QStringLiteral("/data"); }

QString databaseFileIn(const QString& folder) { return QDir::cleanPath(folder) + QStringLiteral("/data/qmx.cld"); }

QString databaseFile() { return databaseFileIn(programFolder()); }

QString settingsFileIn(const QString& folder) {
    return QDir::cleanPath(folder) + QLatin1Char('/') + kSettingsName;
}

QString settingsFile() { return settingsFileIn(programFolder()); }

QString manualFile() { return programFolder() + QStringLiteral("/readme.htm"); }

} // namespace core
