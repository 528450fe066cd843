#pragma once
// A database file turned back into the program's first version, as an earlier release
// wrote it: no action log, leave rows without 顺延到期, exchanges without 会籍天数, no goods
// summary indexes; one member K1 with a leave and two exchanges.
#include "db/connection.h"

namespace testsupport {

inline void makeFirstVersion(db::Connection& c) {
    c.exec(QStringLiteral(
        "drop table [操作日志]; drop table [会员请假]; drop table [兑换商品]; "
        "drop index [ix_商品进退单_状态日期]; drop index [ix_会员消费_编号日期数量]; "
        "create table [兑换商品] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [会员卡号] TEXT, [会员姓名] TEXT, "
        "[会员积分] REAL, [商品编号] TEXT, [商品名称] TEXT, [兑换日期] TEXT, [数量] REAL, [兑换积分] REAL, "
        "[备注] TEXT); "
        "insert into [兑换商品] ([会员卡号],[商品名称],[兑换积分]) values('K1','积分换会籍',2500),('K1','毛巾',2500); "
        "create table [会员请假] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [会员卡号] TEXT, [会员姓名] TEXT, "
        "[会员类型] TEXT, [联系电话] TEXT, [请假日期] TEXT, [开始日期] TEXT, [结束日期] TEXT, [操作员] TEXT, "
        "[备注] TEXT); "
        "insert into [会员信息] ([会员卡号],[开卡日期]) values('K1','2024-01-01 00:00:00'); "
        "insert into [会员请假] ([会员卡号],[请假日期]) values('K1','2024-02-01 00:00:00'); "
        "insert into [职务] ([职务名称]) values('前台'); PRAGMA user_version = 1;"));
}

} // namespace testsupport
