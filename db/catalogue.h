/*
 * Holds the SQL of the program's datasets as one macro list, which code expands by passing in a
 * macro of its own. catalogue() expands it into an array of CatalogueEntry, so a name and its text
 * are written once and stay together. editableTableOf() knows nothing of the list: it takes
 * whatever SQL it is given and answers from the wording. It relies on the style used here, with
 * table names in square brackets and single spaces around the keywords, so a new entry should keep
 * to that style.
 */
#pragma once
// The fixed catalogue of the data module's named datasets, with their SQL as stored.
// ADOQ_ names a parameterised query, ADODS_ a plain dataset. The scratch objects
// ADOQ_change and ADODS_list get their text from the caller.
#include <QString>

// X is called once per dataset with a bare name and a string. The name becomes text through #name,
// so it stands without quotes; commas inside the SQL do no harm, being within a string literal.
// Pieces of a long statement are joined by the compiler with nothing between them, so the space at
// a break must be inside one of the pieces: "from " and "[商品信息]" work, "from" and "where" would
// run together. Each line but the last ends in a backslash, which must be its last character, and
// a // comment inside the list would swallow the entries after it.
#define TOLVA_DATASETS(X)                                                                                          \
    X(ADODS_gzqx, "select * from [操作权限集合表]")                                                            \
    X(ADOQ_findsamery, "select * from [操作人员] where [操作人员]=:czry")                                      \
    X(ADODS_gzry, "select [操作人员] from [操作人员] where [操作人员]<>'超级用户'")                           \
    X(ADOQ_czqx, "select [操作人员],[系统功能类别],[系统功能名称],[操作权限] from [工作人员操作权限] where "    \
                 "[操作人员]=:czry")                                                                           \
    X(ADODS_hyklx, "select [编号],[类型编号],[类型名称],[有效次数],[有效天数],[售价],[折扣率],[是否有时间段] " \
                   "from [会员卡类型]")                                                                        \
    X(ADODS_ygsz, "select [编号],[衣柜编号],[衣柜名称],[押金],[状态],[备注] from [衣柜设置]")                   \
    X(ADODS_ygxx, "select * from [员工设置]")                                                                  \
    X(ADODS_zw, "select * from [职务]")                                                                        \
    X(ADODS_qtsz, "select * from [其它设置]")                                                                  \
    X(ADODS_spmaxid, "select max([编号]) from [商品类别]")                                                     \
    X(ADODS_spxx, "select [编号],[商品编号],[商品名称],[单位],[预设进价],[预售单价],[数量],[父结点] from "      \
                  "[商品信息] order by [商品编号]")                                                            \
    X(ADODS_splb, "select * from [商品类别]")                                                                  \
    X(ADODS_kccx, "select [商品类别],[商品编号],[商品名称],[单位],[数量] as [库存量],[销售总数],[预售单价]," \
                  "[备注] from [商品信息] where [是否计库存]<>0 order by [商品编号]")                           \
    X(ADOQ_kcmx, "select [日期],[状态说明],[单价],[数量],[折扣率],[总金额],[操作员] from [商品进退单] where "   \
                 "[商品编号]=:spbh and [日期]>=:rq1 and [日期]<=:rq2")                                          \
    X(ADODS_spqd, "select [商品编号],[商品名称],[单位],[预设进价] as [参考进价],[数量] as [库存数],[备注] " \
                  "from [商品信息] where [是否计库存]<>0 order by [商品编号]")                                  \
    X(ADODS_spqdlb, "select [父结点],[商品编号],[商品名称],[单位],[预设进价] as [参考进价],[数量] as "      \
                    "[库存数],[备注] from [商品信息] where [是否计库存]<>0 order by [商品编号]")               \
    X(ADOQ_jhls, "select [日期] as [进货日期],[单价] as [上次价格],[数量],[总金额] from [商品进退单] where " \
                 "[商品编号]=:spbh and [状态说明]='采购进货' order by [日期] DESC")                            \
    X(ADODS_xzsp, "select * from [选择商品]")                                                                  \
    X(ADOQ_thls, "select [日期] as [退货日期],[单价] as [上次价格],[数量],[总金额] from [商品进退单] where " \
                 "[商品编号]=:spbh and [状态说明]='采购退货' order by [日期] DESC")                            \
    X(ADOQ_jhcx, "select [日期],[商品编号],[商品名称],[单位],[单价],[数量],[折扣率],[总金额],[操作员] from "   \
                 "[商品进退单] where [日期]>=:rq1 and [日期]<=:rq2 and ([状态说明]='采购进货' or "             \
                 "[状态说明]='采购退货') order by [日期] DESC, [编号] DESC")                                                \
    X(ADODS_cghz, "select * from [采购汇总] order by [商品编号]")                                              \
    X(ADOQ_cghzxx, "select * from [采购汇总] where [商品编号]=:spbh")                                          \
    X(ADODS_hyxx, "select * from [会员信息] order by [会员卡号]")                                              \
    X(ADODS_jsrxx, "select [会员卡号],[会员姓名],[会员类型],[加入时间],[备注说明] from [会员信息] order by "   \
                   "[会员卡号]")                                                                               \
    X(ADODS_tmpygcz, "select * from [临时衣柜出租]")                                                           \
    X(ADOQ_hykhxx, "select * from [会员信息] where [会员卡号]=:hykh")                                          \
    X(ADODS_sjtx, "select * from [事件提醒]")                                                                  \
    X(ADODS_tmpsjtx, "select * from [临时事件提醒]")                                                           \
    X(ADODS_listhyxx, "select * from [会员信息] order by [会员卡号]")                                          \
    X(ADODS_ygcz, "select * from [衣柜出租]")                                                                  \
    X(ADODS_listsjtx, "select * from [事件提醒] order by [提醒类型]")                                          \
    X(ADODS_gmsj, "select * from [购买私教] order by [购买日期] DESC")                                         \
    X(ADODS_hysjhz, "select * from [会员私教汇总] where [数量]<>0 order by [会员卡号]")                        \
    X(ADOQ_hysjmx, "select [购买日期],[教练姓名],[单价],[数量],[总金额],[状态],[备注],[操作员] from [购买私教] " \
                   "where [会员卡号]=:hykh order by [购买日期] DESC")                                          \
    X(ADODS_sjxf, "select * from [私教消费] order by [消费日期] DESC")                                         \
    X(ADODS_gmsjfb, "select * from [购买私教副本]")                                                            \
    X(ADOQ_sjhzxx, "select [数量] from [会员私教汇总] where [会员卡号]=:hykh and [教练姓名]=:jlxm")            \
    X(ADOQ_gmjl, "select [购买日期],[教练姓名],[单价],[数量],[总金额],[状态],[备注],[操作员] from [购买私教] "   \
                 "where [会员卡号]=:hykh order by [购买日期] DESC")                                            \
    X(ADOQ_sumgmsl, "select sum([数量]) from [购买私教副本] where [会员卡号]=:hykh")                           \
    X(ADOQ_gmmx, "select [编号],[购买日期],[教练姓名],[数量] as [剩余数量],[状态],[备注],[操作员] from "        \
                 "[购买私教副本] where [会员卡号]=:hykh and [数量]>0")                                         \
    X(ADODS_jlxx, "select [姓名],[职务],[状态],[备注] from [员工设置] where ([职务]='健身教练' or "            \
                  "[职务]='私人教练') and [状态]='正常'")                                                      \
    X(ADOQ_hyczjl, "select [充值日期],[充值金额],[优惠金额],[充值说明],[操作员],[备注] from [会员充值] where " \
                   "[会员卡号]=:hykh order by [充值日期] DESC")                                                \
    X(ADOQ_xfsjjl, "select [消费日期],[消费数量],[教练],[备注],[操作员] from [私教消费] where "                \
                   "[会员卡号]=:hykh order by [消费日期] DESC")                                                \
    X(ADOQ_sjhzjl, "select [教练姓名],sum([数量]) as [数量] from [购买私教副本] where [会员卡号]=:hykh and "    \
                   "[数量]<>0 group by [教练姓名]")                                                            \
    X(ADODS_hytx, "select * from [会员提醒]")                                                                  \
    X(ADODS_tmphydj, "select * from [临时会员登记] order by [序号] DESC")                                      \
    X(ADOQ_hydjxx, "select * from [会员登记] where [会员卡号]=:hykh order by [登记时间]")                      \
    X(ADOQ_hyxf, "select [消费日期],[商品编号],[商品名称],[单位],[数量],([单价]*[折扣率]) as [折后价],"          \
                 "[总金额],[操作员] from [会员消费] where [会员卡号]=:hykh order by [消费日期] DESC")           \
    X(ADODS_tmphyxf, "select * from [临时会员消费]")                                                           \
    X(ADODS_xssp, "select [商品编号],[商品名称],[单位],[预售单价] as [单价],[数量] as [库存量] from "          \
                  "[商品信息] order by [商品编号]")                                                            \
    X(ADOQ_dhsp, "select [编号],[商品编号],[商品名称],[兑换日期],[数量],[兑换积分],[备注] from [兑换商品] "     \
                 "where [会员卡号]=:hykh order by [兑换日期] DESC")                                            \
    X(ADODS_kdhsp, "select [商品编号],[商品名称],[兑换积分],[数量] as [库存量] from [商品信息] where "         \
                   "[是否兑换]<>0 order by [商品编号]")                                                        \
    X(ADODS_tmpdhsp, "select * from [临时兑换商品]")                                                           \
    X(ADOQ_hycz, "select * from [会员充值] where [充值日期]>=:rq1 and [充值日期]<=:rq2 order by [充值日期] "   \
                 "DESC")                                                                                       \
    X(ADOQ_czrz, "select [编号],[时间],[操作员],[功能],[会员卡号],[摘要],[金额] from [操作日志] where "         \
                 "[时间]>=:rq1 and [时间]<=:rq2 order by [时间] DESC,[编号] DESC")                               \
    X(ADOQ_hyqj, "select * from [会员请假] where [请假日期]>=:rq1 and [请假日期]<=:rq2 order by [请假日期] "   \
                 "DESC")                                                                                       \
    X(ADOQ_hylfmx, "select [会员卡号],[会员姓名],[会员类型],[登记时间] from [会员登记] where "                 \
                   "[登记时间]>=:rq1 and [登记时间]<=:rq2 order by [登记时间] DESC")                           \
    X(ADODS_hylfhz, "select * from [会员来访汇总] order by [会员卡号]")                                        \
    X(ADOQ_hydj, "select * from [会员登记] where [登记时间]>=:rq1 and [登记时间]<=:rq2 order by [登记时间], "  \
                 "[编号]")                                                                                     \
    X(ADODS_hyzjlf, "select * from [会员最近来访]")                                                            \
    X(ADODS_tjfx, "select * from [统计分析]")                                                                  \
    X(ADOQ_hyxftj, "select * from [会员消费] where [消费日期]>=:rq1 and [消费日期]<=:rq2 order by [消费日期] " \
                   "DESC")                                                                                     \
    X(ADOQ_hyxfqk, "select [消费日期],[会员卡号],[会员姓名],[总金额] as [消费总额],[操作员],[付款方式],[备注] " \
                   "from [会员消费] where [消费日期]>=:rq1 and [消费日期]<=:rq2 order by [消费日期] DESC")     \
    X(ADOQ_gmsjqk, "select * from [购买私教] where [购买日期]>=:rq1 and [购买日期]<=:rq2 order by [购买日期] " \
                   "DESC")                                                                                     \
    X(ADOQ_dhsptj, "select * from [兑换商品] where [兑换日期]>=:rq1 and [兑换日期]<=:rq2 order by [兑换日期] " \
                   "DESC")                                                                                     \
    X(ADOQ_yjmx, "select [加入时间],[会员卡号],[会员姓名],[会籍顾问],[会员类型],[售价] as [交费金额] from "     \
                 "[会员信息] where [加入时间]>=:rq1 and [加入时间]<=:rq2 and [会籍顾问]<>'' order by "         \
                 "[加入时间] DESC")                                                                            \
    X(ADOQ_yjph, "select [会籍顾问],count([会籍顾问]) as [人数合计],sum([售价]) as [金额合计] from [会员信息] " \
                 "where [加入时间]>=:rq1 and [加入时间]<=:rq2 and [会籍顾问]<>'' group by [会籍顾问] order by " \
                 "sum([售价]) DESC, count([会籍顾问]) DESC, [会籍顾问]")                                                                           \
    X(ADODS_ygzt, "select * from [衣柜设置] order by [衣柜编号]")                                              \
    X(ADOQ_spxsmx, "select [消费日期],[商品编号],[商品名称],[单位],[单价],[数量],[折扣率],[总金额],[操作员] "  \
                   "from [会员消费] where [消费日期]>=:rq1 and [消费日期]<=:rq2 order by [消费日期] DESC, "   \
                   "[编号] DESC")                                                                            \
    X(ADODS_spxshz, "select * from [商品销售汇总] order by [商品编号]")                                        \
    X(ADOQ_findgzqx, "select [操作权限] from [工作人员操作权限] where [操作人员]=:czry and "                   \
                     "[系统功能名称]=:gnmc")                                                                   \
    X(ADODS_mrtx, "select * from [每日提醒]")                                                                  \
    X(ADOQ_spxx, "select * from [商品信息] where [商品编号]=:spbh")                                            \
    X(ADODS_sjmaxid, "select max([编号]) from [购买私教]")                                                     \
    X(ADOQ_hyqjhykh, "select [编号],[请假日期] as [登记日期],[开始日期],[结束日期],[备注],[操作员] from "       \
                     "[会员请假] where [会员卡号]=:hykh order by [请假日期] DESC")                             \
    X(ADOQ_spxshzxx, "select * from [商品销售汇总] where [商品编号]=:spbh")                                    \
    X(ADOQ_hylfhzxx, "select * from [会员来访汇总] where [会员卡号]=:hykh")

namespace db {

// One dataset as the macro list gives it, in the order name, then sql; the initialiser in
// catalogue() fills the fields by position, so swapping them would compile and mix up the two.
// Both point to string literals: they last as long as the program, and nobody frees or changes
// them.
struct CatalogueEntry {
    // The identifier from the list as plain ASCII text, for example "ADOQ_spxx". Nothing checks
    // for duplicates, so a new entry needs a name not yet in the list, or a search by name would
    // meet two texts.
    const char* name;
    // The statement, with named parameters such as :hykh still to be bound. Ranges take in both
    // ends, [日期]>=:rq1 and [日期]<=:rq2, so an upper bound at midnight would miss the rest of that
    // day; core::dayRange() ends at 23:59:59. Brackets around an "or" matter: without them
    // ADOQ_jhcx would return 采购退货 rows of any date, as "and" binds tighter. A second sort key such
    // as [编号] fixes the order of rows with equal times. Names given with "as" are the column names
    // of the result. A max or sum over no rows gives one row holding null.
    const char* sql;
};

// Every entry of the catalogue, in its order.
const CatalogueEntry* catalogue(int* count);

// The one table a dataset's rows come from when they can be edited in place; empty
// for results of grouping, aggregates or several tables.
QString editableTableOf(const QString& sql);

} // namespace db
