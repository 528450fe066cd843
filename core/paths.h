#pragma once
// Where the program keeps its files: the folder beside the executable, or the folder
// named by TOLVA_HOME (tests and tools run against a temporary folder).
#include <QString>

namespace core {

QString programFolder();            // with no trailing separator
void setProgramFolder(const QString& folder); // overrides both of the above
QString dataFolder();               // programFolder()/data
QString databaseFile();             // programFolder()/data/qmx.cld
QString databaseFileIn(const QString& folder);
QString settingsFile();             // the program's path with ".INI"
QString settingsFileIn(const QString& folder);
QString manualFile();               // programFolder()/readme.htm

} // namespace core
