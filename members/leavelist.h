#pragma once
// The leave management list: 会员请假 rows recorded in a range of whole days, newest
// first, narrowed by a card number or name taken literally.
#include <QDate>
#include <QString>

namespace db {
class DataModule;
class Dataset;
}

namespace members {

// Opens ADOQ_hyqj on the leaves recorded from `from` 00:00:00 to `to` 23:59:59 and keeps
// the rows whose 会员卡号 or 会员姓名 contains the trimmed text (all when it is empty).
db::Dataset& loadLeaves(db::DataModule& dm, const QDate& from, const QDate& to, const QString& text);

} // namespace members
