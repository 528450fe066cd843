/*
 * Hashes passwords with libsodium and checks typed ones against the stored string. Each hash gets
 * its own random salt, so the same password hashed twice gives different strings: compare through
 * verifyPassword(), not with ==. Both functions encode the password as UTF-8, and changing that in
 * one would break the match for non-ASCII passwords.
 */
#include "core/password.h"

#include "core/errors.h"

#include <sodium.h>

namespace core {
namespace {
void ensureSodium() {
    // sodium_init() returns 0 the first time and 1 when already done, so both count as ready. The
    // static keeps a failure too: later calls throw without trying again.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw Error(QStringLiteral("libsodium 初始化失败"));
}
} // namespace

QString hashPassword(const QString& plain) {
    ensureSodium();
    const QByteArray utf8 = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The limits are written into the hash string, so raising them later leaves older hashes
    // verifiable.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Error(QStringLiteral("内存不足，无法计算密码"));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& plain, const QString& storedHash) {
    ensureSodium();
    const QByteArray hash = storedHash.toLatin1();
    // A hash string with its closing zero fits in crypto_pwhash_STRBYTES, so longer text cannot be
    // one.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray utf8 = plain.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

} // namespace core
