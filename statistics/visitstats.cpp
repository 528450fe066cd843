#include "statistics/visitstats.h"

#include "core/datetext.h"
#include "db/connection.h"
#include "db/datamodule.h"

namespace statistics {
namespace {

QVariantMap rangeParams(const QDate& from, const QDate& to) {
    const core::DayRange r = core::dayRange(from, to);
    return {{QStringLiteral("rq1"), r.from}, {QStringLiteral("rq2"), r.to}};
}

// A visit's place in the walk is its time and, among visits of the same second, its 编号
// (the order they were written). Each group keeps its earliest time; its first visit is
// then the smallest 编号 among the group's visits of that second, a short index seek per
// group instead of a key built for every visit.

// One pass through the (会员卡号, 登记时间) index, which holds every column the grouping
// needs and delivers the rows grouped: count and first time per card; then the first
// visit's name and type read back by its 编号. The range is tested on
// coalesce([登记时间],'') (the same text for every visit that has one, but not a column
// any index holds), which keeps the engine off the date index: that would cost a sort of
// the whole range (a year of 2 M visits: about 1.3 s through the card index against
// 7 s). Every engine takes the condition as it is.
const char* const kSummary =
    "insert into [会员来访汇总] ([会员卡号],[会员姓名],[会员类型],[登记次数]) "
    "select v.[会员卡号],v.[会员姓名],v.[会员类型],g.[次数] from "
    "(select [会员卡号],count(*) as [次数],min([登记时间]) as [首次] from [会员登记] "
    "where coalesce([登记时间],'')>=:rq1 and coalesce([登记时间],'')<=:rq2 group by [会员卡号]) g "
    "join [会员登记] v on v.[编号]=(select min(f.[编号]) from [会员登记] f "
    "where f.[会员卡号]=g.[会员卡号] and f.[登记时间]=g.[首次])";

// The latest visit of each member is one step down the (会员卡号, 登记时间) index.
const char* const kAbsent =
    "insert into [会员最近来访] ([会员卡号],[会员姓名],[会员类型],[最后一次来访],[固定电话],[移动电话],[加入时间]) "
    "select [会员卡号],[会员姓名],[会员类型],[最后],[固定电话],[移动电话],[加入时间] from "
    "(select m.[会员卡号],m.[会员姓名],m.[会员类型],m.[固定电话],m.[移动电话],m.[加入时间],"
    "(select max(v.[登记时间]) from [会员登记] v where v.[会员卡号]=m.[会员卡号]) as [最后] from [会员信息] m) "
    "where [最后]<=:jzsj order by [会员卡号]";

// The group keys of the flow. A visit without a card type falls in the group of the
// empty type, a member without a sex (or a visit whose card no member has) under 保密.
const char* const kDayKey = "substr(v.[登记时间],1,10)";
const char* const kMonthKey = "(substr(v.[登记时间],6,2) || '月')";
const char* const kTypeKey = "coalesce(v.[会员类型],'')";
const char* const kSexKey =
    "(case when m.[性别] is null or trim(m.[性别])='' then '保密' else m.[性别] end)";

// Groups come in the order of their first visit; 统计分析 keeps the insertion order. The
// visits are grouped by %3 (the key itself, or the column it is made of, so that an
// index in that order serves the grouping without a sort), regrouped by the key, and the
// first visit's 编号 sought among the group's visits of its first second. %4 is the
// range's column: coalesce([登记时间],'') keeps the engine off the time index where
// another index delivers the grouping.
const char* const kFlow =
    "insert into [统计分析] ([统计时间],[客流量]) select k.[键],k.[次数] from "
    "(select r.[键],r.[次数],r.[首次],(select min(v.[编号]) from [会员登记] v%2 "
    "where v.[登记时间]=r.[首次] and %1=r.[键]) as [首号] from "
    "(select g.[键],sum(g.[次数]) as [次数],min(g.[首次]) as [首次] from "
    "(select %1 as [键],count(*) as [次数],min(v.[登记时间]) as [首次] "
    "from [会员登记] v%2 where %4>=:rq1 and %4<=:rq2 group by %3) g group by g.[键]) r) k "
    "order by k.[首次],k.[首号]";

const QString kClearSummary = QStringLiteral("delete from [会员来访汇总]");
const QString kClearAbsent = QStringLiteral("delete from [会员最近来访]");
const QString kClearFlow = QStringLiteral("delete from [统计分析]");

// The walks' statements.
const QString kSummaryUpdate = QStringLiteral("update [会员来访汇总] set [登记次数]=:djcs where [会员卡号]=:hykh");
const QString kSummaryInsert = QStringLiteral(
    "insert into [会员来访汇总] ([会员卡号],[会员姓名],[会员类型],[登记次数]) values(:hykh,:hyxm,:hylx,:djcs)");
const QString kLatestVisit =
    QStringLiteral("select [登记时间] from [会员登记] where [会员卡号]=:hykh order by [登记时间] DESC");
const QString kAbsentInsert = QStringLiteral(
    "insert into [会员最近来访] ([会员卡号],[会员姓名],[会员类型],[最后一次来访],[固定电话],[移动电话],[加入时间]) "
    "values(:hykh,:hyxm,:hylx,:zhlf,:gddh,:yddh,:jrsj)");
const QString kMemberSex = QStringLiteral("select [性别] from [会员信息] where [会员卡号]=:hykh");
const QString kFlowLookup = QStringLiteral("select [客流量] from [统计分析] where [统计时间]=:tjsj");
const QString kFlowUpdate = QStringLiteral("update [统计分析] set [客流量]=:kll where [统计时间]=:tjsj");
const QString kFlowInsert = QStringLiteral("insert into [统计分析] ([统计时间],[客流量]) values(:tjsj,:kll)");

QString flowSql(FlowContent content) {
    const char* key = kDayKey;
    const char* grouping = nullptr;
    const char* range = "v.[登记时间]";
    QString join;
    switch (content) {
    case FlowContent::ByDay: key = kDayKey; break;
    case FlowContent::ByMonth: key = kMonthKey; break;
    case FlowContent::ByCardType:
        // The (会员类型, 登记时间) index delivers the visits grouped by type.
        key = kTypeKey;
        grouping = "v.[会员类型]";
        range = "coalesce(v.[登记时间],'')";
        break;
    case FlowContent::BySex:
        key = kSexKey;
        join = QStringLiteral(" left join [会员信息] m on m.[会员卡号]=v.[会员卡号]");
        break;
    }
    return QString::fromUtf8(kFlow).arg(QString::fromUtf8(key), join, QString::fromUtf8(grouping ? grouping : key),
                                        QString::fromUtf8(range));
}

QString textOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return core::dateTimeText(v.toDateTime());
    return v.toString();
}

} // namespace

db::Filter cardOrNameFilter(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    return db::Filter::contains(QStringLiteral("会员卡号"), t) || db::Filter::contains(QStringLiteral("会员姓名"), t);
}

db::Dataset& openVisitDetail(db::DataModule& dm, const QDate& from, const QDate& to, const QString& text) {
    db::Dataset& ds = dm.reopen(dm.ADOQ_hylfmx, rangeParams(from, to));
    ds.setFilter(cardOrNameFilter(text));
    return ds;
}

void clearVisitSummaries(db::DataModule& dm) {
    dm.ADODS_hylfhz.clearFilter();
    dm.ADODS_hylfhz.close();
    dm.ADODS_hyzjlf.clearFilter();
    dm.ADODS_hyzjlf.close();
    db::Transaction tx(dm.mainADOC);
    dm.run(kClearSummary);
    dm.run(kClearAbsent);
    tx.commit();
    dm.ADODS_hylfhz.open();
    dm.ADODS_hyzjlf.open();
}

db::Dataset& buildVisitSummary(db::DataModule& dm, const QDate& from, const QDate& to, const QString& text) {
    db::Dataset& ds = dm.ADODS_hylfhz;
    ds.clearFilter();
    ds.close();
    db::Transaction tx(dm.mainADOC);
    dm.run(kClearSummary);
    dm.run(QString::fromUtf8(kSummary), rangeParams(from, to));
    tx.commit();
    ds.open();
    ds.setFilter(cardOrNameFilter(text));
    return ds;
}

void walkVisitSummary(db::DataModule& dm, const db::Transaction&, const QDate& from, const QDate& to) {
    dm.ADODS_hylfhz.close();
    db::Dataset& visits = dm.reopen(dm.ADOQ_hydj, rangeParams(from, to));
    db::Dataset& lookup = dm.ADOQ_hylfhzxx;
    dm.run(kClearSummary);
    for (int i = 0; i < visits.recordCount(); ++i) {
        const QVariant card = visits.valueAt(i, QStringLiteral("会员卡号"));
        dm.reopen(lookup, {{QStringLiteral("hykh"), card}});
        if (!lookup.isEmpty()) {
            dm.run(kSummaryUpdate,
                   {{QStringLiteral("djcs"), lookup.integer(QStringLiteral("登记次数")) + 1}, {QStringLiteral("hykh"), card}});
        } else {
            dm.run(kSummaryInsert, {{QStringLiteral("hykh"), card},
                                    {QStringLiteral("hyxm"), visits.valueAt(i, QStringLiteral("会员姓名"))},
                                    {QStringLiteral("hylx"), visits.valueAt(i, QStringLiteral("会员类型"))},
                                    {QStringLiteral("djcs"), 1}});
        }
    }
    lookup.close();
    visits.close();
}

QDateTime absentCutoff(const QDate& today, int days) {
    return core::dayRange(today.addDays(-days), today.addDays(-days)).to;
}

db::Dataset& buildAbsentMembers(db::DataModule& dm, const QDate& today, int days, const QString& text) {
    db::Dataset& ds = dm.ADODS_hyzjlf;
    ds.clearFilter();
    ds.close();
    db::Transaction tx(dm.mainADOC);
    dm.run(kClearAbsent);
    dm.run(QString::fromUtf8(kAbsent), {{QStringLiteral("jzsj"), absentCutoff(today, days)}});
    tx.commit();
    ds.open();
    ds.setFilter(cardOrNameFilter(text));
    return ds;
}

void walkAbsentMembers(db::DataModule& dm, const db::Transaction&, const QDate& today, int days) {
    dm.ADODS_hyzjlf.close();
    const QString cutoff = core::dateTimeText(absentCutoff(today, days));
    db::Dataset& members = dm.reopen(dm.ADODS_listhyxx);
    dm.run(kClearAbsent);
    for (int i = 0; i < members.recordCount(); ++i) {
        const QVariant card = members.valueAt(i, QStringLiteral("会员卡号"));
        db::Dataset& latest = dm.list(kLatestVisit, {{QStringLiteral("hykh"), card}});
        if (latest.isEmpty()) continue;
        const QString last = textOf(latest.valueAt(0, QStringLiteral("登记时间")));
        if (last > cutoff) continue;
        dm.run(kAbsentInsert, {{QStringLiteral("hykh"), card},
                               {QStringLiteral("hyxm"), members.valueAt(i, QStringLiteral("会员姓名"))},
                               {QStringLiteral("hylx"), members.valueAt(i, QStringLiteral("会员类型"))},
                               {QStringLiteral("zhlf"), last},
                               {QStringLiteral("gddh"), members.valueAt(i, QStringLiteral("固定电话"))},
                               {QStringLiteral("yddh"), members.valueAt(i, QStringLiteral("移动电话"))},
                               {QStringLiteral("jrsj"), members.valueAt(i, QStringLiteral("加入时间"))}});
    }
    dm.ADODS_list.close();
    members.close();
}

QStringList flowContentCaptions() {
    return {QStringLiteral("按日分析"), QStringLiteral("按月分析"), QStringLiteral("按等级分析"),
            QStringLiteral("按性别分析")};
}

db::Dataset& buildFlow(db::DataModule& dm, FlowContent content, const QDate& from, const QDate& to) {
    db::Dataset& ds = dm.ADODS_tjfx;
    ds.close();
    db::Transaction tx(dm.mainADOC);
    dm.run(kClearFlow);
    dm.run(flowSql(content), rangeParams(from, to));
    tx.commit();
    ds.open();
    return ds;
}

void walkFlow(db::DataModule& dm, const db::Transaction&, FlowContent content, const QDate& from,
              const QDate& to) {
    dm.ADODS_tjfx.close();
    db::Dataset& visits = dm.reopen(dm.ADOQ_hydj, rangeParams(from, to));
    dm.run(kClearFlow);
    for (int i = 0; i < visits.recordCount(); ++i) {
        QString key;
        const QString time = textOf(visits.valueAt(i, QStringLiteral("登记时间")));
        switch (content) {
        case FlowContent::ByDay: key = time.left(10); break;
        case FlowContent::ByMonth: key = time.mid(5, 2) + QStringLiteral("月"); break;
        case FlowContent::ByCardType: key = visits.valueAt(i, QStringLiteral("会员类型")).toString(); break;
        case FlowContent::BySex: {
            db::Dataset& member =
                dm.list(kMemberSex, {{QStringLiteral("hykh"), visits.valueAt(i, QStringLiteral("会员卡号"))}});
            if (!member.isEmpty()) key = member.valueAt(0, QStringLiteral("性别")).toString();
            if (key.trimmed().isEmpty()) key = QString::fromUtf8(kUnknownSex);
            break;
        }
        }
        db::Dataset& found = dm.list(kFlowLookup, {{QStringLiteral("tjsj"), key}});
        const long long n = found.isEmpty() ? 0 : found.valueAt(0, QStringLiteral("客流量")).toLongLong();
        if (n != 0)
            dm.run(kFlowUpdate, {{QStringLiteral("kll"), n + 1}, {QStringLiteral("tjsj"), key}});
        else
            dm.run(kFlowInsert, {{QStringLiteral("tjsj"), key}, {QStringLiteral("kll"), 1}});
    }
    dm.ADODS_list.close();
    visits.close();
}

} // namespace statistics
