#pragma once
// The settings file beside the program: section "tolva" with the preferred input method
// (key Input), the database password (key Password) and the folder of the automatic
// exit backup (key BackupFolder).
#include <QString>

namespace core {

inline constexpr const char* kDefaultDatabasePassword = "vq53nd28ksop";

class Settings {
public:
    explicit Settings(const QString& file);

    QString inputMethod() const;

    QString databasePassword() const;
    // Stores the database password; false when the file could not be written.
    bool setDatabasePassword(const QString& password);
    QString backupFolder() const;

    static QString defaultBackupFolder();

private:
    QString value(const char* key, const QString& fallback) const;
    QString m_file;
};

} // namespace core
