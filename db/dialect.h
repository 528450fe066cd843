#pragma once
// The program writes every SQL text in one form: names in brackets ([会员卡号]), named
// parameters (:hykh). A dialect turns such a text into the form its engine runs, and
// says what the engine calls the program's column types and how it begins a write.
// The connection translates each text once, when it is first prepared, and keeps it.
//
// The file's dialect keeps the text as written: the file engine reads brackets and
// named parameters itself. The server dialect is PostgreSQL's form: names in double
// quotes, parameters $1, $2 … (a name used twice keeps its number), the new row's key
// returned by the insert itself.
#include "db/schema.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

namespace db {

// A text in the engine's form.
struct Translation {
    QByteArray sql;
    // The names (with their colon) of the engine's positional parameters $1, $2 …, in
    // order; empty where the engine reads the names from the text itself.
    QStringList parameters;
};

class Dialect {
public:
    virtual ~Dialect() = default;
    virtual const char* name() const = 0;

    virtual Translation translate(const QString& sql) const = 0;
    // The type in a table's definition of a column of this kind.
    virtual QString columnType(schema::Type type) const = 0;
    // The statement that begins the write transaction of an operator action.
    virtual QString writeBegin() const = 0;
    // An amount as the engine stores it: a whole number of cents goes in exactly.
    virtual QVariant money(int64_t cents) const = 0;
};

// The encrypted file: texts unchanged; money in yuan as the file has always held it.
const Dialect& fileDialect();

// PostgreSQL. Money is numeric(14,2): exact yuan, so the program's texts (sums, the
// guards "[卡内余额]>=:je", the reports) stay as they are and read the same figures;
// whole cents in an integer would be exact too but would change every text and report
// that reads a money column. Dates stay the text "yyyy-mm-dd hh:nn:ss" (compared in the
// C collation), so ordering and ranges are the same as on the file.
const Dialect& serverDialect();

} // namespace db
