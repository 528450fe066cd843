#pragma once
// Operator and member passwords are kept as Argon2id hash strings (salt inside).
#include <QString>

namespace core {

QString hashPassword(const QString& plain);
// Verifies exactly as typed: no trimming, letter case counts. An empty or malformed
// stored hash never verifies.
bool verifyPassword(const QString& plain, const QString& storedHash);

} // namespace core
