#pragma once
// Goods items (商品信息): entry checks, saving an item with its opening stock, deleting
// one, and the text filter of the goods lists. The item "积分换会籍" (code 000000)
// stands for exchanging points for membership days and is neither edited nor deleted.
#include "core/money.h"
#include "db/filter.h"

#include <QDate>
#include <QString>

namespace db {
class DataModule;
}

namespace goods {

inline constexpr const char* kSystemItemName = "积分换会籍";
bool isSystemItem(const QString& name);
// "该商品为系统默认，不能修改！" / "……不能删除！"
QString systemItemText(bool deleting);

// The stock movement kinds this subsystem writes (状态说明).
inline constexpr const char* kPurchase = "采购进货";
inline constexpr const char* kPurchaseReturn = "采购退货";

// Rows whose 商品编号 or 商品名称 contains the trimmed text, taken literally; every row
// when it is empty.
db::Filter codeOrNameFilter(const QString& text);

// What the entry dialog holds.
struct GoodsEntry {
    long long parentId = 0; // the chosen category's 编号
    QString category;       // its name
    QString code;
    QString name;
    QString unit;
    bool stocked = false;   // 是否计库存
    core::Money cost;       // 预设进价
    core::Money price;      // 预售单价
    QString stock;          // digits and "."; empty counts as 0
    bool exchangeable = false;
    QString points;         // digits; empty counts as 0
    QString remark;
};

// ReservedName: another item named as the system item, which could then never be edited
// or deleted and would be exchanged as membership days.
enum class GoodsProblem { None, EmptyCategory, EmptyCode, EmptyName, ReservedName, CodeExists };
QString problemText(GoodsProblem p);

// The checks of "确定", in order; the code's uniqueness only when adding. The system
// item itself never comes here: it is not edited.
GoodsProblem checkGoods(db::DataModule& dm, const GoodsEntry& e, bool adding);

// The stock and points as stored; throws core::Error when a box holds no number.
double stockValue(const GoodsEntry& e);
long long pointsValue(const GoodsEntry& e);

// Inserts the item (adding) or updates row `id`, in one transaction; runs the checks
// first and writes nothing when one fails. A new item with a stock other than 0 gets its
// opening stock as one "采购进货" movement dated `today`: price x stock, rate 1.
// An update leaves the stock and the total sold as they are: they move only with
// purchases and sales.
GoodsProblem saveGoods(db::DataModule& dm, const GoodsEntry& e, bool adding, long long id,
                       const QString& operatorName, const QDate& today);

// The whole row by 编号, for the dialog in edit mode; false when it is gone.
bool readGoods(db::DataModule& dm, long long id, GoodsEntry* out);

// Deletes row `id` in one transaction; the item's movements and sales stay. Refuses the
// system item (false).
bool deleteGoods(db::DataModule& dm, long long id);

} // namespace goods
