#pragma once
// The settings file beside the program: section "tolva" with the preferred input method
// (key Input), the database password (key Password) and the folder of the automatic
// exit backup (key BackupFolder); a club on a database server names it (key Database) and
// each desk its own name (key Desk).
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

    // The club's database server (key Database, a postgresql:// URL); empty: the file.
    QString database() const;
    // The password for the server as the file gives it (key Password), empty when it gives
    // none: the server's user then finds it in ~/.pgpass. Never the file's default key.
    QString serverPassword() const;
    // This desk's name among several on one database (key Desk), the host name by default.
    QString desk() const;

    static QString defaultBackupFolder();

private:
    QString value(const char* key, const QString& fallback) const;
    QString m_file;
};

} // namespace core
