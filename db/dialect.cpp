#include "db/dialect.h"

#include <QHash>

namespace db {
namespace {

class FileDialect final : public Dialect {
public:
    const char* name() const override { return "file"; }
    Translation translate(const QString& sql) const override { return {sql.toUtf8(), {}}; }
    QString columnType(schema::Type type) const override {
        switch (type) {
        case schema::Type::Text:
        case schema::Type::DateTime: return QStringLiteral("TEXT");
        case schema::Type::Integer:
        case schema::Type::YesNo: return QStringLiteral("INTEGER");
        case schema::Type::Number:
        case schema::Type::Money: return QStringLiteral("REAL");
        case schema::Type::AutoNumber: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case schema::Type::RowNumber: return QStringLiteral("INTEGER PRIMARY KEY");
        }
        return QStringLiteral("TEXT");
    }
    // Takes the file's write lock at once: a second writer waits at the start of its
    // action instead of failing halfway through it.
    QString writeBegin() const override { return QStringLiteral("BEGIN IMMEDIATE;"); }
    QVariant money(int64_t cents) const override { return QVariant(static_cast<double>(cents) / 100.0); }
};

bool isNameStart(QChar c) { return c == QLatin1Char('_') || c.isLetter(); }
bool isNamePart(QChar c) { return c == QLatin1Char('_') || c.isLetterOrNumber(); }

// Whether the text is one insert statement (a trailing semicolon allowed).
bool isSingleInsert(const QString& sql) {
    const QString t = sql.trimmed();
    if (!t.startsWith(QLatin1String("insert"), Qt::CaseInsensitive)) return false;
    const qsizetype semicolon = t.indexOf(QLatin1Char(';'));
    return semicolon < 0 || semicolon == t.size() - 1;
}

// The table an insert writes into, as the program names it ("insert into [t] ...").
QString insertTarget(const QString& sql) {
    const qsizetype open = sql.indexOf(QLatin1Char('['));
    const qsizetype close = open < 0 ? -1 : sql.indexOf(QLatin1Char(']'), open);
    return close < 0 ? QString() : sql.mid(open + 1, close - open - 1);
}

// Whether the table has the integer key the insert returns: a table of the schema
// without one (the scratch tables) returns nothing.
bool hasKey(const QString& table) {
    for (const schema::Table& t : schema::tables()) {
        if (QString::fromUtf8(t.name) != table) continue;
        for (const schema::Column& c : t.columns)
            if (qstrcmp(c.name, "编号") == 0) return true;
        return false;
    }
    return true;
}

class ServerDialect final : public Dialect {
public:
    const char* name() const override { return "server"; }

    Translation translate(const QString& sql) const override {
        Translation out;
        QString text;
        text.reserve(sql.size() + 16);
        QHash<QString, int> numbers;
        const qsizetype n = sql.size();
        for (qsizetype i = 0; i < n;) {
            const QChar c = sql[i];
            // A string literal or a quoted name is copied as it stands ('' and "" inside).
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                qsizetype j = i + 1;
                while (j < n) {
                    if (sql[j] == c) {
                        if (j + 1 < n && sql[j + 1] == c) {
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    ++j;
                }
                text += sql.mid(i, j + 1 - i);
                i = j + 1;
                continue;
            }
            if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
                const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
                const qsizetype stop = end < 0 ? n : end;
                text += sql.mid(i, stop - i);
                i = stop;
                continue;
            }
            if (c == QLatin1Char('[')) {
                const qsizetype end = sql.indexOf(QLatin1Char(']'), i + 1);
                const qsizetype stop = end < 0 ? n : end;
                QString name = sql.mid(i + 1, stop - i - 1);
                name.replace(QLatin1Char('"'), QLatin1String("\"\""));
                text += QLatin1Char('"') + name + QLatin1Char('"');
                i = stop + 1;
                continue;
            }
            if (c == QLatin1Char(':') && i + 1 < n && sql[i + 1] == QLatin1Char(':')) { // a cast
                text += QLatin1String("::");
                i += 2;
                continue;
            }
            if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql[i + 1])) {
                qsizetype j = i + 1;
                while (j < n && isNamePart(sql[j])) ++j;
                const QString name = sql.mid(i, j - i);
                int number = numbers.value(name);
                if (number == 0) {
                    out.parameters << name;
                    number = static_cast<int>(out.parameters.size());
                    numbers.insert(name, number);
                }
                text += QLatin1Char('$') + QString::number(number);
                i = j;
                continue;
            }
            text += c;
            ++i;
        }
        // The new row's key comes back from the insert itself.
        if (isSingleInsert(sql) && !sql.contains(QLatin1String("returning"), Qt::CaseInsensitive) &&
            hasKey(insertTarget(sql))) {
            while (text.endsWith(QLatin1Char(';')) || text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char('\n')))
                text.chop(1);
            text += QStringLiteral(" returning \"编号\"");
        }
        out.sql = text.toUtf8();
        return out;
    }

    QString columnType(schema::Type type) const override {
        switch (type) {
        case schema::Type::Text:
        case schema::Type::DateTime: return QStringLiteral("text");
        case schema::Type::Integer:
        case schema::Type::YesNo: return QStringLiteral("bigint");
        case schema::Type::Number: return QStringLiteral("double precision");
        case schema::Type::Money: return QStringLiteral("numeric(14,2)");
        case schema::Type::AutoNumber: return QStringLiteral("bigint generated by default as identity primary key");
        case schema::Type::RowNumber: return QStringLiteral("bigint primary key");
        }
        return QStringLiteral("text");
    }
    // Serializable: the same guarantee the file's one writer gives; a writer that lost
    // to another fails with a serialization failure and its action is run again whole.
    QString writeBegin() const override { return QStringLiteral("START TRANSACTION ISOLATION LEVEL SERIALIZABLE;"); }
    // Exact decimal text: the engine takes it into numeric without a binary fraction.
    QVariant money(int64_t cents) const override {
        const int64_t whole = cents / 100;
        const int64_t part = cents % 100;
        const QString sign = cents < 0 ? QStringLiteral("-") : QString();
        return QVariant(sign + QStringLiteral("%1.%2")
                                   .arg(whole < 0 ? -whole : whole)
                                   .arg(part < 0 ? -part : part, 2, 10, QLatin1Char('0')));
    }
};

} // namespace

const Dialect& fileDialect() {
    static const FileDialect d;
    return d;
}

const Dialect& serverDialect() {
    static const ServerDialect d;
    return d;
}

} // namespace db
