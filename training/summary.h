#pragma once
// 会员私教汇总: the lessons left per member and coach, rewritten as a whole from
// 购买私教副本. One row per card and coach, in the order each pair first appears among
// the copies, named after the first copy row of the pair; rows of 0 stay (the lists hide
// them).
namespace db {
class DataModule;
class Transaction;
}

namespace training {

// The rebuild as one set-based statement (the default).
void rebuildSummary(db::DataModule& dm);
// The same rows by walking every copy row with one lookup and one write each: the
// reference the set-based statement is checked and measured against, run inside its
// caller's transaction.
void rebuildSummaryByWalk(db::DataModule& dm, const db::Transaction& walk);

} // namespace training
