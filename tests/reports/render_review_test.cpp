// Renders every report to PDF for a person to look at: with a few sample rows, with none,
// and with enough for three pages. Disabled: run with --gtest_also_run_disabled_tests;
// the files go to $TOLVA_REVIEW_DIR (default the temporary folder).
#include "reports/layouts.h"
#include "reports/reportengine.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace reports;

namespace {

// A field found in the table takes its text from there, and other fields get a value by the
// column's kind. Both cycle through three samples by row modulo 3, so row 4 shows the second one
// again. The table is static and is built on the first call.
QVariant sample(const Column& c, int row) {
    // Each list needs exactly three entries because the lookup uses row % 3; a missing entry would
    // come back as a null string and print as a blank. Some entries are deliberately empty or
    // overlong, so that blank cells and long text turn up among ordinary rows.
    static const QHash<QString, QStringList> texts = {
        {QStringLiteral("会员卡号"),
         {QStringLiteral("00012345"), QStringLiteral("A1002"), QStringLiteral("62220212345678901234")}},
        {QStringLiteral("会员姓名"),
         {QStringLiteral("张三"), QStringLiteral("欧阳晓明"), QStringLiteral("李四")}},
        {QStringLiteral("会员类型"),
         {QStringLiteral("年卡"), QStringLiteral("季卡（白天）"), QStringLiteral("次卡")}},
        {QStringLiteral("商品编号"),
         {QStringLiteral("001"), QStringLiteral("YL0023"), QStringLiteral("M-10")}},
        {QStringLiteral("商品名称"),
         {QStringLiteral("矿泉水"), QStringLiteral("运动功能饮料大瓶装"), QStringLiteral("毛巾")}},
        {QStringLiteral("单位"), {QStringLiteral("瓶"), QStringLiteral("箱"), QStringLiteral("条")}},
        {QStringLiteral("操作员"),
         {QStringLiteral("超级用户"), QStringLiteral("王前台"), QStringLiteral("admin")}},
        {QStringLiteral("备注"),
         {QStringLiteral("会员生日赠送"), QString(),
          QStringLiteral("前台代收，次日入账，备注文字较长需要截断显示")}},
        {QStringLiteral("充值说明"),
         {QStringLiteral("储值卡充值"), QStringLiteral("续会籍"), QStringLiteral("开户收费")}},
        {QStringLiteral("付款方式"),
         {QStringLiteral("储值卡结帐"), QStringLiteral("现金结帐"), QStringLiteral("联合结帐")}},
        {QStringLiteral("教练姓名"),
         {QStringLiteral("刘教练"), QStringLiteral("陈大力"), QStringLiteral("周")}},
        {QStringLiteral("教练"), {QStringLiteral("刘教练"), QStringLiteral("陈大力"), QStringLiteral("周")}},
        {QStringLiteral("状态"), {QStringLiteral("购买"), QStringLiteral("赠送"), QStringLiteral("可用")}},
        {QStringLiteral("会籍顾问"),
         {QStringLiteral("赵顾问"), QStringLiteral("孙小美"), QStringLiteral("")}},
        {QStringLiteral("健身教练"),
         {QStringLiteral("刘教练"), QStringLiteral(""), QStringLiteral("陈大力")}},
        {QStringLiteral("固定电话"),
         {QStringLiteral("010-88886666"), QString(), QStringLiteral("0571-8765432")}},
        {QStringLiteral("移动电话"),
         {QStringLiteral("13800138000"), QStringLiteral("13912345678"), QString()}},
        {QStringLiteral("提醒类型"),
         {QStringLiteral("会员到期提醒"), QStringLiteral("生日提醒"), QStringLiteral("衣柜到期提醒")}},
        {QStringLiteral("提醒时间"),
         {QStringLiteral("2024-05-10 09:30:00"), QStringLiteral("2024-05-11"),
          QStringLiteral("2024-05-12 18:00:00")}},
        {QStringLiteral("提醒内容"),
         {QStringLiteral("会员卡将于2024-05-20到期，请提醒续费"), QStringLiteral("祝生日快乐"),
          QStringLiteral("衣柜A-12将到期")}},
        {QStringLiteral("衣柜编号"),
         {QStringLiteral("A-01"), QStringLiteral("B-12"), QStringLiteral("C-103")}},
        {QStringLiteral("衣柜名称"),
         {QStringLiteral("男更衣室"), QStringLiteral("女更衣室大柜"), QStringLiteral("VIP")}},
        {QStringLiteral("出租状态"),
         {QStringLiteral("租用"), QStringLiteral("退柜"), QStringLiteral("注销")}},
        {QStringLiteral("姓名"),
         {QStringLiteral("王小红"), QStringLiteral("陈大力"), QStringLiteral("欧阳晓明")}},
        {QStringLiteral("职务"),
         {QStringLiteral("前台"), QStringLiteral("私人教练"), QStringLiteral("会籍顾问")}},
        {QStringLiteral("联系电话"),
         {QStringLiteral("13800138000"), QStringLiteral("010-88886666"), QString()}},
        {QStringLiteral("联系地址"),
         {QStringLiteral("北京市朝阳区建国路88号"), QStringLiteral("中山路1号"), QString()}},
    };
    // The field name is tried before the kind, so a listed field prints its text here whatever
    // kind its column has.
    if (texts.contains(c.field)) return texts.value(c.field).value(row % 3);
    switch (c.kind) {
    case FieldKind::Money:
        return QVariantList{128.0, 1999.5, 1234567.89}.at(row % 3);
    case FieldKind::Number:
        return QVariantList{1.0, 12.0, 0.85}.at(row % 3);
    case FieldKind::Date:
    // Both kinds receive the same full timestamps as text, one of them at midnight, so a plain
    // date column is also handed a time of day.
    case FieldKind::DateTime:
        return QStringList{QStringLiteral("2024-05-10 09:31:07"), QStringLiteral("2024-05-09 00:00:00"),
                           QStringLiteral("2023-12-31 21:05:00")}
            .at(row % 3);
    case FieldKind::Text:
        break;
    }
    // Only text columns missing from the table get here. The number is row + 1 and does not cycle,
    // so 80 rows end in 1 to 80 and a lost or repeated row shows on paper.
    return c.caption + QString::number(row + 1);
}

// Starts from two default labels, then the layout's name decides whether they are replaced, partly
// overwritten or kept. A layout without a branch gets just the defaults.
Labels sampleLabels(const ReportLayout& l) {
    Labels labels{{QStringLiteral("QRLabel2"), QStringLiteral("统计日期：2024-05-01至2024-05-10")},
                  {QStringLiteral("QRLabel3"), QStringLiteral("打印时间：2024-05-10 10:00:00")}};
    if (l.name == QStringLiteral("TzhqkreportForm")) {
        // The entries below are added one by one, so the defaults must be dropped first or
        // QRLabel2 and QRLabel3 would stay in the map.
        labels.clear();
        labels[QStringLiteral("QRLabel24")] = QStringLiteral("2024-05-01 至 2024-05-10");
        const char* values[] = {"12000.00元", "3600.00元", "25000.00元", "2500.00元", "8000.00元",
                                "1234.50元",  "560.00元",  "9794.50元",  "48",        "6",
                                "9600.00元",  "1500.00元", "2000.00元",  "3500.00元", "26934.50元"};
        // The fifteen values go to QRLabel25 (i = 0) up to QRLabel39 (i = 14), between the period
        // in QRLabel24 and the time in QRLabel40. The bound is written out, so it has to change
        // together with the array.
        for (int i = 0; i < 15; ++i)
            labels[QStringLiteral("QRLabel%1").arg(25 + i)] = QString::fromUtf8(values[i]);
        labels[QStringLiteral("QRLabel40")] = QStringLiteral("2024-05-10 10:00:00");
    } else if (l.name == QStringLiteral("TjzdreportForm")) {
        // Assigning a new map discards the defaults, so no clear is needed here.
        labels = {{QStringLiteral("QRLabel1"), QStringLiteral("阳光健身俱乐部")},
                  {QStringLiteral("QRLabel4"), QStringLiteral("2024-05-10 10:00:00")},
                  {QStringLiteral("QRLabel5"), QStringLiteral("超级用户")},
                  {QStringLiteral("QRLabel7"), QStringLiteral("欧阳晓明")},
                  {QStringLiteral("QRLabel12"), QStringLiteral("1862.50元")},
                  {QStringLiteral("QRLabel13"), QStringLiteral("010-88886666")},
                  {QStringLiteral("QRLabel17"), QStringLiteral("北京市朝阳区建国路88号")}};
    } else if (l.name == QStringLiteral("ThyczdjreportForm")) {
        const char* lines[] = {"会员卡号：00012345",
                               "会员姓名：欧阳晓明",
                               "会员类型：年卡",
                               "交费金额：1999.5",
                               "到期日期：2025-05-10",
                               "累计次数：0",
                               "交费时间：24-05-10 10:00",
                               "收 款 人：超级用户",
                               "地址：北京市朝阳区建国路88号SOHO现代城A座1201室",
                               "电话：010-88886666"};
        // This assignment must come before the loop, as it replaces the whole map. The loop then
        // fills QRLabel2 to QRLabel11 from the ten lines.
        labels = {{QStringLiteral("QRLabel1"), QStringLiteral("北京阳光体育健身俱乐部有限公司")}};
        for (int i = 0; i < 10; ++i)
            labels[QStringLiteral("QRLabel%1").arg(2 + i)] = QString::fromUtf8(lines[i]);
    } else if (l.name == QStringLiteral("ThyzjlfreportForm")) {
        // Overwrites just the default in QRLabel2; the print time in QRLabel3 stays.
        labels[QStringLiteral("QRLabel2")] = QStringLiteral("最后一次来访超过30天的会员");
    }
    return labels;
}

} // namespace

// Builds layout, rows and labels anew for each report name and row count and writes one PDF for
// each pair. Nothing is asserted, so a passing run says nothing about how the pages look.
TEST(ReportReview, DISABLED_RendersEveryLayoutWithSampleRows) {
    const QString dir =
        qEnvironmentVariable("TOLVA_REVIEW_DIR", QDir::tempPath() + QStringLiteral("/tolva-review"));
    // Creates missing parent folders too and accepts a folder that already exists, so a second run
    // can write to the same place.
    QDir().mkpath(dir);
    // Three rows show each sample once, because the sample lists have three entries; 80 rows
    // repeat them.
    const int rowCounts[] = {3, 0, 80};
    for (const QString& name : reportNames()) {
        for (int n : rowCounts) {
            ReportLayout l = reportLayout(name);
            // This layout is built from the row count, so it is replaced before its columns are
            // read below.
            if (name == QStringLiteral("TjzdreportForm")) l = layouts::TjzdreportForm(n);
            QStringList fields;
            for (const Column& c : l.columns)
                fields << c.field;
            // Field names here and values below both follow the order of l.columns, which is what
            // puts each value under its own field.
            TableRows rows(fields);
            for (int r = 0; r < n; ++r) {
                QVariantList values;
                for (const Column& c : l.columns)
                    values << sample(c, r);
                rows.add(values);
            }
            // The pages are given a pointer to rows, which lives for this pass only, so they are
            // written out before the pass ends. A file is named like TjzdreportForm-80.pdf.
            writePdf(layoutPages(l, &rows, sampleLabels(l)),
                     dir + QStringLiteral("/%1-%2.pdf").arg(name).arg(n));
        }
    }
}
