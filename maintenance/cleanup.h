#pragma once
// 数据清理: the journals emptied to start a fresh period, the master data kept.
#include <QDateTime>

namespace db {
class DataModule;
}

namespace maintenance {

// Empties, in one transaction, the exchanges, payments, visits, sales, payment splits,
// stock movements and lessons used, and of the other journals everything live data no
// longer needs: leave that has ended (a leave still running, end >= today, stays),
// locker rentals that are no longer "租用", training purchases used up (with their
// copies; a purchase with lessons left keeps both), and one-off reminders already past
// (recurring ones stay). Members, their balances, points, lessons and lockers, goods,
// settings and scratch tables are not touched; row numbers are never given out again.
// An engine error rolls every table back and is thrown.
void cleanupJournals(db::DataModule& dm, const QDateTime& now);

} // namespace maintenance
