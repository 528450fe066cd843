#pragma once
// The record tabs under the member panel: six parameterised datasets opened on the
// loaded card, and two scratch tables rebuilt at each load — the numbered visits
// (临时会员登记) and the collected reminders (会员提醒).
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class DataModule;
}

namespace members {
struct Member;
}

namespace frontdesk {

struct ReminderRow;

// A card number no member carries: the tabs open on it to show titles and no rows.
inline const QString kNoCard = QStringLiteral("XXXYYYZZZ");

// Re-opens the six parameterised datasets of the tabs on `card`.
void openTabDatasets(db::DataModule& dm, const QString& card);

// The visits of the card numbered from 1, oldest first, into 临时会员登记; the visits
// dataset reopened (newest first).
void rebuildVisits(db::DataModule& dm, const QString& card);

// The reminders tab: 会员提醒 refilled with `rows`, the reminders dataset reopened.
void rebuildReminders(db::DataModule& dm, const std::vector<ReminderRow>& rows);

// All tabs for a loaded member: its reminders due on `today`, and the visits unless the
// caller rebuilds them itself (a check-in that follows at once).
enum class Visits { Rebuild, Leave };
void refreshTabs(db::DataModule& dm, const members::Member& m, const QDate& today, Visits visits = Visits::Rebuild);
// The empty state: every dataset on the no-card number, both scratch tables emptied.
void emptyTabs(db::DataModule& dm);

struct VisitTakenBack {
    long long visits = 0;
    long long remaining = 0;
    bool counted = false;
};
// 删除登记: takes back the visit `visitId` (会员登记.编号) of the card in one transaction,
// restoring both counters, and rebuilds the visits tab.
VisitTakenBack takeBackVisit(db::DataModule& dm, const QString& card, const QString& type, long long visitId);

} // namespace frontdesk
