// What the portable SQL check must name, one construct a line (never built).
const char* const a = "select max(rowid) from [会员消费]";
const char* const b = "select julianday([到期日期]) from [会员信息]";
const char* const c = "select count(*) from [会员登记] where +[登记时间]>=:rq1";
const char* const d = "select substr([编号], -19) from [会员登记]";
const char* const e = "select [编号] from [会员私教汇总] where [会员卡号] is :hykh";
const char* const f = "PRAGMA user_version";
const char* const g = "update [会员信息] set [卡内余额]=:knye where [会员卡号]=:hykh";
