#pragma once
// Operators and their rights, kept by the super user or an operator granted 操作权限.
#include <QString>

namespace db {
class DataModule;
}

namespace ops {

enum class NewOperator { Ok, EmptyName, EmptyPassword, Mismatch, Duplicate };

// The checks of the operator entry window, in its order (names and passwords trimmed).
NewOperator checkNewOperator(db::DataModule& dm, const QString& name, const QString& password,
                             const QString& confirmation);
// Stores the operator with the hash of the trimmed password and one denied row per
// function of the catalogue: a new operator may use no gated function until granted.
void insertOperator(db::DataModule& dm, const QString& name, const QString& password);

// Removes the operator's rights rows (the operator row itself goes through its list).
void deleteRights(db::DataModule& dm, const QString& name);

} // namespace ops
