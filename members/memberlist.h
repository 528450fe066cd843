#pragma once
// The member list (会员基本信息) and its advanced query (高级查询): which members the list
// shows. Every criterion is a structured filter over the list's rows; typed text is a
// value looked for as it stands, so quotes, "*", "%" and "_" match themselves.
#include "db/filter.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class DataModule;
}

namespace members {

inline const QString kActive = QStringLiteral("可用");
inline const QString kCancelled = QStringLiteral("禁用");
// The root of the list's card-type tree.
inline const QString kAllTypes = QStringLiteral("所有等级");

// Active members only, unless the disabled ones are shown too (then no status criterion).
db::Filter statusFilter(bool showDisabled);
// A node of the card-type tree: the status criterion and, for a type node, that type.
// An empty type is the root "所有等级".
db::Filter typeNodeFilter(bool showDisabled, const QString& type);
// "查询": the status criterion and, when the trimmed text is not empty, the card number
// containing it.
db::Filter cardSearchFilter(bool showDisabled, const QString& cardText);

// The sixteen criteria of the advanced query; an unset one takes no part. Texts are
// trimmed here; a text criterion left empty after trimming takes no part either.
struct AdvancedQuery {
    std::optional<QString> card;       // 会员卡号 contains
    std::optional<QString> name;       // 会员姓名 contains
    std::optional<QString> type;       // 会员类型 equals
    std::optional<QString> status;     // 会员状态 equals
    std::optional<QString> mobile;     // 移动电话 contains
    std::optional<QString> phone;      // 固定电话 contains
    struct Dates {
        QDate from, to; // either may be invalid: no bound on that side
    };
    std::optional<Dates> joined;       // 加入时间
    std::optional<Dates> opened;       // 开卡日期
    std::optional<Dates> expires;      // 到期日期
    struct Birthdays {
        int fromMonth = 0, fromDay = 0, toMonth = 0, toDay = 0;
    };
    std::optional<Birthdays> birthday; // 会员生日 between the two month-day texts
    std::optional<QString> sex;        // 性别 equals
    std::optional<QString> coach;      // 健身教练 equals
    std::optional<QString> locker;     // 衣柜编号 equals
    std::optional<QString> consultant; // 会籍顾问 equals
    std::optional<QString> needs;      // 健身需求 contains
    std::optional<QString> remark;     // 备注说明 contains
};

// The conjunction of the set criteria alone (no status criterion unless 会员状态 is set);
// nothing set matches every member. Date bounds are whole days, both inclusive.
db::Filter advancedFilter(const AdvancedQuery& q);

// "03-07" from month and day; what the birthday criterion compares with 会员生日.
QString monthDayText(int month, int day);

// Every 衣柜编号 of 衣柜设置 in table order: the advanced query's locker list.
QStringList lockerCodes(db::DataModule& dm);

} // namespace members
