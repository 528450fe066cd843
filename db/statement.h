#pragma once
// A prepared statement with named parameters (":hykh") bound by name and type.
#include "db/engine.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <string_view>

namespace db {

class Connection;
class Dialect;

// Converts a value to what the file stores: QDate/QDateTime become the one text form
// "yyyy-mm-dd hh:nn:ss" (an invalid date binds null), bool 0/1, core::Money yuan.
QVariant toStored(const QVariant& v);
// The same for the engine whose dialect is given: money as that engine stores it.
QVariant toStored(const QVariant& v, const Dialect& d);

// A stored value as the engine takes it: null, a 64-bit integer, a double or a text.
QVariant bindable(const QVariant& v);

class Statement {
public:
    Statement(Connection& c, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds every occurrence of the name (with or without the leading colon).
    // Throws when the statement has no such parameter.
    Statement& bind(const QString& name, const QVariant& value);
    // The same by the parameter's number (parameterIndex), for a statement run over many rows.
    int parameterIndex(const QString& name) const;
    Statement& bind(int index, const QVariant& value);
    QStringList parameterNames() const;

    // Steps once: true while a row is available.
    bool next();
    // Runs to the end (statements without result rows).
    void exec();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    // TEXT -> QString, INTEGER -> qlonglong, REAL -> double, NULL -> null QVariant.
    QVariant value(int i) const;
    // The same value read without a QVariant, for readers that keep many rows: the kind,
    // then the number, or a text's UTF-8 bytes (valid until the next step).
    using Type = ValueType;
    Type type(int i) const;
    long long integer(int i) const;
    double real(int i) const;
    std::string_view utf8(int i) const;

private:
    Connection& m_c;
    std::unique_ptr<EngineStatement> m_stmt;
    QString m_sql;
    bool m_stepped = false;
};

// Runs a statement without result; returns the number of rows changed.
int execute(Connection& c, const QString& sql, const QVariantMap& params = {});
// The first column of the first row, or null when there is no row.
QVariant scalar(Connection& c, const QString& sql, const QVariantMap& params = {});

} // namespace db
