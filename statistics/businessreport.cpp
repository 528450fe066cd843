/*
 * Adds up the business figures of a period and turns them into texts, export values and print
 * labels. businessPeriod() gives the days, and businessFigures() or walkBusinessFigures() fills a
 * BusinessFigures from the journals; the two differ only in how payments are summed. The sheet
 * functions then key each value by its window label, and sheetValues() maps those labels to the
 * printed ones. A new value on the sheet therefore needs an entry in each of these tables.
 */
#include "statistics/businessreport.h"

#include "db/datamodule.h"

namespace statistics {
namespace {

// Sums in whole cents, so that a year of rows adds up without float drift.
#define TOLVA_CENTS(column) "coalesce(sum(cast(round(" column "*100) as integer)),0)"

// One pass over the payments gives four sums. The first three each take the rows whose 充值说明 starts
// with their prefix, while the discount takes every row, so a payment of another kind still counts
// there. Each amount is rounded to cents before summing: 12.34 becomes 1234. The column order is
// the one businessFigures() reads.
const char* const kPayments =
    "select "
    "coalesce(sum(case when substr([充值说明],1,4)=:kh then cast(round([充值金额]*100) as integer) else 0 end),0),"
    "coalesce(sum(case when substr([充值说明],1,4)=:xh then cast(round([充值金额]*100) as integer) else 0 end),0),"
    "coalesce(sum(case when substr([充值说明],1,4)=:jf then cast(round([充值金额]*100) as integer) else 0 end),0),"
    TOLVA_CENTS("[优惠金额]")
    " from [会员充值] where [充值日期]>=:rq1 and [充值日期]<=:rq2";
const char* const kLockers =
    "select " TOLVA_CENTS("[租金]") "," TOLVA_CENTS("[押金]")
    " from [衣柜出租] where [登记日期]>=:rq1 and [登记日期]<=:rq2";
const char* const kSpending =
    "select " TOLVA_CENTS("[储值卡]") "," TOLVA_CENTS("[现金]") "," TOLVA_CENTS("[信用卡]")
    " from [金额记录] where [日期]>=:rq1 and [日期]<=:rq2";
// 购买 rows give the sold count and the amount, 赠送 rows only the given count; a row in another state
// adds to none of the three.
const char* const kLessons =
    "select coalesce(sum(case when [状态]='购买' then [数量] else 0 end),0),"
    "coalesce(sum(case when [状态]='赠送' then [数量] else 0 end),0),"
    "coalesce(sum(case when [状态]='购买' then cast(round([总金额]*100) as integer) else 0 end),0)"
    " from [购买私教] where [购买日期]>=:rq1 and [购买日期]<=:rq2";
#undef TOLVA_CENTS

const QString kPaymentRows = QStringLiteral(
    "select [充值金额],[优惠金额],[充值说明] from [会员充值] where [充值日期]>=:rq1 and [充值日期]<=:rq2");

QVariantMap rangeParams(const core::DayRange& r) {
    return {{QStringLiteral("rq1"), r.from}, {QStringLiteral("rq2"), r.to}};
}

// Reads row 0 without a check, which holds for the aggregate statements here: without a group by
// they return one row even when no journal row matches, and coalesce makes its sums 0.
core::Money cents(const db::Dataset& ds, int column) {
    return core::Money::fromCents(ds.valueAt(0, column).toLongLong());
}

// The lockers, the consumption split and the lessons: the figures both ways share.
void addOtherJournals(db::DataModule& dm, const core::DayRange& range, BusinessFigures& f) {
    // Each result is copied into f before the next dm.list() call, and ADODS_list is closed at the
    // end. Keep that order: a dataset reference should not be read after a later list() call.
    const QVariantMap p = rangeParams(range);
    db::Dataset& lockers = dm.list(QString::fromUtf8(kLockers), p);
    f.rent = cents(lockers, 0);
    f.deposit = cents(lockers, 1);
    db::Dataset& spending = dm.list(QString::fromUtf8(kSpending), p);
    f.cardSpend = cents(spending, 0);
    f.cashSpend = cents(spending, 1);
    f.creditSpend = cents(spending, 2);
    db::Dataset& lessons = dm.list(QString::fromUtf8(kLessons), p);
    // A quantity sum may arrive as a real number, so it is rounded, not cut off: 2.9999 gives 3.
    f.lessonsSold = qRound64(lessons.valueAt(0, 0).toDouble());
    f.lessonsGiven = qRound64(lessons.valueAt(0, 1).toDouble());
    f.lessonAmount = cents(lessons, 2);
    dm.ADODS_list.close();
}

} // namespace

// The from and to dates matter only for Custom; the other two choices work from today alone. On
// 2024-05-01, ThisMonth covers that single day, yet its text still has both ends: "2024-05-01 至
// 2024-05-01".
QueriedPeriod businessPeriod(BusinessPeriod choice, const QDate& today, const QDate& from, const QDate& to) {
    switch (choice) {
    case BusinessPeriod::Today: return {core::dayRange(today, today), core::dateText(today)};
    case BusinessPeriod::ThisMonth: {
        const QDate first(today.year(), today.month(), 1);
        return {core::dayRange(first, today), core::dateText(first) + QStringLiteral(" 至 ") + core::dateText(today)};
    }
    // Custom leaves the switch for the return below, which also gives the function a result for
    // every path.
    case BusinessPeriod::Custom: break;
    }
    return {core::dayRange(from, to), core::dateText(from) + QStringLiteral(" 至 ") + core::dateText(to)};
}

BusinessFigures businessFigures(db::DataModule& dm, const core::DayRange& range) {
    BusinessFigures f;
    QVariantMap p = rangeParams(range);
    // The prefixes are bound as parameters, so the SQL and walkBusinessFigures() compare with the
    // same constants.
    p.insert(QStringLiteral("kh"), QString::fromUtf8(kOpeningPrefix));
    p.insert(QStringLiteral("xh"), QString::fromUtf8(kRenewalPrefix));
    p.insert(QStringLiteral("jf"), QString::fromUtf8(kTopUpPrefix));
    db::Dataset& payments = dm.list(QString::fromUtf8(kPayments), p);
    f.opening = cents(payments, 0);
    f.renewal = cents(payments, 1);
    f.topUp = cents(payments, 2);
    f.discount = cents(payments, 3);
    // Called last because it runs further lists; the payment sums have been copied into f by now.
    addOtherJournals(dm, range, f);
    return f;
}

BusinessFigures walkBusinessFigures(db::DataModule& dm, const core::DayRange& range) {
    BusinessFigures f;
    db::Dataset& rows = dm.list(kPaymentRows, rangeParams(range));
    for (int i = 0; i < rows.recordCount(); ++i) {
        // left(4) mirrors substr(...,1,4) in kPayments: each of these Chinese characters is one
        // QString unit, so four units are the whole prefix.
        const QString kind = rows.valueAt(i, QStringLiteral("充值说明")).toString().left(4);
        const core::Money amount = core::Money::fromYuan(rows.valueAt(i, QStringLiteral("充值金额")).toDouble());
        if (kind == QString::fromUtf8(kOpeningPrefix)) f.opening += amount;
        else if (kind == QString::fromUtf8(kRenewalPrefix)) f.renewal += amount;
        else if (kind == QString::fromUtf8(kTopUpPrefix)) f.topUp += amount;
        // Outside the chain above, so the discount of every payment counts whatever its kind, as
        // in kPayments.
        f.discount += core::Money::fromYuan(rows.valueAt(i, QStringLiteral("优惠金额")).toDouble());
    }
    addOtherJournals(dm, range, f);
    return f;
}

// The order is that of the printed sheet: report labels run from QRLabel24 to QRLabel39 without a
// gap, while window labels jump, as from Label21 to Label36. The list is built once, so the
// returned reference stays valid.
const std::vector<SheetValue>& sheetValues() {
    static const std::vector<SheetValue> all = {
        {"Label19", "QRLabel24"}, {"Label20", "QRLabel25"}, {"Label21", "QRLabel26"}, {"Label36", "QRLabel27"},
        {"Label37", "QRLabel28"}, {"Label22", "QRLabel29"}, {"Label23", "QRLabel30"}, {"Label24", "QRLabel31"},
        {"Label25", "QRLabel32"}, {"Label26", "QRLabel33"}, {"Label27", "QRLabel34"}, {"Label28", "QRLabel35"},
        {"Label38", "QRLabel36"}, {"Label39", "QRLabel37"}, {"Label40", "QRLabel38"}, {"Label29", "QRLabel39"},
    };
    return all;
}

// Fills the same sixteen labels as sheetTexts(), so a sheet that has not been queried leaves no
// field blank.
QHash<QString, QString> sheetPlaceholders() {
    QHash<QString, QString> t;
    t.insert(QStringLiteral("Label19"), QStringLiteral("查询日期："));
    for (const char* l : {"Label20", "Label21", "Label22", "Label23", "Label24", "Label25", "Label28", "Label29",
                          "Label38", "Label39", "Label40"})
        t.insert(QString::fromLatin1(l), QStringLiteral("金额合计："));
    for (const char* l : {"Label26", "Label27", "Label36", "Label37"})
        t.insert(QString::fromLatin1(l), QStringLiteral("数量合计："));
    return t;
}

// The totals of Label25, Label40 and Label29 are computed from f here, so they cannot drift from
// the single figures beside them.
QHash<QString, QString> sheetTexts(const QString& periodText, const BusinessFigures& f) {
    const auto count = [](long long n) { return QString::number(n) + QStringLiteral("次"); };
    return {
        {QStringLiteral("Label19"), periodText},
        {QStringLiteral("Label20"), f.opening.labelText()},
        {QStringLiteral("Label21"), f.renewal.labelText()},
        {QStringLiteral("Label36"), f.topUp.labelText()},
        {QStringLiteral("Label37"), f.discount.labelText()},
        {QStringLiteral("Label22"), f.cardSpend.labelText()},
        {QStringLiteral("Label23"), f.cashSpend.labelText()},
        {QStringLiteral("Label24"), f.creditSpend.labelText()},
        {QStringLiteral("Label25"), f.spendTotal().labelText()},
        {QStringLiteral("Label26"), count(f.lessonsSold)},
        {QStringLiteral("Label27"), count(f.lessonsGiven)},
        {QStringLiteral("Label28"), f.lessonAmount.labelText()},
        {QStringLiteral("Label38"), f.rent.labelText()},
        {QStringLiteral("Label39"), f.deposit.labelText()},
        {QStringLiteral("Label40"), f.lockerTotal().labelText()},
        {QStringLiteral("Label29"), f.cashIncome().labelText()},
    };
}

// Money goes out as its yuan() value and counts as integers, both without the "元" or "次" of
// sheetTexts(), so that they remain numbers.
QHash<QString, QVariant> sheetFigures(const BusinessFigures& f) {
    const auto money = [](const core::Money& m) { return QVariant::fromValue(m.yuan()); };
    return {
        {QStringLiteral("Label20"), money(f.opening)},      {QStringLiteral("Label21"), money(f.renewal)},
        {QStringLiteral("Label36"), money(f.topUp)},        {QStringLiteral("Label37"), money(f.discount)},
        {QStringLiteral("Label22"), money(f.cardSpend)},    {QStringLiteral("Label23"), money(f.cashSpend)},
        {QStringLiteral("Label24"), money(f.creditSpend)},  {QStringLiteral("Label25"), money(f.spendTotal())},
        {QStringLiteral("Label26"), f.lessonsSold},         {QStringLiteral("Label27"), f.lessonsGiven},
        {QStringLiteral("Label28"), money(f.lessonAmount)}, {QStringLiteral("Label38"), money(f.rent)},
        {QStringLiteral("Label39"), money(f.deposit)},      {QStringLiteral("Label40"), money(f.lockerTotal())},
        {QStringLiteral("Label29"), money(f.cashIncome())},
    };
}

reports::Labels sheetReportLabels(const QHash<QString, QString>& sheet, const QDateTime& printed) {
    reports::Labels l;
    // Works on whatever texts the window holds, placeholders or figures; a label absent from the
    // sheet prints as an empty text.
    for (const SheetValue& v : sheetValues())
        l.insert(QString::fromLatin1(v.reportLabel), sheet.value(QString::fromLatin1(v.windowLabel)));
    // The print time has no window label, so it is added outside the table, under the number after
    // its last entry.
    l.insert(QStringLiteral("QRLabel40"), core::dateTimeText(printed));
    return l;
}

} // namespace statistics
