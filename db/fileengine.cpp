/*
 * Runs SQL on an encrypted SQLite file through the SQLCipher library and turns its result codes
 * into exceptions. open() keys the handle, proves the key and leaves m_db and m_file set;
 * statements compiled from then on borrow that handle and carry the file name for their own
 * failures. Scripts go through run() and single statements through prepareText(), and both report
 * through failure(), which reads the handle's last error. settle() is a separate step that open()
 * does not take. copyTo() writes through a second handle, on the target, and closes it before the
 * file is synced.
 */
#include "db/fileengine.h"

#include "core/errors.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/engineerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace db {
namespace {

// Every file of the program is written in pages of this size.
constexpr qint64 kPageSize = 4096;

// The engine's failure for its result code: its own text, and the operator's words for
// the file.
EngineError fileFailure(sqlite3* db, int code, const QString& file) {
    // The handle keeps only its latest error, so this must run before any other call on it.
    // Without a handle, the generic text for the code has to do.
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    Failure kind = fileFailureKind(code);
    // A full disk met while growing the shared-memory or journal file comes back as an
    // I/O error; the system's own error number tells it apart.
    if (kind == Failure::IoError && db && sqlite3_system_errno(db) == ENOSPC) kind = Failure::DiskFull;
    // A function that writes (the export of a compaction) reports a full disk as a plain
    // error carrying the engine's disk-full text.
    if ((code & 0xff) == SQLITE_ERROR && text == QString::fromUtf8(sqlite3_errstr(SQLITE_FULL))) kind = Failure::DiskFull;
    // Built last, because the two corrections above may have changed the kind, and the kind picks
    // the operator's wording.
    return EngineError(kind, text, engineMessage(kind, text, file));
}

// A statement keeps what its failures need (the handle stays valid until the last
// statement is finalized, even past the engine's close).
class FileStatement final : public EngineStatement {
public:
    // Takes over st, which the destructor finalizes; db is only borrowed, to read the details of
    // an error.
    FileStatement(sqlite3* db, sqlite3_stmt* st, const QString& file) : m_db(db), m_st(st), m_file(file) {}
    ~FileStatement() override { sqlite3_finalize(m_st); }
    FileStatement(const FileStatement&) = delete;
    FileStatement& operator=(const FileStatement&) = delete;

    int parameterCount() const override { return sqlite3_bind_parameter_count(m_st); }
    QString parameterName(int index) const override {
        const char* p = sqlite3_bind_parameter_name(m_st, index);
        return p ? QString::fromUtf8(p) : QString();
    }
    // The name includes its prefix, as in ":file". An unknown name gives 0, and since parameters
    // count from 1, a bind at 0 is refused by the engine and throws.
    int parameterIndex(const QByteArray& name) const override {
        return sqlite3_bind_parameter_index(m_st, name.constData());
    }
    // Only LongLong, Double and QString carry a value here; any other type id, a plain int
    // included, is bound as NULL, so a caller converts its values first.
    void bind(int index, const QVariant& v) override {
        int rc;
        switch (v.typeId()) {
        case QMetaType::LongLong: rc = sqlite3_bind_int64(m_st, index, v.toLongLong()); break;
        case QMetaType::Double: rc = sqlite3_bind_double(m_st, index, v.toDouble()); break;
        case QMetaType::QString: {
            const QByteArray t = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes the engine take its own copy, needed because t is gone at the
            // end of this case. An empty string is bound as text of length 0, not as NULL.
            rc = sqlite3_bind_text(m_st, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        default: rc = sqlite3_bind_null(m_st, index);
        }
        if (rc != SQLITE_OK) throw fileFailure(m_db, rc, m_file);
    }
    // True means a row is ready to read, false that the statement has finished; everything else, a
    // busy database included, throws.
    bool step() override {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw fileFailure(m_db, sqlite3_extended_errcode(m_db), m_file);
    }
    // The engine's return value repeats the failure of the last step, which step() has already
    // thrown. Bound values survive a reset, so a statement run again needs only the changed ones
    // bound.
    void reset() override { sqlite3_reset(m_st); }
    int columnCount() const override { return sqlite3_column_count(m_st); }
    QString columnName(int i) const override { return QString::fromUtf8(sqlite3_column_name(m_st, i)); }
    QVariant value(int i) const override {
        switch (sqlite3_column_type(m_st, i)) {
        case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_st, i)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_st, i));
        case SQLITE_NULL: return QVariant();
        default: {
            // The text is fetched before its length: the first call may convert the value to
            // UTF-8, and the second then gives the size of the converted form. Blobs take this
            // path too and are read as UTF-8.
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
            return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(m_st, i)));
        }
        }
    }
    ValueType type(int i) const override {
        switch (sqlite3_column_type(m_st, i)) {
        case SQLITE_INTEGER: return ValueType::Integer;
        case SQLITE_FLOAT: return ValueType::Real;
        case SQLITE_NULL: return ValueType::Null;
        default: return ValueType::Text;
        }
    }
    // A NULL column reads as 0 here and as 0.0 in real(); type() is what tells it from a stored
    // zero.
    long long integer(int i) const override { return sqlite3_column_int64(m_st, i); }
    double real(int i) const override { return sqlite3_column_double(m_st, i); }
    // The view points into the engine's own memory and holds only until the next step, reset or
    // finalize, so a caller that keeps the text copies it. NULL gives an empty view.
    std::string_view utf8(int i) const override {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
        return {p ? p : "", static_cast<size_t>(sqlite3_column_bytes(m_st, i))};
    }
    // The same pointer that the callback in setTrace() passes first, so a traced statement can be
    // matched to its object.
    const void* traceKey() const override { return m_st; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st;
    QString m_file;
};

// A copy's failure in the operator's words; the engine's text follows for support.
QString copyFailure(int code, int systemErrno, const QString& engineText, const QString& target) {
    const QString shown = QDir::toNativeSeparators(target);
    QString message;
    if ((code & 0xff) == SQLITE_FULL || systemErrno == ENOSPC)
        message = QStringLiteral("磁盘已满，无法写入 %1。\n请在该磁盘上腾出空间，或换一个位置后再试。").arg(shown);
    else if ((code & 0xff) == SQLITE_CANTOPEN || (code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_PERM ||
             systemErrno == EACCES || systemErrno == EPERM || systemErrno == EROFS)
        message = QStringLiteral("无法写入 %1：当前用户不能在该文件夹中建立文件，或者文件是只读的。").arg(shown);
    else if ((code & 0xff) == SQLITE_IOERR)
        message = QStringLiteral("写入 %1 时出错，请检查磁盘是否还在、是否有坏道。").arg(shown);
    else
        message = QStringLiteral("无法写入 %1。").arg(shown);
    return engineText.isEmpty() ? message : message + QStringLiteral("\n（数据库引擎：%1）").arg(engineText);
}

// The engine's commit syncs the copy already; this also covers a file system that
// delays the size change.
bool syncToDisk(const QString& file) {
    // Call this only once the engine has closed the file, as closing this descriptor would drop
    // locks the process still holds on it. A read-only descriptor is enough for fsync.
    const QByteArray path = QFile::encodeName(file);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// An error of the engine as it reported it: its own text is also the message until the
// connection words it for the operator.
EngineError raw(Failure kind, const QString& text) { return EngineError(kind, text, text); }

} // namespace

// The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067 = 8 * 256
// + 19, and 19 is SQLITE_CONSTRAINT. WrongKey is not returned, because the engine answers a wrong
// key with SQLITE_NOTADB as well.
Failure fileFailureKind(int code) {
    switch (code & 0xff) {
    case SQLITE_OK: return Failure::Other;
    case SQLITE_FULL: return Failure::DiskFull;
    case SQLITE_READONLY: return Failure::ReadOnly;
    case SQLITE_IOERR: return Failure::IoError;
    case SQLITE_CORRUPT: return Failure::Damaged;
    case SQLITE_NOTADB: return Failure::NotADatabase;
    case SQLITE_CANTOPEN: return Failure::CantOpen;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Failure::Busy;
    case SQLITE_CONSTRAINT: return Failure::Constraint;
    default: return Failure::Other;
    }
}

FileEngine& requireFileEngine(Connection& c, const QString& feature) {
    if (FileEngine* f = c.fileEngine()) return *f;
    throw core::Error(QStringLiteral("“%1”只用于本机的数据库文件；当前的数据库不是数据库文件，请用数据库服务器自己的工具。").arg(feature));
}

FileEngine::~FileEngine() { close(); }

const Dialect& FileEngine::dialect() const { return fileDialect(); }

EngineError FileEngine::failure(int code) const { return fileFailure(m_db, code, m_file); }

// Goes the other way from fileFailureKind(), to the engine's standard text for a kind. Kinds that
// a file cannot produce share the plain error text with Other.
QString FileEngine::failureText(Failure kind) const {
    switch (kind) {
    case Failure::DiskFull: return QString::fromUtf8(sqlite3_errstr(SQLITE_FULL));
    case Failure::Busy: return QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY));
    case Failure::Damaged: return QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT));
    case Failure::NotADatabase:
    case Failure::WrongKey: return QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB));
    case Failure::Constraint: return QString::fromUtf8(sqlite3_errstr(SQLITE_CONSTRAINT));
    case Failure::ReadOnly: return QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY));
    case Failure::CantOpen: return QString::fromUtf8(sqlite3_errstr(SQLITE_CANTOPEN));
    case Failure::IoError: return QString::fromUtf8(sqlite3_errstr(SQLITE_IOERR));
    case Failure::LostConnection:
    case Failure::Serialization:
    case Failure::Other: break;
    }
    return QString::fromUtf8(sqlite3_errstr(SQLITE_ERROR));
}

void FileEngine::open(const QString& file, const QString& key, Mode mode) {
    close();
    // Every file is whole pages long: anything else was cut short (a copy broken off)
    // and is refused before the engine meets the missing pages halfway through an action.
    if ((mode == Mode::Existing || mode == Mode::ReadOnly) && QFileInfo(file).size() % kPageSize != 0) throw raw(Failure::NotADatabase, QString());
    // A missing file has size 0 and passes the test above, so it is the engine that reports it.
    sqlite3* h = nullptr;
    int rc;
    if (mode == Mode::Snapshot) {
        // "immutable": nobody writes the file, so the engine takes no lock and makes no
        // -wal or -shm beside it.
        const QByteArray uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded() + "?immutable=1";
        rc = sqlite3_open_v2(uri.constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        const QByteArray path = file.toUtf8();
        // Without the CREATE flag a missing file is an error and not a new, empty database.
        // READWRITE falls back to read-only when the system denies writing, and still succeeds,
        // hence the check after the open.
        const int flags = mode == Mode::Create     ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                          : mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                                   : SQLITE_OPEN_READWRITE;
        rc = sqlite3_open_v2(path.constData(), &h, flags, nullptr);
    }
    if (rc != SQLITE_OK) {
        // The engine usually hands back a handle even when the open fails; text and code are read
        // from it before it is closed.
        const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
        const int code = h ? sqlite3_extended_errcode(h) : rc;
        sqlite3_close(h);
        throw raw(fileFailureKind(code), msg);
    }
    // A file the operating system lets us read only: every later write would fail.
    if ((mode == Mode::Existing || mode == Mode::Create) && sqlite3_db_readonly(h, "main") == 1) {
        sqlite3_close(h);
        throw raw(Failure::ReadOnly, QString());
    }
    const QByteArray k = key.toUtf8();
    // Must come before anything reads a page. The call does not test the key, so a wrong one shows
    // only at the first read below.
    sqlite3_key(h, k.constData(), static_cast<int>(k.size()));
    // Set before the key is proved because run() and failure() work on these members; the catch
    // below undoes it through close().
    m_db = h;
    m_file = file;
    // The trace outlives close(), so it is put on each new handle, and here early enough to see
    // the opening statements as well.
    if (m_trace) setTrace(m_trace);
    try {
        // The page size must be set after every key, before the first read.
        run("PRAGMA cipher_page_size = 4096;");
        // Proves the key: a wrong key or a file that is no database fails here.
        run("SELECT count(*) FROM sqlite_master;");
        // The page cache of the program's own connection: a check's index pass is more
        // than twice as slow with the engine's small default.
        if (mode == Mode::Snapshot) run("PRAGMA cache_size = -65536; PRAGMA temp_store = MEMORY;");
    } catch (const EngineError& e) {
        close();
        // run() has already worded the failure for the operator; this keeps the kind and puts the
        // engine's own text back as the message, which open() promises its caller.
        throw raw(e.kind(), e.engineText());
    }
}

// The log mode is recorded in the file, but the other three settings belong to the connection and
// are lost when it closes, so they are needed after every open. A negative cache size counts KiB:
// 65536 KiB is 64 MiB, or 16384 pages of 4096 bytes.
void FileEngine::settle() {
    run("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA temp_store = MEMORY; PRAGMA cache_size = -65536;");
}

void FileEngine::close() {
    if (!m_db) return;
    // The _v2 form accepts statements that are still alive: the handle then lingers until the last
    // of them is finalized. The plain form would refuse with SQLITE_BUSY and stay open.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_file.clear();
}

std::unique_ptr<EngineStatement> FileEngine::prepare(const Translation& sql) { return prepareText(sql.sql); }

// Compiles the first statement of the text and ignores what follows it; a script of several
// belongs in run().
std::unique_ptr<EngineStatement> FileEngine::prepareText(const QByteArray& sql) {
    if (!m_db) throw core::Error(QStringLiteral("数据库没有打开，请退出本程序后重新启动。"));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
        throw failure(sqlite3_extended_errcode(m_db));
    return std::make_unique<FileStatement>(m_db, st, m_file);
}

// Runs the statements in order, drops any rows and stops at the first failure. What ran before it
// stays done unless a transaction surrounds the script.
void FileEngine::run(const char* sql) {
    if (!m_db) throw core::Error(QStringLiteral("数据库没有打开，请退出本程序后重新启动。"));
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw failure(sqlite3_extended_errcode(m_db));
}

void FileEngine::execScript(const QByteArray& sql) { run(sql.constData()); }

// The temporary byte array lives to the end of the full expression, so the pointer holds for the
// whole run.
void FileEngine::beginWrite() { run(dialect().writeBegin().toUtf8().constData()); }

void FileEngine::commit() { run("COMMIT;"); }

// The result is ignored on purpose: after a full disk or an I/O error the engine may have rolled
// back by itself, and then this only reports that no transaction is active.
void FileEngine::rollback() noexcept {
    if (m_db) sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
}

// Asks the engine and keeps no flag, so it is also right after the engine has ended a transaction
// on its own.
bool FileEngine::inTransaction() const { return m_db && sqlite3_get_autocommit(m_db) == 0; }

long long FileEngine::insertedId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

int FileEngine::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }

// May be called before open(): the function is kept and installed once there is a handle. An empty
// function switches tracing off.
void FileEngine::setTrace(StatementTrace trace) {
    m_trace = std::move(trace);
    if (!m_db) return;
    if (!m_trace) {
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        return;
    }
    sqlite3_trace_v2(
        m_db, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* p, void* x) -> int {
            // A trigger's body is reported as "-- <trigger>": it runs inside its statement.
            const char* text = static_cast<const char*>(x);
            if (text && text[0] == '-' && text[1] == '-') return 0;
            auto* st = static_cast<sqlite3_stmt*>(p);
            // sqlite3_sql gives the text with its placeholders, so bound values do not reach the
            // trace.
            static_cast<FileEngine*>(context)->m_trace(st, QByteArray(sqlite3_sql(st)), sqlite3_bind_parameter_count(st));
            return 0;
        },
        this);
}

// Collects one field, counted from 0, of every row; a NULL becomes an empty string.
QStringList FileEngine::column(const QString& sql, int col) {
    QStringList out;
    const std::unique_ptr<EngineStatement> st = prepareText(sql.toUtf8());
    while (st->step()) out << st->value(col).toString();
    return out;
}

QStringList FileEngine::integrityCheck(bool full, int limit) {
    return column((full ? QStringLiteral("PRAGMA integrity_check(%1)") : QStringLiteral("PRAGMA quick_check(%1)")).arg(limit));
}

bool FileEngine::checkpoint() {
    const std::unique_ptr<EngineStatement> st = prepareText(QByteArrayLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    // One row: busy, frames in the log, frames written back.
    return st->step() && st->value(0).toInt() == 0;
}

// Not to be called inside a transaction, where the engine refuses to leave the log mode.
void FileEngine::rekey(const QString& newKey) {
    // The key of a file is changed with the rollback journal, not the log.
    run("PRAGMA journal_mode = DELETE;");
    const QByteArray k = newKey.toUtf8();
    if (sqlite3_rekey(m_db, k.constData(), static_cast<int>(k.size())) != SQLITE_OK)
        throw failure(sqlite3_extended_errcode(m_db));
    run("PRAGMA journal_mode = WAL;");
}

void FileEngine::copyTo(const QString& target, const QString& key) {
    if (!m_db) throw core::Error(QStringLiteral("数据库没有打开，请退出本程序后重新启动。"));
    sqlite3* copy = nullptr;
    // Always throws. The text and the system's error number belong to the handle, so both are read
    // before it is closed; closing a null handle does nothing.
    const auto fail = [&](int code) {
        const QString text = copy ? QString::fromUtf8(sqlite3_errmsg(copy)) : QString::fromUtf8(sqlite3_errstr(code));
        const int systemErrno = copy ? sqlite3_system_errno(copy) : 0;
        sqlite3_close_v2(copy);
        throw core::Error(copyFailure(code, systemErrno, text, target));
    };
    const QByteArray path = target.toUtf8();
    if (const int rc = sqlite3_open_v2(path.constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        rc != SQLITE_OK)
        fail(copy ? sqlite3_extended_errcode(copy) : rc);
    const QByteArray k = key.toUtf8();
    sqlite3_key(copy, k.constData(), static_cast<int>(k.size()));
    // The page size of every file of the program, set after the key as on every open.
    if (sqlite3_exec(copy, "PRAGMA cipher_page_size = 4096;", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sqlite3_extended_errcode(copy));
    // The target's key and page size must be settled by now, as this writes its pages. Errors of
    // the backup are recorded on the target's handle, which is where fail() looks.
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", m_db, "main");
    if (!backup) fail(sqlite3_extended_errcode(copy));
    // -1 copies all the pages in one call, so no write through another connection can fall between
    // two steps.
    const int stepped = sqlite3_backup_step(backup, -1);
    // Needed whatever the step returned, because it frees the backup; until then the target cannot
    // be closed.
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) fail(stepped == SQLITE_OK ? finished : stepped);
    if (finished != SQLITE_OK) fail(finished);
    // The plain close, unlike the _v2 form, reports a handle still in use instead of putting the
    // close off. On failure the handle stays valid, so fail() can still read and release it.
    if (const int rc = sqlite3_close(copy); rc != SQLITE_OK) fail(rc);
    copy = nullptr;
    // With copy null, fail() takes the generic text and error number 0, so the operator gets the
    // write-error message.
    if (!syncToDisk(target)) fail(SQLITE_IOERR);
}

int FileEngine::schemaVersion() {
    const QStringList v = column(QStringLiteral("PRAGMA user_version"));
    return v.isEmpty() ? 0 : v.front().toInt();
}

void FileEngine::setSchemaVersion(int version) {
    run(QStringLiteral("PRAGMA user_version = %1;").arg(version).toUtf8().constData());
}

// The engine's own tables, such as sqlite_sequence, are listed too when the file has them.
QStringList FileEngine::tableNames() {
    return column(QStringLiteral("select name from main.sqlite_master where type='table' order by name"));
}

// Field 1 of table_info is the column's name. An unknown table gives no rows and so an empty list,
// which addKeyColumn() relies on.
QStringList FileEngine::columnNames(const QString& table) {
    return column(QStringLiteral("PRAGMA table_info([%1])").arg(table), 1);
}

QStringList FileEngine::columnDefinitions(const QString& table) {
    QStringList out;
    auto st = prepareText(QStringLiteral("PRAGMA main.table_info([%1])").arg(table).toUtf8());
    while (st->step()) {
        // Field 4 holds the default as SQL source, quotes included, so it can be pasted back as it
        // is: name a, type TEXT and default 'x' give [a] TEXT DEFAULT 'x'.
        const QVariant byDefault = st->value(4);
        out << QStringLiteral("[%1] %2").arg(st->value(1).toString(), st->value(2).toString()) +
                   (byDefault.isNull() ? QString() : QStringLiteral(" DEFAULT ") + byDefault.toString());
    }
    return out;
}

QStringList FileEngine::indexDefinitions(const QString& table) {
    QStringList out;
    // Indexes the engine makes by itself for a UNIQUE or PRIMARY KEY rule have no SQL and are left
    // out. The name stands inside a string literal, so its quotes are doubled.
    auto st = prepareText(QStringLiteral("select sql from main.sqlite_master where type='index' and tbl_name='%1' "
                                         "and sql is not null order by name")
                              .arg(QString(table).replace(QLatin1Char('\''), QStringLiteral("''")))
                              .toUtf8());
    while (st->step()) out << st->value(0).toString();
    return out;
}

void FileEngine::addKeyColumn(const QString& table, const QString& key, const QString& keyType) {
    const QStringList names = columnNames(table);
    if (names.isEmpty() || names.contains(key)) return;
    const QStringList definitions = columnDefinitions(table);
    // Read before the script runs, since dropping the table removes its indexes from the schema.
    const QStringList indexes = indexDefinitions(table);
    QStringList quoted;
    for (const QString& n : names) quoted << QLatin1Char('[') + n + QLatin1Char(']');
    const QString columns = quoted.join(QLatin1Char(','));
    const QString keyed = table + QLatin1Char('_') + key;
    QString sql = QStringLiteral("CREATE TABLE main.[%1] (%2, [%3] %4);")
                      .arg(keyed, definitions.join(QStringLiteral(", ")), key, keyType);
    // For table T with columns a and b and key ID this reads: INSERT INTO main.[T_ID]
    // ([a],[b],[ID]) SELECT [a],[b],rowid FROM main.[T] ORDER BY rowid. All arguments go in at one
    // pass, so a percent sign in a name is not taken for a placeholder.
    sql += QStringLiteral("INSERT INTO main.[%1] (%2,[%3]) SELECT %2,rowid FROM main.[%4] ORDER BY rowid;")
               .arg(keyed, columns, key, table);
    sql += QStringLiteral("DROP TABLE main.[%1]; ALTER TABLE main.[%2] RENAME TO [%1];").arg(table, keyed);
    // The saved statements name the original table, so they can run only after the rename.
    for (const QString& index : indexes) sql += index + QLatin1Char(';');
    // The script opens no transaction, so its steps stand or fall together only inside one the
    // caller has begun.
    execScript(sql.toUtf8());
}

// The minus sign makes the engine read the number as KiB; without it, it would mean pages.
void FileEngine::setCacheSize(int kib) { run(QStringLiteral("PRAGMA cache_size = -%1;").arg(kib).toUtf8().constData()); }

void FileEngine::exportCompactCopy(const QString& target, const QString& key) {
    // The engine has no VACUUM INTO; its export function writes every table, index and the
    // row-number counters into an attached, empty file keyed as the live one.
    {
        // The inner block finalizes the statement before the export begins. Binding the path and
        // the key spares quoting them, and a failed attach throws here, outside the try, with
        // nothing to detach.
        const std::unique_ptr<EngineStatement> attach =
            prepareText(QByteArrayLiteral("ATTACH DATABASE :file AS [compact] KEY :key"));
        attach->bind(attach->parameterIndex(":file"), target);
        attach->bind(attach->parameterIndex(":key"), key);
        attach->step();
    }
    const auto rows = [this](const QString& schema, const QString& table) {
        const QStringList n = column(QStringLiteral("select count(*) from [%1].[%2]").arg(schema, table));
        return n.isEmpty() ? 0LL : n.front().toLongLong();
    };
    try {
        // The page size has to be set before the first page is written. With its journal off the
        // target cannot be rolled back, so its content counts for nothing after a throw.
        run("PRAGMA [compact].cipher_page_size = 4096; PRAGMA [compact].journal_mode = OFF;");
        // The script begins its own transaction, so the caller must not have one open.
        run("BEGIN; SELECT sqlcipher_export('compact'); COMMIT;");
        // The export does not carry the schema version over, so it is set by hand.
        run(QStringLiteral("PRAGMA [compact].user_version = %1;").arg(schemaVersion()).toUtf8().constData());
        for (const QString& t : tableNames()) {
            const long long before = rows(QStringLiteral("main"), t);
            const long long after = rows(QStringLiteral("compact"), t);
            if (before != after)
                throw core::Error(QStringLiteral("新文件中的表“%1”只有 %2 行，原文件有 %3 行。").arg(t).arg(after).arg(before));
        }
    } catch (...) {
        // The transaction is ended first, because a database taking part in one cannot be
        // detached.
        if (inTransaction()) rollback();
        // Called directly and not through run(), so that a failure here cannot replace the
        // exception being passed on.
        sqlite3_exec(m_db, "DETACH DATABASE [compact]", nullptr, nullptr, nullptr);
        throw;
    }
    run("DETACH DATABASE [compact]");
}

} // namespace db
