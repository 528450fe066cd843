#pragma once
// The operator's words for the engine's failures. Each message names the file and says
// what to do; the engine's own text follows in brackets for support.
#include "core/errors.h"
#include "db/engine.h"

#include <QString>
#include <QStringList>

namespace db {

// A failure the engine reported, of an engine-neutral kind, with the engine's own text:
// the message is already the operator's words (engineMessage).
class EngineError : public core::Error {
public:
    EngineError(Failure kind, const QString& engineText, const QString& message)
        : core::Error(message), m_kind(kind), m_engineText(engineText) {}
    Failure kind() const { return m_kind; }
    const QString& engineText() const { return m_engineText; }

private:
    Failure m_kind;
    QString m_engineText;
};

// The message for a failed statement or commit. Kinds an operator cannot act on keep
// the engine's text.
QString engineMessage(Failure kind, const QString& engineText, const QString& file = QString());

// Why a database could not be opened at all; the messages of a start-up rather than of
// an action.
QString openMessage(Failure kind, const QString& engineText, const QString& file, const QString& keyOrigin);

// Why a file could not be opened, told from its first bytes and its length when the
// engine only says "not a database": the message for that file.
QString notADatabaseMessage(const QString& file, const QString& engineText, const QString& keyOrigin);

// What an integrity check's rows (the engine's own lines, "ok" when sound) mean for the
// operator: how many problems were found, in Chinese, with the engine's first line after.
QString integrityFailureText(const QStringList& rows);

// Whether a new file can be made in the folder (tried for real: permission bits do not
// tell it for every user).
bool folderWritable(const QString& folder);

} // namespace db
