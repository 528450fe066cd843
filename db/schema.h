#pragma once
// The tables of the database file, their seed rows, and the migrations that move an
// older database forward. The engine keeps the schema's number (the file in its header).
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
class Dialect;
}

namespace db::schema {

inline constexpr int kVersion = 9;
inline constexpr const char* kSuperUser = "超级用户";
// The super user's password in a new database; the login window tells it.
inline constexpr const char* kInitialSuperUserPassword = "8888";

enum class Type { Text, Integer, Number, Money, DateTime, YesNo, AutoNumber, RowNumber };

struct Column {
    const char* name;
    Type type;
};

struct Table {
    const char* name;
    std::vector<Column> columns;
    bool scratch; // shadowed by a TEMP table of the same shape on every connection
};

const std::vector<Table>& tables();
// Whether the table has the integer key 编号 that names one row (every permanent table
// does; most scratch tables do not).
bool hasRowKey(const QString& table);

// The functions an operator can be granted, grouped by category.
struct Function {
    const char* category;
    const char* name;
};
const std::vector<Function>& functions();

void create(Connection& c);   // all tables, indexes and seed rows, inside one transaction
// Moves an older file forward; refuses a newer one. Before it does, a copy of the file as
// it was is kept beside it (FILE.vN.bak, written by the engine with `key`); an empty key
// keeps none (the file is itself a copy).
void migrate(Connection& c, const QString& key);
// Throws when the file holds no schema of this program or a newer one; reads only.
void requireKnownVersion(Connection& c);
QString tempScratchTablesSql(const Dialect& d);
// The copy an upgrade keeps of a file of `version` before moving it forward.
QString olderCopyOf(const QString& file, int version);
// The tables a file of `version` holds: those of tables() less the ones a later
// migration adds.
QStringList tableNamesAt(int version);
int userVersion(Connection& c);

// A migration that adds a function to the catalogue gives every existing operator a
// denied row for it, so nobody gains a right by an upgrade.
void addFunction(Connection& c, const QString& category, const QString& name);

} // namespace db::schema
