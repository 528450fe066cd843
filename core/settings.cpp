/*
 * Reads and writes the program's INI file, in its "tolva" group. A Settings object keeps just the
 * file name: value() opens the file for each question, so a stored change is seen by the next
 * read. The getters differ in what they make of a missing key.
 */
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSysInfo>

namespace core {

Settings::Settings(const QString& file) : m_file(file) {}

QString Settings::value(const char* key, const QString& fallback) const {
    QSettings ini(m_file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("tolva"));
    return ini.value(QLatin1String(key), fallback).toString();
}

QString Settings::inputMethod() const { return value("Input", QString()); }

QString Settings::databasePassword() const {
    // The fallback applies when the key is absent; a key that is present but empty gives an empty
    // password.
    return value("Password", QString::fromLatin1(kDefaultDatabasePassword));
}

bool Settings::setDatabasePassword(const QString& password) {
    {
        QSettings ini(m_file, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("tolva"));
        ini.setValue(QStringLiteral("Password"), password);
        ini.endGroup();
        ini.sync();
        if (ini.status() != QSettings::NoError) return false;
    }
    // The file holds the key of the database: readable by its owner only.
    QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
    // Reading back proves that the file now yields this very password, not merely that the write
    // reported no error.
    return databasePassword() == password;
}

QString Settings::database() const { return value("Database", QString()).trimmed(); }

// Same key as databasePassword(), but an absent one stays empty, so the file's default is not sent
// to a server.
QString Settings::serverPassword() const { return value("Password", QString()); }

QString Settings::desk() const {
    const QString d = value("Desk", QString()).trimmed();
    // A blank name counts as none, unlike a blank backup folder, which is returned as it stands.
    return d.isEmpty() ? QSysInfo::machineHostName() : d;
}

QString Settings::backupFolder() const { return value("BackupFolder", defaultBackupFolder()); }

QString Settings::defaultBackupFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("D:\\pabak");
#else
    return QDir::homePath() + QStringLiteral("/pabak");
#endif
}

} // namespace core
