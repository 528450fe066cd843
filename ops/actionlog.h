#pragma once
// The log of who did what (操作日志): every writing action adds one row inside its own
// transaction, so an action and its row are committed or rolled back together. The
// summary (摘要) says in a few words what changed; it never holds a password or key.
#include "core/money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {
class DataModule;
}

namespace ops {

struct LogEntry {
    QString function;   // 功能: the action's name as the desk knows it ("健身登记", "会员交费" …)
    QString card;       // 会员卡号 the action was about; empty: none
    QString summary;    // 摘要
    core::Money amount; // 金额: the money the action moved; 0: none
    QString receipt;    // 小票: the printed receipt's lines, kept to print it again; for a
                        // card change (kCardChange), the number the card changed from
    QString operatorName; // empty: the signed-in operator
    QDateTime when;       // invalid: now
};

// Adds the row; call it inside the action's transaction.
void logAction(db::DataModule& dm, const LogEntry& e);

// "旧 → 新" for a changed value, as the summaries show modifications.
QString changed(const QString& what, const QString& before, const QString& after);

// The function of a card change's row: 会员卡号 the new number, 小票 the former one, so the
// rows logged under a former number are found again (the log is never rewritten).
inline const QString kCardChange = QStringLiteral("会员换卡");

// The receipt kept with the newest row of one of `functions` for the member now holding
// `card` at `when`, under the number the member had then; empty when none was kept.
QString storedReceipt(db::DataModule& dm, const QStringList& functions, const QString& card, const QDateTime& when);

// A receipt printed again carries this after the club's name.
inline const QString kReprintMark = QStringLiteral("（补打）");

// A receipt's lines kept in the log (one per line) and read back.
QString receiptText(const QStringList& lines);
QStringList receiptLines(const QString& text);

} // namespace ops
