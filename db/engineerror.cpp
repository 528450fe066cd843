/*
 * Turns a failure kind and the engine's own text into the message an operator reads, in most cases
 * with the engine's text appended as a last line. There are two sets of wording: engineMessage
 * speaks of an action that failed, openMessage of a database that would not open. openMessage
 * hands a wrong key or an unrecognised database to notADatabaseMessage, which looks at the file
 * itself to tell the causes apart. No state is kept, but some branches probe the disk when called,
 * so the answer reflects the file and folder at that moment.
 */
#include "db/engineerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace db {
namespace {

// The engine text is put into its own literal before being joined to the message, so a percent
// sign in a path already inside the message is not taken for a place marker.
QString withEngine(const QString& message, const QString& engineText) {
    if (engineText.isEmpty()) return message;
    return message + QStringLiteral("\n（数据库引擎：%1）").arg(engineText);
}

QString where(const QString& file) { return file.isEmpty() ? QString() : QStringLiteral("：") + file; }

// The page size every file of the program is written with.
constexpr qint64 kPageSize = 4096;

// What a file that failed to open appears to be. Encrypted is the remainder when no other sign
// fits, not a positive finding.
enum class Look { Missing, Unreadable, PlainDatabase, Text, WrongLength, Encrypted };

// The order of the tests matters: a 100-byte text file also has a wrong length, so text is tested
// before length to give the more exact answer.
Look look(const QString& file) {
    QFile f(file);
    if (!f.exists()) return Look::Missing;
    if (!f.open(QIODevice::ReadOnly)) return Look::Unreadable;
    const qint64 size = f.size();
    const QByteArray head = f.read(512);
    if (head.startsWith(QByteArrayLiteral("SQLite format 3"))) return Look::PlainDatabase;
    // Text: no control bytes other than white space in the first bytes (UTF-8 passes).
    bool text = !head.isEmpty();
    for (const char ch : head) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
        // bytes without this cast.
        const auto b = static_cast<unsigned char>(ch);
        // 29 of the 256 byte values fail here, so 512 bytes of encrypted data practically always
        // contain one and are not mistaken for text.
        if (b < 0x20 && b != '\n' && b != '\r' && b != '\t') {
            text = false;
            break;
        }
    }
    if (text) return Look::Text;
    // A whole file is a multiple of the page size; a copy cut off at 10000 bytes leaves 1808 over.
    if (size % kPageSize != 0) return Look::WrongLength;
    return Look::Encrypted;
}

} // namespace

QString integrityFailureText(const QStringList& rows) {
    // The check stops at the number of lines asked for; the count says "at least" then.
    const QString count = rows.size() >= 20 ? QStringLiteral("%1 处以上").arg(rows.size()) : QStringLiteral("%1 处").arg(rows.size());
    // Only the first row is quoted as the engine's text; the others show up in the count alone.
    return withEngine(QStringLiteral("数据库文件中有 %1损坏：数据页或索引与记录对不上。").arg(count),
                      rows.isEmpty() ? QString() : rows.front());
}

// Tries to create a real file instead of reading permission bits, so a read-only mount is noticed
// too. The probe is removed when it goes out of scope.
bool folderWritable(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tolva-probe-XXXXXX")));
    return probe.open();
}

QString engineMessage(Failure kind, const QString& engineText, const QString& file) {
    // An empty name must stay empty: QFileInfo would resolve it to the current directory, and the
    // CantOpen branch would then test an unrelated folder.
    const QString folder = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
    switch (kind) {
    case Failure::DiskFull:
        return withEngine(QStringLiteral("磁盘已满，本次操作没有保存%1。\n请在数据库所在的磁盘上腾出空间后再试。")
                              .arg(file.isEmpty() ? QString() : QStringLiteral("（数据库文件 %1）").arg(file)),
                          engineText);
    case Failure::ReadOnly:
        return withEngine(QStringLiteral("数据库文件是只读的，本次操作没有保存%1。\n请让当前用户可以写入该文件和它所在的文件夹。")
                              .arg(where(file)),
                          engineText);
    case Failure::IoError:
        return withEngine(QStringLiteral("读写数据库文件时出错%1。\n请检查磁盘是否还在、是否已满或有坏道。")
                              .arg(where(file)),
                          engineText);
    // Here NotADatabase is reported as damage, while openMessage treats it as a possible wrong
    // key.
    case Failure::Damaged:
    case Failure::NotADatabase:
        return withEngine(QStringLiteral("数据库文件已损坏%1。\n请用“数据恢复”从备份恢复。").arg(where(file)), engineText);
    case Failure::CantOpen:
        if (!folder.isEmpty() && QFileInfo::exists(folder) && !folderWritable(folder))
            return withEngine(QStringLiteral("数据库所在的文件夹是只读的：%1。\n程序要在数据库旁建立日志文件（-wal、-shm），"
                                             "请让当前用户可以写入该文件夹。")
                                  .arg(folder),
                              engineText);
        return withEngine(QStringLiteral("无法打开数据库文件%1。\n请确认文件和它所在的文件夹都在，并且当前用户可以读写。")
                              .arg(where(file)),
                          engineText);
    case Failure::Busy:
        return withEngine(QStringLiteral("数据库正被另一个程序使用%1，本次操作没有保存。请稍后再试。").arg(where(file)),
                          engineText);
    case Failure::LostConnection:
        return withEngine(QStringLiteral("与数据库的连接断开了%1，本次操作没有保存。\n请检查网络和数据库服务器后再试。").arg(where(file)),
                          engineText);
    case Failure::Serialization:
        return withEngine(QStringLiteral("另一处同时修改了同样的数据%1，本次操作没有保存。请再试一次。").arg(where(file)),
                          engineText);
    // Other, Constraint and WrongKey end here and show the engine's text alone, without the file
    // name.
    default: return engineText;
    }
}

QString openMessage(Failure kind, const QString& engineText, const QString& file, const QString& keyOrigin) {
    const QString folder = QFileInfo(file).absolutePath();
    switch (kind) {
    case Failure::NotADatabase:
    case Failure::WrongKey: return notADatabaseMessage(file, engineText, keyOrigin);
    case Failure::Damaged:
        return withEngine(QStringLiteral("数据库文件已损坏：%1。\n请从备份恢复。").arg(file), engineText);
    case Failure::ReadOnly:
        return withEngine(QStringLiteral("数据库文件是只读的：%1。\n请取消文件的只读属性，或让当前用户可以写入该文件。")
                              .arg(file),
                          engineText);
    case Failure::DiskFull:
        return withEngine(QStringLiteral("磁盘已满，无法打开数据库文件：%1。\n请在该磁盘上腾出空间后再启动。").arg(file),
                          engineText);
    case Failure::IoError:
        return withEngine(QStringLiteral("读取数据库文件时出错：%1。\n请检查磁盘是否还在、是否有坏道。").arg(file), engineText);
    case Failure::CantOpen:
        // Tested before the missing file, so a file absent from a read-only folder is reported as
        // a folder problem.
        if (QFileInfo::exists(folder) && !folderWritable(folder))
            return withEngine(QStringLiteral("数据库所在的文件夹是只读的：%1。\n程序要在数据库旁建立日志文件（-wal、-shm），"
                                             "请让当前用户可以写入该文件夹。")
                                  .arg(folder),
                              engineText);
        if (!QFileInfo::exists(file)) return QStringLiteral("找不到数据库文件：%1").arg(file);
        return withEngine(QStringLiteral("无法打开数据库文件：%1。\n请确认当前用户可以读写该文件和它所在的文件夹。").arg(file),
                          engineText);
    // Kinds without their own wording, such as Busy, still name the file here, unlike the default
    // in engineMessage.
    default: return withEngine(QStringLiteral("无法打开数据库文件：%1").arg(file), engineText);
    }
}

QString notADatabaseMessage(const QString& file, const QString& engineText, const QString& keyOrigin) {
    switch (look(file)) {
    case Look::Missing: return QStringLiteral("找不到数据库文件：%1").arg(file);
    case Look::Unreadable:
        return withEngine(QStringLiteral("无法读取数据库文件：%1。\n请让当前用户可以读写该文件。").arg(file), engineText);
    case Look::PlainDatabase:
        return withEngine(QStringLiteral("%1 是一个未加密的数据库，不是本系统的数据库文件。").arg(file), engineText);
    case Look::Text:
        return withEngine(QStringLiteral("%1 是一个文本文件，不是本系统的数据库文件。").arg(file), engineText);
    case Look::WrongLength:
        return withEngine(QStringLiteral("数据库文件已损坏（长度不对，可能只复制了一部分）：%1。\n请用“数据恢复”从备份恢复。")
                              .arg(file),
                          engineText);
    // Nothing in the file contradicts an encrypted database, so the key becomes the first suspect;
    // the final message still mentions damage, as the two cannot be told apart here.
    case Look::Encrypted: break;
    }
    const QString origin = keyOrigin.isEmpty() ? QString() : QStringLiteral("\n数据库密码取自%1。").arg(keyOrigin);
    // Both values go into one arg call, so a "%2" within the file's path is not replaced by the
    // key's origin.
    return withEngine(QStringLiteral("数据库密码不对，无法打开数据库文件：%1。%2\n请改回建立该文件（或上次更改密码）时的密码；"
                                     "若密码无误，则文件已损坏，请从备份恢复。")
                          .arg(file, origin),
                      engineText);
}

} // namespace db
