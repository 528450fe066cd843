#include "db/schema.h"

#include "core/errors.h"
#include "core/password.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/engine.h"
#include "db/fileengine.h"
#include "db/filecopy.h"
#include "db/statement.h"


namespace db::schema {
namespace {
constexpr Type T = Type::Text;
constexpr Type I = Type::Integer;
constexpr Type N = Type::Number;
constexpr Type M = Type::Money;
constexpr Type D = Type::DateTime;
constexpr Type B = Type::YesNo;
constexpr Type A = Type::AutoNumber;
constexpr Type R = Type::RowNumber; // an integer key copied from another table

// Columns that every row of a new record starts with a value in, so that sums and
// counters never meet a null.
const char* defaultFor(Type t) {
    switch (t) {
    case Type::Integer:
    case Type::Number:
    case Type::Money:
    case Type::YesNo: return " DEFAULT 0";
    default: return "";
    }
}

QString createSql(const Dialect& d, const Table& t, bool temp) {
    QStringList cols;
    for (const Column& c : t.columns)
        cols << QStringLiteral("[%1] %2%3").arg(QString::fromUtf8(c.name), d.columnType(c.type),
                                                 QLatin1String(defaultFor(c.type)));
    return QStringLiteral("CREATE %1TABLE %2[%3] (%4);\n")
        .arg(temp ? QStringLiteral("TEMP ") : QString(), temp ? QStringLiteral("IF NOT EXISTS ") : QString(),
             QString::fromUtf8(t.name), cols.join(QStringLiteral(", ")));
}

// Lookups run by card number, name, operator and date; journals lead with the card
// number and then the date, so one member's rows come in index order.
const char* const kIndexes = R"SQL(
CREATE UNIQUE INDEX [ix_会员信息_会员卡号] ON [会员信息]([会员卡号]);
CREATE INDEX [ix_会员信息_会员姓名] ON [会员信息]([会员姓名]);
CREATE INDEX [ix_会员信息_加入时间] ON [会员信息]([加入时间]);
CREATE INDEX [ix_会员信息_会员类型] ON [会员信息]([会员类型]);
CREATE UNIQUE INDEX [ix_会员卡类型_类型名称] ON [会员卡类型]([类型名称]);
CREATE INDEX [ix_会员登记_卡号时间] ON [会员登记]([会员卡号],[登记时间]);
CREATE INDEX [ix_会员请假_卡号日期] ON [会员请假]([会员卡号],[请假日期]);
CREATE INDEX [ix_会员请假_请假日期] ON [会员请假]([请假日期]);
CREATE INDEX [ix_会员充值_卡号日期] ON [会员充值]([会员卡号],[充值日期]);
CREATE INDEX [ix_金额记录_卡号日期] ON [金额记录]([会员卡号],[日期]);
CREATE UNIQUE INDEX [ix_操作人员_操作人员] ON [操作人员]([操作人员]);
CREATE INDEX [ix_工作人员操作权限_人员] ON [工作人员操作权限]([操作人员]);
CREATE UNIQUE INDEX [ix_商品信息_商品编号] ON [商品信息]([商品编号]);
CREATE INDEX [ix_商品进退单_编号日期] ON [商品进退单]([商品编号],[日期]);
CREATE INDEX [ix_商品进退单_日期] ON [商品进退单]([日期]);
CREATE INDEX [ix_会员消费_卡号日期] ON [会员消费]([会员卡号],[消费日期]);
CREATE INDEX [ix_会员消费_消费日期] ON [会员消费]([消费日期]);
CREATE INDEX [ix_兑换商品_卡号日期] ON [兑换商品]([会员卡号],[兑换日期]);
CREATE INDEX [ix_兑换商品_兑换日期] ON [兑换商品]([兑换日期]);
CREATE INDEX [ix_衣柜设置_衣柜编号] ON [衣柜设置]([衣柜编号]);
CREATE INDEX [ix_衣柜出租_卡号] ON [衣柜出租]([会员卡号]);
CREATE INDEX [ix_衣柜出租_衣柜编号] ON [衣柜出租]([衣柜编号]);
CREATE INDEX [ix_购买私教_卡号日期] ON [购买私教]([会员卡号],[购买日期]);
CREATE INDEX [ix_购买私教副本_卡号] ON [购买私教副本]([会员卡号],[教练姓名]);
CREATE INDEX [ix_会员私教汇总_卡号教练] ON [会员私教汇总]([会员卡号],[教练姓名]);
CREATE INDEX [ix_私教消费_卡号日期] ON [私教消费]([会员卡号],[消费日期]);
CREATE INDEX [ix_私教消费_消费日期] ON [私教消费]([消费日期]);
CREATE INDEX [ix_员工设置_姓名] ON [员工设置]([姓名]);
CREATE INDEX [ix_事件提醒_卡号] ON [事件提醒]([会员卡号]);
)SQL";

const char* const kSeedRows = R"SQL(
INSERT INTO [其它设置] ([介绍积分],[消费积分],[使用积分],[兑换会籍],[衣柜提醒],[会员提醒],[生日提醒],[每日提醒],[无人值守])
  VALUES (100, 10, 1000, 30, 3, 7, 3, 1, 0);
INSERT INTO [用户信息] ([用户名称],[联系电话],[电子邮箱],[公司网址],[联系地址]) VALUES ('健身俱乐部', '', '', '', '');
INSERT INTO [商品信息] ([父结点],[商品类别],[商品编号],[商品名称],[单位],[是否计库存],[预设进价],[预售单价],[数量],[销售总数],[是否兑换],[兑换积分],[备注])
  VALUES (0, '', '000000', '积分换会籍', '次', 0, 0, 0, 0, 0, 1, 1000, '积分兑换会籍天数');
INSERT INTO [职务] ([职务名称]) VALUES ('健身教练');
INSERT INTO [职务] ([职务名称]) VALUES ('私人教练');
INSERT INTO [职务] ([职务名称]) VALUES ('会籍顾问');
)SQL";

const char* const kLogIndexes = R"SQL(
CREATE INDEX [ix_操作日志_时间] ON [操作日志]([时间]);
CREATE INDEX [ix_操作日志_卡号时间] ON [操作日志]([会员卡号],[时间]);
)SQL";

// The statistics over a period read these alone, never the tables: each leads with the
// journal's date (so it serves the date-range lists as the date-only index it replaces
// did) and carries the columns the sums and groups need.
const char* const kStatisticsIndexes = R"SQL(
DROP INDEX IF EXISTS [ix_会员充值_充值日期];
DROP INDEX IF EXISTS [ix_金额记录_日期];
DROP INDEX IF EXISTS [ix_购买私教_购买日期];
DROP INDEX IF EXISTS [ix_会员登记_登记时间];
CREATE INDEX IF NOT EXISTS [ix_衣柜出租_登记日期] ON [衣柜出租]([登记日期],[租金],[押金]);
CREATE INDEX IF NOT EXISTS [ix_会员充值_日期金额] ON [会员充值]([充值日期],[充值说明],[充值金额],[优惠金额]);
CREATE INDEX IF NOT EXISTS [ix_金额记录_日期金额] ON [金额记录]([日期],[储值卡],[现金],[信用卡]);
CREATE INDEX IF NOT EXISTS [ix_购买私教_日期金额] ON [购买私教]([购买日期],[状态],[数量],[总金额]);
CREATE INDEX IF NOT EXISTS [ix_会员登记_时间类型] ON [会员登记]([登记时间],[会员类型],[会员卡号]);
)SQL";

// What the big lists read. The purchase and sales summaries: purchases and returns found by
// their state among the sales movements, and sales grouped by item in index order, quantity
// included. The log viewer: its columns in its order (时间, then 编号), so a year of the
// log is read from the index alone, newest first, without the table's receipts; it
// replaces the log's date index, which is its first column.
const char* const kListIndexes = R"SQL(
CREATE INDEX IF NOT EXISTS [ix_商品进退单_状态日期] ON [商品进退单]([状态说明],[日期]);
CREATE INDEX IF NOT EXISTS [ix_会员消费_编号日期数量] ON [会员消费]([商品编号],[消费日期],[数量]);
DROP INDEX IF EXISTS [ix_操作日志_时间];
CREATE INDEX IF NOT EXISTS [ix_操作日志_时间列表] ON [操作日志]([时间],[编号],[操作员],[功能],[会员卡号],[摘要],[金额]);
)SQL";

// The daily reminder pass reads the members whose card runs out and whose birthday comes
// from these alone, never the member table.
const char* const kReminderIndexes = R"SQL(
CREATE INDEX IF NOT EXISTS [ix_会员信息_状态到期] ON [会员信息]([会员状态],[到期日期],[会员卡号],[会员姓名],[会员类型]);
CREATE INDEX IF NOT EXISTS [ix_会员信息_生日] ON [会员信息]([会员生日],[会员卡号],[会员姓名],[会员类型]);
)SQL";

// The purchase summary reads purchases and returns by state and date with the item and
// its quantity from the index alone; it takes the place of the (状态说明, 日期) index,
// which is its first two columns. The flow by card type reads the visits grouped by
// type, each type's in time order, without sorting the range.
const char* const kSummaryIndexes = R"SQL(
DROP INDEX IF EXISTS [ix_商品进退单_状态日期];
CREATE INDEX IF NOT EXISTS [ix_商品进退单_状态日期] ON [商品进退单]([状态说明],[日期],[商品编号],[数量]);
CREATE INDEX IF NOT EXISTS [ix_会员登记_类型时间] ON [会员登记]([会员类型],[登记时间]);
)SQL";

const Table& tableNamed(const char* name);

// Version 2: the log of who did what.
void addActionLog(Connection& c) {
    c.exec(createSql(c.dialect(), tableNamed("操作日志"), false));
    c.exec(QString::fromUtf8(kLogIndexes));
}

// Numbered migrations: migrations[i] moves a file from version i+1 to i+2.
using MigrationStep = void (*)(Connection&);

// 3: a leave remembers whether it moved the card's expiry (a card not yet opened has
// none to move), so that an early end or a deletion gives back only days it added. The
// leaves of older files moved it when the card had been opened by the day they were
// recorded.
void addLeaveMovedExpiry(Connection& c) {
    c.exec(QStringLiteral(
        "ALTER TABLE [会员请假] ADD COLUMN [顺延到期] INTEGER DEFAULT 0;"
        "UPDATE [会员请假] SET [顺延到期]=1 WHERE EXISTS (SELECT 1 FROM [会员信息] m WHERE "
        "m.[会员卡号]=[会员请假].[会员卡号] AND m.[开卡日期] IS NOT NULL AND m.[开卡日期]<>'' "
        "AND m.[开卡日期]<=[会员请假].[请假日期]);"));
}

// 4: an exchange of points for membership days keeps the days it added, so that deleting
// it takes back those days and not what today's ratio would give. The exchanges of older
// files get the days their points are worth at the ratio the file holds.
void addExchangeDays(Connection& c) {
    c.exec(QStringLiteral(
        "ALTER TABLE [兑换商品] ADD COLUMN [会籍天数] INTEGER DEFAULT 0;"
        "UPDATE [兑换商品] SET [会籍天数]=coalesce((SELECT CASE WHEN s.[使用积分]>0 THEN "
        "cast(cast([兑换商品].[兑换积分] AS INTEGER)*s.[兑换会籍]/s.[使用积分] AS INTEGER) ELSE 0 END "
        "FROM [其它设置] s LIMIT 1),0) WHERE [商品名称]='积分换会籍';"));
}

// 5: the business report's sums by day: payments, checkouts, lessons and locker rent.
void addStatisticsIndexes(Connection& c) { c.exec(QString::fromUtf8(kStatisticsIndexes)); }

// 6: the indexes the goods summaries and the log viewer read.
void addListIndexes(Connection& c) { c.exec(QString::fromUtf8(kListIndexes)); }

// 7: every table that had no key but the engine's hidden row number gets its own integer
// key 编号, as its last column, so that a row is named the same way on every engine. The
// table is built anew with its columns as the file has them and the key, filled with the
// old row number (the rows keep their order), and its indexes are made again. A table
// that has its key already is left as it is.
const char* const kTablesGivenAKey[] = {"会员信息", "会员充值", "金额记录", "操作人员", "工作人员操作权限",
                                        "操作权限集合表", "其它设置", "用户信息", "商品进退单", "会员消费",
                                        "会员私教汇总", "会员提醒"};

void addRowKeys(Connection& c) {
    // Only a file can be older than the key: a server database is made at the latest version.
    FileEngine* file = c.fileEngine();
    if (!file) return;
    for (const char* table : kTablesGivenAKey)
        file->addKeyColumn(QString::fromUtf8(table), QStringLiteral("编号"), c.dialect().columnType(A));
}

// 8: the indexes the daily reminder pass reads.
void addReminderIndexes(Connection& c) { c.exec(QString::fromUtf8(kReminderIndexes)); }

// 9: the purchase summary's and the flow's indexes.
void addSummaryIndexes(Connection& c) { c.exec(QString::fromUtf8(kSummaryIndexes)); }

// The tables a migration adds, with the version that has them first.
const struct {
    const char* table;
    int since;
} kAddedTables[] = {{"操作日志", 2}};

const std::vector<MigrationStep>& migrations() {
    static const std::vector<MigrationStep> steps = {addActionLog,         addLeaveMovedExpiry, addExchangeDays,
                                                     addStatisticsIndexes, addListIndexes,      addRowKeys,
                                                     addReminderIndexes,   addSummaryIndexes};
    return steps;
}

} // namespace

const std::vector<Table>& tables() {
    static const std::vector<Table> all = {
        // members, cards, visits, payments, leave, operators, settings
        {"会员信息",
         {{"会员卡号", T}, {"会员姓名", T}, {"会员类型", T}, {"移动电话", T}, {"固定电话", T}, {"加入时间", D},
          {"开卡日期", D}, {"到期日期", D}, {"会员状态", T}, {"会员密码", T}, {"会员生日", T}, {"性别", T},
          {"健身教练", T}, {"衣柜编号", T}, {"会籍顾问", T}, {"健身需求", T}, {"介绍人", T}, {"介绍人卡号", T},
          {"备注说明", T}, {"会员照片", T}, {"消费总额", M}, {"刷卡次数", I}, {"会员积分", N}, {"卡内余额", M},
          {"有效次数", I}, {"有效天数", I}, {"售价", M}, {"编号", A}},
         false},
        {"会员卡类型",
         {{"编号", A}, {"类型编号", T}, {"类型名称", T}, {"有效次数", I}, {"有效天数", I}, {"售价", M},
          {"折扣率", N}, {"是否有时间段", B}, {"时间段类型", I}, {"时间1", T}, {"时间2", T}, {"时间3", T}},
         false},
        {"会员登记", {{"编号", A}, {"会员卡号", T}, {"会员姓名", T}, {"会员类型", T}, {"登记时间", D}, {"操作员", T}},
         false},
        {"临时会员登记", {{"序号", I}, {"登记时间", D}, {"操作员", T}, {"编号", I}}, true},
        {"会员来访汇总", {{"会员卡号", T}, {"会员姓名", T}, {"会员类型", T}, {"登记次数", I}}, true},
        {"会员最近来访",
         {{"会员卡号", T}, {"会员姓名", T}, {"会员类型", T}, {"最后一次来访", T}, {"固定电话", T}, {"移动电话", T},
          {"加入时间", D}},
         true},
        {"会员请假",
         {{"编号", A}, {"会员卡号", T}, {"会员姓名", T}, {"会员类型", T}, {"联系电话", T}, {"请假日期", D},
          {"开始日期", D}, {"结束日期", D}, {"操作员", T}, {"备注", T}, {"顺延到期", B}},
         false},
        {"会员充值",
         {{"充值日期", D}, {"会员卡号", T}, {"会员姓名", T}, {"充值金额", M}, {"优惠金额", M}, {"充值说明", T},
          {"操作员", T}, {"备注", T}, {"编号", A}},
         false},
        {"金额记录",
         {{"会员卡号", T}, {"会员姓名", T}, {"储值卡", M}, {"现金", M}, {"信用卡", M}, {"日期", D}, {"操作员", T}, {"编号", A}},
         false},
        {"操作人员", {{"操作人员", T}, {"操作密码", T}, {"编号", A}}, false},
        {"工作人员操作权限", {{"操作人员", T}, {"系统功能类别", T}, {"系统功能名称", T}, {"操作权限", B}, {"编号", A}}, false},
        {"操作权限集合表", {{"系统功能类别", T}, {"系统功能名称", T}, {"编号", A}}, false},
        {"其它设置",
         {{"介绍积分", M}, {"消费积分", M}, {"使用积分", I}, {"兑换会籍", I}, {"衣柜提醒", I}, {"会员提醒", I},
          {"生日提醒", I}, {"每日提醒", B}, {"无人值守", B}, {"编号", A}},
         false},
        {"用户信息", {{"用户名称", T}, {"联系电话", T}, {"电子邮箱", T}, {"公司网址", T}, {"联系地址", T}, {"编号", A}}, false},
        // goods, stock and sales
        {"商品信息",
         {{"编号", A}, {"父结点", I}, {"商品类别", T}, {"商品编号", T}, {"商品名称", T}, {"单位", T},
          {"是否计库存", B}, {"预设进价", M}, {"预售单价", M}, {"数量", N}, {"销售总数", N}, {"是否兑换", B},
          {"兑换积分", I}, {"备注", T}},
         false},
        {"商品类别", {{"编号", A}, {"类别名称", T}, {"父结点", I}}, false},
        {"商品进退单",
         {{"日期", D}, {"状态说明", T}, {"商品编号", T}, {"商品名称", T}, {"单位", T}, {"单价", M}, {"数量", N},
          {"折扣率", N}, {"总金额", M}, {"操作员", T}, {"编号", A}},
         false},
        {"会员消费",
         {{"消费日期", D}, {"会员卡号", T}, {"会员姓名", T}, {"商品编号", T}, {"商品名称", T}, {"单位", T},
          {"单价", M}, {"数量", N}, {"折扣率", N}, {"总金额", M}, {"操作员", T}, {"付款方式", T}, {"备注", T}, {"编号", A}},
         false},
        {"兑换商品",
         {{"编号", A}, {"会员卡号", T}, {"会员姓名", T}, {"会员积分", N}, {"商品编号", T}, {"商品名称", T},
          {"兑换日期", D}, {"数量", N}, {"兑换积分", N}, {"备注", T}, {"会籍天数", I}},
         false},
        {"采购汇总", {{"商品编号", T}, {"商品名称", T}, {"单位", T}, {"数量", N}}, true},
        {"商品销售汇总", {{"商品编号", T}, {"商品名称", T}, {"单位", T}, {"销售数量", N}}, true},
        {"临时会员消费",
         {{"序号", I}, {"商品编号", T}, {"商品名称", T}, {"单位", T}, {"单价", M}, {"数量", N}, {"折扣率", N},
          {"总金额", M}},
         true},
        {"选择商品",
         {{"序号", I}, {"商品编号", T}, {"商品名称", T}, {"单位", T}, {"单价", M}, {"数量", N}, {"总金额", M}},
         true},
        {"临时兑换商品",
         {{"序号", I}, {"商品编号", T}, {"商品名称", T}, {"数量", N}, {"兑换积分", N}, {"备注", T}},
         true},
        // lockers, personal training, staff, reminders
        {"衣柜设置",
         {{"编号", A}, {"衣柜编号", T}, {"衣柜名称", T}, {"押金", M}, {"状态", T}, {"会员卡号", T}, {"会员姓名", T},
          {"到期日期", D}, {"备注", T}},
         false},
        {"衣柜出租",
         {{"编号", A}, {"会员卡号", T}, {"会员姓名", T}, {"衣柜编号", T}, {"衣柜名称", T}, {"出租状态", T},
          {"登记日期", D}, {"起始日期", D}, {"截止日期", D}, {"租金", M}, {"押金", M}, {"备注", T}, {"会员类型", T}},
         false},
        {"临时衣柜出租",
         {{"衣柜编号", T}, {"衣柜名称", T}, {"登记日期", D}, {"起始日期", D}, {"截止日期", D}, {"租金", M},
          {"押金", M}, {"备注", T}},
         true},
        {"购买私教",
         {{"编号", A}, {"购买日期", D}, {"会员卡号", T}, {"会员姓名", T}, {"教练姓名", T}, {"单价", M}, {"数量", N},
          {"总金额", M}, {"状态", T}, {"备注", T}, {"操作员", T}},
         false},
        {"购买私教副本",
         {{"编号", R}, {"购买日期", D}, {"会员卡号", T}, {"会员姓名", T}, {"教练姓名", T}, {"单价", M}, {"数量", N},
          {"总金额", M}, {"状态", T}, {"备注", T}, {"操作员", T}},
         false},
        {"会员私教汇总", {{"会员卡号", T}, {"会员姓名", T}, {"教练姓名", T}, {"数量", N}, {"编号", A}}, false},
        {"私教消费",
         {{"编号", A}, {"消费日期", D}, {"会员卡号", T}, {"会员姓名", T}, {"消费数量", N}, {"教练", T}, {"备注", T},
          {"操作员", T}},
         false},
        {"员工设置",
         {{"编号", A}, {"姓名", T}, {"职务", T}, {"联系电话", T}, {"联系地址", T}, {"状态", T}, {"备注", T}},
         false},
        {"职务", {{"编号", A}, {"职务名称", T}}, false},
        // who did what: one row per writing action, written inside the action's transaction
        {"操作日志",
         {{"编号", A}, {"时间", D}, {"操作员", T}, {"功能", T}, {"会员卡号", T}, {"摘要", T}, {"金额", M}, {"小票", T}},
         false},
        {"事件提醒",
         {{"编号", A}, {"会员卡号", T}, {"会员姓名", T}, {"会员类型", T}, {"提醒类型", I}, {"提醒时间", T},
          {"提醒内容", T}},
         false},
        {"临时事件提醒",
         {{"会员卡号", T}, {"会员姓名", T}, {"会员类型", T}, {"提醒类型", T}, {"提醒时间", T}, {"提醒内容", T}},
         true},
        {"每日提醒", {{"会员卡号", T}, {"会员姓名", T}, {"提醒类型", T}, {"提醒时间", T}, {"提醒内容", T}}, true},
        {"会员提醒", {{"提醒类型", T}, {"提醒时间", T}, {"提醒内容", T}, {"编号", A}}, true},
        {"统计分析", {{"统计时间", T}, {"客流量", I}}, true},
    };
    return all;
}

const std::vector<Function>& functions() {
    static const std::vector<Function> all = {
        {"会员管理", "会员管理"},     {"会员管理", "会员交费统计"}, {"会员管理", "事件提醒"},
        {"会员管理", "会员请假管理"}, {"会员管理", "私教管理"},     {"会员管理", "会员来访统计"},
        {"统计报表", "会员消费统计"}, {"统计报表", "营业报表"},     {"统计报表", "衣柜查询管理"},
        {"统计报表", "会籍顾问业绩"}, {"统计报表", "兑换商品统计"}, {"商品设置", "商品基本信息"},
        {"商品设置", "商品库存查询"}, {"商品设置", "商品进货"},     {"商品设置", "商品退货"},
        {"商品设置", "商品采购查询"}, {"商品设置", "商品消费查询"}, {"系统设置", "会员类型设置"},
        {"系统设置", "衣柜设置"},     {"系统设置", "员工设置"},     {"系统设置", "其它设置"},
        {"系统维护", "操作权限"},     {"系统维护", "数据备份"},     {"系统维护", "数据恢复"},
        {"系统维护", "数据压缩"},     {"系统维护", "数据清理"},     {"前台操作", "添加会员"},
        {"前台操作", "修改会员"},     {"前台操作", "健身登记"},     {"前台操作", "增加消费"},
        {"前台操作", "会员退货"},     {"前台操作", "增加交费"},     {"前台操作", "增加提醒"},
        {"前台操作", "删除提醒"},     {"前台操作", "增加兑换商品"}, {"前台操作", "删除兑换商品"},
        {"前台操作", "购买私教"},     {"前台操作", "会员请假"},     {"前台操作", "删除请假"},
        {"前台操作", "会员销假"},
    };
    return all;
}

bool hasRowKey(const QString& table) {
    for (const Table& t : tables()) {
        if (QString::fromUtf8(t.name) != table) continue;
        for (const Column& c : t.columns)
            if (qstrcmp(c.name, "编号") == 0) return true;
        return false;
    }
    return false;
}

QString tempScratchTablesSql(const Dialect& d) {
    QString sql;
    for (const Table& t : tables())
        if (t.scratch) sql += createSql(d, t, true);
    return sql;
}

namespace {
const Table& tableNamed(const char* name) {
    for (const Table& t : tables())
        if (qstrcmp(t.name, name) == 0) return t;
    throw core::Error(QStringLiteral("没有表") + QString::fromUtf8(name));
}
} // namespace

QStringList tableNamesAt(int version) {
    QStringList names;
    for (const Table& t : tables()) {
        bool later = false;
        for (const auto& added : kAddedTables)
            if (qstrcmp(added.table, t.name) == 0 && version < added.since) later = true;
        if (!later) names << QString::fromUtf8(t.name);
    }
    return names;
}

QString olderCopyOf(const QString& file, int version) { return file + QStringLiteral(".v%1.bak").arg(version); }

int userVersion(Connection& c) {
    if (!c.engine()) throw core::Error(QStringLiteral("数据库未打开"));
    return c.engine()->schemaVersion();
}

void create(Connection& c) {
    Transaction tx(c);
    QString sql;
    for (const Table& t : tables()) sql += createSql(c.dialect(), t, false);
    c.exec(sql);
    c.exec(QString::fromUtf8(kIndexes));
    c.exec(QString::fromUtf8(kLogIndexes));
    c.exec(QString::fromUtf8(kStatisticsIndexes));
    c.exec(QString::fromUtf8(kListIndexes));
    c.exec(QString::fromUtf8(kReminderIndexes));
    c.exec(QString::fromUtf8(kSummaryIndexes));
    c.exec(QString::fromUtf8(kSeedRows));
    for (const Function& f : functions())
        execute(c, QStringLiteral("insert into [操作权限集合表] ([系统功能类别],[系统功能名称]) values(:gnlb,:gnmc)"),
                {{QStringLiteral("gnlb"), QString::fromUtf8(f.category)},
                 {QStringLiteral("gnmc"), QString::fromUtf8(f.name)}});
    execute(c, QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:czry,:czmm)"),
            {{QStringLiteral("czry"), QString::fromUtf8(kSuperUser)},
             {QStringLiteral("czmm"), core::hashPassword(QString::fromLatin1(kInitialSuperUserPassword))}});
    c.engine()->setSchemaVersion(kVersion);
    tx.commit();
}

void requireKnownVersion(Connection& c) {
    const int version = userVersion(c);
    if (version > kVersion)
        throw core::Error(QStringLiteral("数据库文件的版本(%1)比本程序新(%2)，请使用新版程序。").arg(version).arg(kVersion));
    if (version < 1) throw core::Error(QStringLiteral("数据库文件没有本系统的表结构。"));
}

void migrate(Connection& c, const QString& key) {
    requireKnownVersion(c);
    const int version = userVersion(c);
    if (version == kVersion) return;
    // Before moving a file forward: prove it sound and keep a copy beside it, made by the
    // engine (never a second handle on the open file). A server keeps its own backups; its
    // migration is one transaction like the file's.
    if (FileEngine* f = c.fileEngine()) {
        const QStringList check = f->integrityCheck(true, 1);
        if (check != QStringList{QStringLiteral("ok")})
            throw core::Error(QStringLiteral("数据库文件已损坏：") + check.join(QLatin1Char('\n')));
        if (!key.isEmpty()) copyDatabase(c, olderCopyOf(c.file(), version), key);
    }
    Transaction tx(c);
    for (int v = version; v < kVersion; ++v) migrations()[static_cast<size_t>(v - 1)](c);
    c.engine()->setSchemaVersion(kVersion);
    tx.commit();
}

void addFunction(Connection& c, const QString& category, const QString& name) {
    const QVariantMap p{{QStringLiteral("gnlb"), category}, {QStringLiteral("gnmc"), name}};
    execute(c, QStringLiteral("insert into [操作权限集合表] ([系统功能类别],[系统功能名称]) values(:gnlb,:gnmc)"), p);
    execute(c,
            QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                           "select [操作人员], :gnlb, :gnmc, 0 from [操作人员] where [操作人员]<>'超级用户'"),
            p);
}

} // namespace db::schema
