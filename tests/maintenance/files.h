#pragma once
// Files for the maintenance tests: bytes in and out, a backup made the plain way, a page
// of a database file damaged on disk.
#include "db/connection.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <sqlcipher/sqlite3.h>

namespace files {

inline const QString kKey = QStringLiteral("vq53nd28ksop");

inline QByteArray read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

inline void write(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(content);
}

// Every file of a folder, sorted (to see that nothing was left behind).
inline QStringList listing(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs statements on a file with the raw engine (a file this program would refuse).
inline void rawExec(const QString& file, const QString& key, const QString& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &h), SQLITE_OK);
    if (!key.isEmpty()) {
        const QByteArray k = key.toUtf8();
        sqlite3_key(h, k.constData(), static_cast<int>(k.size()));
        sqlite3_exec(h, "PRAGMA cipher_page_size = 4096;", nullptr, nullptr, nullptr);
    }
    char* err = nullptr;
    const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(h);
}

// Changes a few bytes in the middle of page `page` (from 1) of a closed file.
inline void damagePage(const QString& file, qint64 page) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 at = (page - 1) * 4096 + 2000;
    ASSERT_LT(at, f.size());
    f.seek(at);
    QByteArray b = f.read(16);
    for (char& c : b) c = static_cast<char>(~c);
    f.seek(at);
    f.write(b);
}

inline qint64 pages(const QString& file) { return QFile(file).size() / 4096; }

} // namespace files
