#pragma once
// Visit statistics over the check-in journal 会员登记: the visits of a range of days, the
// visits per member (会员来访汇总: name and type of the member's first visit in the range),
// the members not seen for a number of days (会员最近来访) and the visitor flow grouped by
// day, month, card type or sex (统计分析, groups in the order first met, oldest visit
// first). Each summary is one set-based statement; the row-by-row walks beside them
// build the same rows one visit (or member) at a time and are what the statements are
// checked and measured against.
#include "db/filter.h"

#include <QDate>
#include <QString>

namespace db {
class DataModule;
class Dataset;
class Transaction;
}

namespace statistics {

// Rows whose 会员卡号 or 会员姓名 contains the trimmed text, taken literally; every row
// when it is empty.
db::Filter cardOrNameFilter(const QString& text);

// ADOQ_hylfmx: the visits from `from` 00:00:00 to `to` 23:59:59, newest first, narrowed
// by the text.
db::Dataset& openVisitDetail(db::DataModule& dm, const QDate& from, const QDate& to, const QString& text);

// Empties 会员来访汇总 and 会员最近来访 and opens both (empty) lists: the window opening.
void clearVisitSummaries(db::DataModule& dm);

// 会员来访汇总 rebuilt for the days: one row per card number with visits in the range,
// the name and type of its first visit there and the count; ADODS_hylfhz opened (by card
// number) and narrowed by the text.
db::Dataset& buildVisitSummary(db::DataModule& dm, const QDate& from, const QDate& to, const QString& text);
// The same rows the way the visits are walked one by one (a lookup and a write each).
// Each walk is the reference its statement is checked and measured against, and runs
// inside its caller's transaction.
void walkVisitSummary(db::DataModule& dm, const db::Transaction& walk, const QDate& from, const QDate& to);

// The cut-off of the absent list: the day `days` days before `today`, 23:59:59.
QDateTime absentCutoff(const QDate& today, int days);
// 会员最近来访 rebuilt: every member (card-number order) whose latest visit is at or
// before the cut-off, with the member's own name, type, telephones and joining day;
// members who never came are left out. ADODS_hyzjlf opened and narrowed by the text.
db::Dataset& buildAbsentMembers(db::DataModule& dm, const QDate& today, int days, const QString& text);
// The same rows member by member.
void walkAbsentMembers(db::DataModule& dm, const db::Transaction& walk, const QDate& today, int days);

// What the visitor flow is grouped by, in the order of the window's list.
enum class FlowContent {
    ByDay,      // "yyyy-mm-dd"
    ByMonth,    // "mm月": the same month of different years is one group
    ByCardType, // the visit's 会员类型
    BySex,      // the member's 性别, "保密" when unknown
};
// The captions of the window's list, in enum order.
QStringList flowContentCaptions();
// The bar of an unknown sex.
inline constexpr const char* kUnknownSex = "保密";

// 统计分析 rebuilt for the days: one row per group with its visits, in the order the
// groups are first met walking the visits oldest first; ADODS_tjfx opened.
db::Dataset& buildFlow(db::DataModule& dm, FlowContent content, const QDate& from, const QDate& to);
// The same rows visit by visit.
void walkFlow(db::DataModule& dm, const db::Transaction& walk, FlowContent content, const QDate& from,
              const QDate& to);

} // namespace statistics
