#pragma once
// Operators and their rights, kept by the super user or an operator granted 操作权限.
#include <QString>

namespace db {
class DataModule;
class Dataset;
} // namespace db

namespace ops {

enum class NewOperator { Ok, EmptyName, EmptyPassword, Mismatch, Duplicate };

// The checks of the operator entry window, in its order (names and passwords trimmed).
NewOperator checkNewOperator(db::DataModule& dm, const QString& name, const QString& password,
                             const QString& confirmation);

// One transaction: the operator with the hash of the trimmed password, one denied row per
// function of the catalogue (a new operator may use no gated function until granted), and
// the ticks still held in `heldRights` (the rights list of the operator on screen). On an
// engine error nothing is stored and the held ticks stay held.
void addOperator(db::DataModule& dm, const QString& name, const QString& password, db::Dataset& heldRights);

// One transaction: the operator's rights rows and the operator's row.
void deleteOperator(db::DataModule& dm, const QString& name);

// Writes the rights ticked in the rights list and not yet written, in one transaction.
void writeRights(db::DataModule& dm, db::Dataset& rights);

} // namespace ops
