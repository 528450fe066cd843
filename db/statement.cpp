#include "db/statement.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "core/money.h"
#include "db/connection.h"

#include <sqlcipher/sqlite3.h>

namespace db {

QVariant toStored(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return QVariant();
    switch (v.typeId()) {
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(core::storedDateText(d)) : QVariant();
    }
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        return t.isValid() ? QVariant(core::dateTimeText(t)) : QVariant();
    }
    case QMetaType::Bool: return QVariant(v.toBool() ? 1LL : 0LL);
    default: break;
    }
    if (v.metaType() == QMetaType::fromType<core::Money>())
        return QVariant(v.value<core::Money>().yuan());
    return v;
}

QVariant bindable(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return QVariant();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short: return QVariant(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return QVariant(v.toDouble());
    default: return QVariant(v.toString());
    }
}

Statement::Statement(Connection& c, const QString& sql) : m_c(c), m_sql(sql) {
    if (!c.isOpen()) throw core::Error(QStringLiteral("数据库没有打开，请退出本程序后重新启动。"));
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(c.handle(), utf8.constData(), static_cast<int>(utf8.size()), &m_stmt, nullptr) !=
        SQLITE_OK)
        throw c.failure(sqlite3_extended_errcode(c.handle()));
    c.countStatement();
}

Statement::~Statement() {
    m_c.noteFinalized(m_stmt);
    sqlite3_finalize(m_stmt);
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK) throw m_c.failure(rc);
}

int Statement::parameterIndex(const QString& name) const {
    const QString full = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    const QByteArray key = full.toUtf8();
    // SQLite gives every occurrence of one name the same index, so one bind covers all.
    const int idx = sqlite3_bind_parameter_index(m_stmt, key.constData());
    if (idx == 0) throw core::Error(QStringLiteral("参数 %1 不存在").arg(full));
    return idx;
}

Statement& Statement::bind(const QString& name, const QVariant& value) { return bind(parameterIndex(name), value); }

Statement& Statement::bind(int idx, const QVariant& value) {
    const QVariant v = bindable(toStored(value));
    switch (v.typeId()) {
    case QMetaType::LongLong: check(sqlite3_bind_int64(m_stmt, idx, v.toLongLong())); break;
    case QMetaType::Double: check(sqlite3_bind_double(m_stmt, idx, v.toDouble())); break;
    case QMetaType::QString: {
        const QByteArray t = v.toString().toUtf8();
        check(sqlite3_bind_text(m_stmt, idx, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT));
        break;
    }
    default: check(sqlite3_bind_null(m_stmt, idx));
    }
    m_c.noteBound(m_stmt, idx, v);
    return *this;
}

QStringList Statement::parameterNames() const {
    QStringList names;
    const int n = sqlite3_bind_parameter_count(m_stmt);
    for (int i = 1; i <= n; ++i)
        if (const char* p = sqlite3_bind_parameter_name(m_stmt, i)) names << QString::fromUtf8(p);
    return names;
}

bool Statement::next() {
    if (!m_stepped) {
        m_stepped = true;
        m_c.beforeStatement(m_sql);
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw m_c.failure(sqlite3_extended_errcode(m_c.handle()));
}

void Statement::exec() {
    while (next()) {
    }
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    m_stepped = false;
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, i)); }

QVariant Statement::value(int i) const {
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_NULL: return QVariant();
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i)));
    }
    }
}

Statement::Type Statement::type(int i) const {
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: return Type::Integer;
    case SQLITE_FLOAT: return Type::Real;
    case SQLITE_NULL: return Type::Null;
    default: return Type::Text;
    }
}

long long Statement::integer(int i) const { return sqlite3_column_int64(m_stmt, i); }

double Statement::real(int i) const { return sqlite3_column_double(m_stmt, i); }

std::string_view Statement::utf8(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return {p ? p : "", static_cast<size_t>(sqlite3_column_bytes(m_stmt, i))};
}

int execute(Connection& c, const QString& sql, const QVariantMap& params) {
    Statement st(c, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) st.bind(it.key(), it.value());
    st.exec();
    return c.changes();
}

QVariant scalar(Connection& c, const QString& sql, const QVariantMap& params) {
    Statement st(c, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) st.bind(it.key(), it.value());
    return st.next() ? st.value(0) : QVariant();
}

} // namespace db
