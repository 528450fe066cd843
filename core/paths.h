#pragma once
// Where the program keeps its files: the folder named by TOLVA_HOME (tests and tools run
// against a temporary folder), else the folder beside the executable when the user may
// write there, else (an installed program) the user's data folder, ~/.local/share/tolva.
#include <QString>

namespace core {

QString programFolder();            // with no trailing separator
QString userDataFolder();           // $XDG_DATA_HOME/tolva
bool inUserDataFolder();            // programFolder() is userDataFolder()
void setProgramFolder(const QString& folder); // overrides both of the above
QString dataFolder();               // programFolder()/data
QString databaseFile();             // programFolder()/data/qmx.cld
QString databaseFileIn(const QString& folder);
QString settingsFile();             // the program's path with ".INI"
QString settingsFileIn(const QString& folder);
QString manualFile();               // programFolder()/readme.htm

} // namespace core
