/*
 * Turns typed values into the few forms an engine takes and runs one prepared statement with them.
 * A bound value passes through toStored and then bindable, and the result goes both to the engine
 * and to the connection's note of bound values. The order of use is construct, bind, then next()
 * or exec(), with reset() before another run. The connection is held by reference, so it must
 * outlive the statement.
 */
#include "db/statement.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "core/money.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/engine.h"

namespace db {

QVariant toStored(const QVariant& v) { return toStored(v, fileDialect()); }

QVariant toStored(const QVariant& v, const Dialect& d) {
    if (v.isNull() || !v.isValid()) return QVariant();
    switch (v.typeId()) {
    case QMetaType::QDate: {
        // In Qt 6 a QVariant holding an invalid QDate is not itself null, so it passes the first
        // test and has to be caught here.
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
    // Money is a custom type without a case label above; its cents go to the dialect, which picks
    // the stored form.
    if (v.metaType() == QMetaType::fromType<core::Money>())
        return d.money(v.value<core::Money>().cents());
    return v;
}

namespace {
// A stored value as the engine takes it: null, a 64-bit integer, a double or a text.
QVariant bindable(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return QVariant();
    // Bool has no case because toStored has already made it 1 or 0.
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
} // namespace

Statement::Statement(Connection& c, const QString& sql) : m_c(c), m_sql(sql) {
    if (!c.isOpen()) throw core::Error(QStringLiteral("数据库没有打开，请退出本程序后重新启动。"));
    // The engine gets the translated text, while m_sql keeps the caller's own for beforeStatement.
    m_stmt = c.engine()->prepare(c.translated(sql));
    c.countStatement();
}

Statement::~Statement() {
    // This body runs before m_stmt is destroyed, so its key can still be read.
    if (m_stmt) m_c.noteFinalized(m_stmt->traceKey());
}

Statement& Statement::bind(const QString& name, const QVariant& value) {
    const QString full = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    // Every occurrence of one name has the same number, so one bind covers all.
    const int idx = m_stmt->parameterIndex(full.toUtf8());
    // Parameter numbers start at 1; 0 means the name is not in the statement.
    if (idx == 0) throw core::Error(QStringLiteral("参数 %1 不存在").arg(full));
    const QVariant v = bindable(toStored(value, m_c.dialect()));
    m_stmt->bind(idx, v);
    m_c.noteBound(m_stmt->traceKey(), idx, v);
    return *this;
}

QStringList Statement::parameterNames() const {
    QStringList names;
    const int n = m_stmt->parameterCount();
    for (int i = 1; i <= n; ++i)
        if (const QString p = m_stmt->parameterName(i); !p.isEmpty()) names << p;
    return names;
}

bool Statement::next() {
    // beforeStatement is called once per run, at the first step; reset() clears the flag for the
    // next run.
    if (!m_stepped) {
        m_stepped = true;
        m_c.beforeStatement(m_sql);
    }
    return m_stmt->step();
}

void Statement::exec() {
    while (next()) {
    }
}

void Statement::reset() {
    m_stmt->reset();
    m_stepped = false;
}

int Statement::columnCount() const { return m_stmt->columnCount(); }

QString Statement::columnName(int i) const { return m_stmt->columnName(i); }

QVariant Statement::value(int i) const { return m_stmt->value(i); }

int execute(Connection& c, const QString& sql, const QVariantMap& params) {
    Statement st(c, sql);
    // A key that is no parameter of the statement makes bind throw before anything runs.
    for (auto it = params.cbegin(); it != params.cend(); ++it) st.bind(it.key(), it.value());
    st.exec();
    return c.changes();
}

QVariant scalar(Connection& c, const QString& sql, const QVariantMap& params) {
    Statement st(c, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) st.bind(it.key(), it.value());
    // Null stands for no row as well as for a null in the first column.
    return st.next() ? st.value(0) : QVariant();
}

} // namespace db
