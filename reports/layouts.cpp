/*
 * Describes the printed reports as ReportLayout values: dataset name, paper, margins, columns,
 * sums, and for three forms a band of labels placed by hand. Short helper functions build the
 * columns, sums and labels, so a layout reads like a table. The catalogue holds one function per
 * report; reportNames and reportLayout run through it, build layouts afresh and go by the name set
 * inside, so callers share no layout. Text that changes from print to print, such as the date
 * range, is not part of a layout: it travels separately as Labels, keyed by label name.
 */
#include "reports/layouts.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/errors.h"

#include <QHash>
#include <algorithm>
#include <utility>

namespace reports {
namespace {

// Columns by the kind of value they print. A column shows the field named like its
// caption unless another field is given ("备    注" shows 备注).
Column column(const char* caption, double widthPx, FieldKind kind, const char* field) {
    // The caption is used as the field name exactly as written, blanks included, so a caption
    // spaced out for looks needs its field given.
    return Column{.caption = QString::fromUtf8(caption),
                  .field = QString::fromUtf8(field ? field : caption),
                  .widthPx = widthPx,
                  .kind = kind};
}
Column text(const char* caption, double widthPx, const char* field = nullptr) {
    return column(caption, widthPx, FieldKind::Text, field);
}
Column number(const char* caption, double widthPx, const char* field = nullptr) {
    return column(caption, widthPx, FieldKind::Number, field);
}
Column money(const char* caption, double widthPx, const char* field = nullptr) {
    return column(caption, widthPx, FieldKind::Money, field);
}
Column date(const char* caption, double widthPx, const char* field = nullptr) {
    return column(caption, widthPx, FieldKind::Date, field);
}
// The time of day needs room: the layouts give these columns 130 px or more, against 70 to 100 for
// date.
Column dateTime(const char* caption, double widthPx, const char* field = nullptr) {
    return column(caption, widthPx, FieldKind::DateTime, field);
}

// A sum under its column with its caption just left of it; a sum without a caption.
SummaryItem sum(const char* caption, const char* field) {
    return SummaryItem{.label = QString::fromUtf8(caption), .field = QString::fromUtf8(field)};
}
// With one argument the text is the field, with two the first is the caption: sum("总金额") adds up
// 总金额 and prints no caption.
SummaryItem sum(const char* field) {
    return SummaryItem{.field = QString::fromUtf8(field)};
}

// Equal left and right margins centre the table on the paper; top and bottom stay 10 mm.
Margins sides(double mm) {
    return Margins{.left = mm, .right = mm};
}

// A fixed caption, and a label the caller fills, at a place in a band.
LabelSpec caption(const char* text, double xPx, double yPx, double widthPx = 0) {
    return LabelSpec{.text = QString::fromUtf8(text), .xPx = xPx, .yPx = yPx, .widthPx = widthPx};
}
// The text stays empty here. The name is what a caller's Labels refer to, so renaming a label
// means changing its callers too.
LabelSpec filled(const char* name, double xPx, double yPx, double widthPx = 0) {
    return LabelSpec{.name = QString::fromUtf8(name), .xPx = xPx, .yPx = yPx, .widthPx = widthPx};
}

// The purchase detail of personal training, printed from two windows over two datasets.
std::vector<Column> trainingPurchaseColumns() {
    // Shared by TgmsjqkreportForm and TgmsjmxreportForm, so an edit changes both. The widths add
    // up to 700 px, about 185 mm at 96 px per inch, and both forms leave 188 mm between their 11
    // mm margins.
    return {date("购买日期", 80), text("会员卡号", 80), text("会员姓名", 80),
            text("教练姓名", 80), number("数量", 70),   money("单价", 70),
            money("总金额", 80),  text("状态", 80),     text("操作员", 80)};
}
std::vector<SummaryItem> quantityAndAmount() {
    return {sum("数量合计：", "数量"), sum("金额合计：", "总金额")};
}

// The catalogue stores functions without parameters, so the receipt enters it with a fixed five
// lines. A caller that knows its line count calls TjzdreportForm itself to get the right paper
// length.
ReportLayout salesReceiptForFiveLines() {
    return layouts::TjzdreportForm(5);
}

// Every report, in the order of the catalogue.
const std::vector<ReportLayout (*)()>& catalogue() {
    using namespace layouts;
    // A layout missing from this list cannot be found by reportLayout and does not show in
    // reportNames.
    static const std::vector<ReportLayout (*)()> all = {
        TspxxreportForm,     TkccxreportForm,     TspcgmxreportForm,        TspcghzreportForm,
        TspxsmxreportForm,   TspxshzreportForm,   ThyczreportForm,          ThyczjlreportForm,
        ThyxfqkreportForm,   TgmsjqkreportForm,   ThyxftjreportForm,        TdhsptjreportForm,
        ThjgwyjmxreportForm, ThjgwyjphreportForm, ThylfmxreportForm,        ThylfhzreportForm,
        ThyzjlfreportForm,   ThyxxreportForm,     TsjtxreportForm,          TgmsjhzreportForm,
        TgmsjmxreportForm,   TsjxfreportForm,     TygztreportForm,          TygczreportForm,
        TygxxreportForm,     TzhqkreportForm,     salesReceiptForFiveLines, ThyczdjreportForm,
        TczrzreportForm,
    };
    return all;
}

} // namespace

QString printTimeLine(const QString& caption) {
    return caption + core::dateTimeText(core::now());
}

Labels criteriaLabels(const QString& criteria, const QString& timeCaption) {
    return {{QStringLiteral("QRLabel2"), criteria}, {QStringLiteral("QRLabel3"), printTimeLine(timeCaption)}};
}

// Joins the form's wording with the two dates as given, without checking or reformatting them. For
// 2024-01-01 and 2024-01-31 the statistics wording gives 统计日期：2024-01-01至2024-01-31, the purchase
// wording 查询日期：2024-01-01 至 2024-01-31 with blanks around 至.
Labels periodLabels(const QString& windowClass, const QString& from, const QString& to) {
    struct Form {
        const char* criteria;
        const char* between;
        const char* time;
    };
    // Static, since the table below is kept between calls and points at these three.
    static const Form statistics{"统计日期：", "至", "打印时间："};
    static const Form query{"查询日期：", "至", "打印时间："};
    static const Form purchase{"查询日期：", " 至 ", "打印日期："};
    static const QHash<QString, const Form*> forms = {
        {QStringLiteral("ThylfmxreportForm"), &statistics},
        {QStringLiteral("ThylfhzreportForm"), &statistics},
        {QStringLiteral("TdhsptjreportForm"), &statistics},
        {QStringLiteral("ThjgwyjmxreportForm"), &statistics},
        {QStringLiteral("ThjgwyjphreportForm"), &statistics},
        {QStringLiteral("ThyxftjreportForm"), &query},
        {QStringLiteral("TspxshzreportForm"), &query},
        {QStringLiteral("TspxsmxreportForm"), &query},
        {QStringLiteral("TspcgmxreportForm"), &purchase},
        {QStringLiteral("TspcghzreportForm"), &purchase},
    };
    // value gives a null pointer for a name not in the table. Having a criteria line is not
    // enough: ThyczreportForm has one but is not listed, and asking for it here throws.
    const Form* f = forms.value(windowClass);
    if (!f) throw core::Error(QStringLiteral("这个报表没有日期范围的条件行：") + windowClass);
    return criteriaLabels(QString::fromUtf8(f->criteria) + from + QString::fromUtf8(f->between) + to,
                          QString::fromUtf8(f->time));
}

QString recentVisitCriteria(int days) {
    return QStringLiteral("最后一次来访超过%1天的会员").arg(days);
}

QStringList reportNames() {
    QStringList names;
    // Builds each layout just to read its name, so the name is written down in one place.
    for (ReportLayout (*make)() : catalogue())
        names << make().name;
    return names;
}

ReportLayout reportLayout(const QString& windowClass) {
    for (ReportLayout (*make)() : catalogue())
        if (ReportLayout l = make(); l.name == windowClass) return l;
    throw core::Error(QStringLiteral("没有这个报表：") + windowClass);
}

// Five lines give 6 x 5 + 68 = 98 mm; none, or a negative count, gives 68. A row is 20 px high in
// TjzdreportForm, about 5.3 mm at 96 px per inch, so 6 mm a line leaves a little slack.
double salesReceiptLengthMm(int lines) {
    return 6.0 * std::max(0, lines) + 68.0;
}

namespace layouts {

// Columns and margins go together: these six add up to 520 px, about 138 mm at 96 px per inch, and
// 35 mm margins on upright A4 leave 140. Widening a column in such a layout means narrowing the
// margins.
ReportLayout TspxxreportForm() {
    return {.name = "TspxxreportForm",
            .title = "商品信息列表",
            .dataset = "ADODS_spxx",
            .margins = sides(35),
            .columns = {text("商品编号", 80), text("商品名称", 120), text("单位", 80), money("预设进价", 80),
                        money("预售单价", 80), number("数量", 80)}};
}

ReportLayout TkccxreportForm() {
    return {.name = "TkccxreportForm",
            .title = "库存查询报表",
            .dataset = "ADODS_kccx",
            .margins = sides(15),
            .columns = {text("商品编号", 80), text("商品名称", 120), text("单位", 80), number("库存量", 80),
                        number("销售总数", 80), money("预售单价", 80), text("备注", 150)},
            .summary = {sum("合计：", "库存量"), sum("销售总数")}};
}

ReportLayout TspcgmxreportForm() {
    return {.name = "TspcgmxreportForm",
            .title = "商品采购明细报表",
            .dataset = "ADOQ_jhcx",
            .margins = sides(14),
            .criteriaLine = true,
            .columns = {date("日期", 80), text("商品编号", 80), text("商品名称", 120), text("单位", 80),
                        money("单价", 80), number("数量", 80), money("总金额", 80), text("操作员", 80)},
            .summary = {sum("合计：", "数量"), sum("总金额")}};
}

// The 450 px table is narrower than the 190 mm, about 718 px, between the margins. tableOffsetPx
// sets it near the middle: (718 - 450) / 2 = 134, close to the 132 given.
ReportLayout TspcghzreportForm() {
    return {.name = "TspcghzreportForm",
            .title = "商品采购汇总报表",
            .dataset = "ADODS_cghz",
            .margins = sides(10),
            .criteriaLine = true,
            .columns = {text("商品编号", 100), text("商品名称", 150), text("单位", 100), number("数量", 100)},
            .tableOffsetPx = 132,
            .summary = {sum("数量合计：", "数量")}};
}

// The 日期 column reads the field 消费日期 and shows the time of day, unlike the plain 日期 of
// TspcgmxreportForm.
ReportLayout TspxsmxreportForm() {
    return {.name = "TspxsmxreportForm",
            .title = "商品销售明细",
            .dataset = "ADOQ_spxsmx",
            .margins = sides(10),
            .criteriaLine = true,
            .columns = {dateTime("日期", 130, "消费日期"), text("商品编号", 80), text("商品名称", 100),
                        text("单位", 65), money("单价", 65), number("数量", 65), number("折扣率", 65),
                        money("总金额", 70), text("操作员", 70)},
            .summary = quantityAndAmount()};
}

ReportLayout TspxshzreportForm() {
    return {
        .name = "TspxshzreportForm",
        .title = "商品销售汇总",
        .dataset = "ADODS_spxshz",
        .margins = sides(10),
        .criteriaLine = true,
        .columns = {text("商品编号", 80), text("商品名称", 150), text("单位", 80), number("销售数量", 80)},
        .tableOffsetPx = 176,
        .summary = {sum("数量合计：", "销售数量")}};
}

ReportLayout ThyczreportForm() {
    return {.name = "ThyczreportForm",
            .title = "会员充值统计",
            .dataset = "ADOQ_hycz",
            .margins = sides(10),
            .criteriaLine = true,
            .columns = {dateTime("充值日期", 130), text("会员卡号", 75), text("会员姓名", 75),
                        money("充值金额", 60), money("优惠金额", 60), text("充值说明", 120),
                        text("操作员", 70), text("备注", 120)},
            .summary = {sum("金额合计：", "充值金额"), sum("优惠金额")}};
}

// Needs the landscape sheet: 1005 px of columns is about 266 mm, against 277 mm between the
// margins, and 摘要 alone takes 560 px. 金额 is printed without a sum.
ReportLayout TczrzreportForm() {
    return {.name = "TczrzreportForm",
            .title = "操作日志",
            .dataset = "ADOQ_czrz",
            .paper = Paper::a4Landscape(),
            .margins = sides(10),
            .criteriaLine = true,
            .columns = {dateTime("时间", 130), text("操作员", 75), text("功能", 90), text("会员卡号", 80),
                        text("摘要", 560), money("金额", 70)}};
}

ReportLayout ThyczjlreportForm() {
    return {.name = "ThyczjlreportForm",
            .title = "会员充值记录",
            .dataset = "ADOQ_hyczjl",
            .margins = sides(10),
            .criteriaLine = true,
            .columns = {dateTime("充值日期", 130), money("充值金额", 80), money("优惠金额", 80),
                        text("充值说明", 120), text("操作员", 80), text("备        注", 220, "备注")},
            .summary = {sum("充值金额合计：", "充值金额"), sum("优惠金额合计：", "优惠金额")}};
}

ReportLayout ThyxfqkreportForm() {
    return {.name = "ThyxfqkreportForm",
            .title = "会员消费情况",
            .dataset = "ADOQ_hyxfqk",
            .margins = sides(10),
            .criteriaLine = true,
            .columns = {dateTime("消费日期", 130), text("会员卡号", 80), text("会员姓名", 80),
                        money("消费总额", 80), text("操作员", 80), text("付款方式", 100),
                        text("备    注", 160, "备注")},
            .summary = {sum("消费总额合计：", "消费总额")}};
}

// Same title, columns and sums as TgmsjmxreportForm; apart from their names the two differ in the
// dataset they read.
ReportLayout TgmsjqkreportForm() {
    return {.name = "TgmsjqkreportForm",
            .title = "会员购买私教明细记录",
            .dataset = "ADOQ_gmsjqk",
            .margins = sides(11),
            .criteriaLine = true,
            .columns = trainingPurchaseColumns(),
            .summary = quantityAndAmount()};
}

// Thirteen columns add up to 1040 px, about 275 mm, and landscape A4 less 10 mm a side leaves 277,
// so one column can grow only at another's cost.
ReportLayout ThyxftjreportForm() {
    return {.name = "ThyxftjreportForm",
            .title = "会员消费记录",
            .dataset = "ADOQ_hyxftj",
            .paper = Paper::a4Landscape(),
            .margins = sides(10),
            .criteriaLine = true,
            .columns = {dateTime("消费日期", 130), text("会员卡号", 80), text("会员姓名", 80),
                        text("商品编号", 80), text("商品名称", 100), text("单位", 60), money("单价", 60),
                        number("数量", 60), number("折扣率", 60), money("总金额", 70), text("操作员", 80),
                        text("付款方式", 80), text("备注", 100)},
            .summary = quantityAndAmount()};
}

ReportLayout TdhsptjreportForm() {
    return {.name = "TdhsptjreportForm",
            .title = "兑换商品统计",
            .dataset = "ADOQ_dhsptj",
            .margins = sides(10),
            .criteriaLine = true,
            .columns = {text("会员卡号", 70), text("会员姓名", 70), number("会员积分", 60),
                        text("商品编号", 60), text("商品名称", 100), date("兑换日期", 70), number("数量", 60),
                        number("兑换积分", 60), text("备    注", 160, "备注")}};
}

ReportLayout ThjgwyjmxreportForm() {
    return {.name = "ThjgwyjmxreportForm",
            .title = "会籍顾问业绩明细",
            .dataset = "ADOQ_yjmx",
            .margins = sides(25),
            .criteriaLine = true,
            .columns = {date("加入时间", 100), text("会员卡号", 100), text("会员姓名", 100),
                        text("会籍顾问", 100), text("会员类型", 100), money("交费金额", 100)},
            .summary = {sum("交费金额合计：", "交费金额")}};
}

// labelColumn 0 puts 合    计 under 会籍顾问 while the sum of 人数合计 stays in its own column; the second
// sum then needs no caption.
ReportLayout ThjgwyjphreportForm() {
    // The summary is a row of the table: "合    计" in the first cell, each sum in its own.
    return {
        .name = "ThjgwyjphreportForm",
        .title = "会籍顾问业绩排行",
        .dataset = "ADOQ_yjph",
        .margins = sides(25),
        .criteriaLine = true,
        .columns = {text("会籍顾问", 120), number("人数合计", 120), money("金额合计", 120)},
        .tableOffsetPx = 120,
        .summary = {SummaryItem{.label = "合    计", .field = "人数合计", .labelColumn = 0}, sum("金额合计")},
        .summaryCells = true};
}

ReportLayout ThylfmxreportForm() {
    return {.name = "ThylfmxreportForm",
            .title = "会员登记明细",
            .dataset = "ADOQ_hylfmx",
            .margins = sides(36),
            .criteriaLine = true,
            .columns = {text("会员卡号", 120), text("会员姓名", 120), text("会员类型", 120),
                        dateTime("登记时间", 150)}};
}

ReportLayout ThylfhzreportForm() {
    return {.name = "ThylfhzreportForm",
            .title = "会员登记汇总",
            .dataset = "ADODS_hylfhz",
            .margins = sides(40),
            .criteriaLine = true,
            .columns = {text("会员卡号", 120), text("会员姓名", 120), text("会员类型", 120),
                        number("登记次数", 120)},
            .summary = {sum("登记合计：", "登记次数")}};
}

// At 610 px, about 161.4 mm, the columns almost fill the 162 mm that 24 mm margins leave; even 5
// px more would pass the edge.
ReportLayout ThyzjlfreportForm() {
    return {.name = "ThyzjlfreportForm",
            .title = "会员最近来访统计",
            .dataset = "ADODS_hyzjlf",
            .margins = sides(24),
            .criteriaLine = true,
            .columns = {text("会员卡号", 80), text("会员姓名", 80), text("会员类型", 80),
                        dateTime("最后一次来访", 130), text("固定电话", 80), text("移动电话", 80),
                        date("加入时间", 80)}};
}

// The 9 mm margins matter: 720 px is about 190.5 mm, which fits the 192 mm left here but not the
// 190 that margins of 10 mm would leave.
ReportLayout ThyxxreportForm() {
    return {.name = "ThyxxreportForm",
            .title = "会员情况统计表",
            .dataset = "ADODS_hyxx",
            .margins = sides(9),
            .columns = {text("会员卡号", 80), text("会员姓名", 80), text("会员类型", 80),
                        date("加入时间", 80), date("开卡日期", 80), date("到期日期", 80),
                        text("健身教练", 80), text("会籍顾问", 80), money("消费总额", 80)}};
}

// 提醒时间 is a text column, so an export that takes its kinds from this layout writes it as text and
// not as a date.
ReportLayout TsjtxreportForm() {
    return {.name = "TsjtxreportForm",
            .title = "会员提醒查询",
            .dataset = "ADODS_tmpsjtx",
            .margins = sides(10),
            .criteriaLine = true,
            .columns = {text("会员卡号", 80), text("会员姓名", 80), text("会员类型", 80),
                        text("提醒类型", 120), text("提醒时间", 130), text("提醒内容", 220)}};
}

ReportLayout TgmsjhzreportForm() {
    return {
        .name = "TgmsjhzreportForm",
        .title = "购买私教汇总表",
        .dataset = "ADODS_hysjhz",
        .margins = sides(40),
        .columns = {text("会员卡号", 120), text("会员姓名", 120), text("教练姓名", 120), number("数量", 120)},
        .summary = {sum("合计：", "数量")}};
}

ReportLayout TgmsjmxreportForm() {
    return {.name = "TgmsjmxreportForm",
            .title = "会员购买私教明细记录",
            .dataset = "ADODS_gmsj",
            .margins = sides(11),
            .criteriaLine = true,
            .columns = trainingPurchaseColumns(),
            .summary = quantityAndAmount()};
}

// 教练姓名 reads the field 教练 here; the same caption in trainingPurchaseColumns reads a field named
// 教练姓名.
ReportLayout TsjxfreportForm() {
    return {.name = "TsjxfreportForm",
            .title = "会员消费私教记录",
            .dataset = "ADODS_sjxf",
            .margins = sides(14),
            .criteriaLine = true,
            .columns = {date("消费日期", 80), text("会员卡号", 80), text("会员姓名", 80),
                        number("消费数量", 80), text("教练姓名", 80, "教练"), text("备    注", 200, "备注"),
                        text("操作员", 80)},
            .summary = {sum("消费合计：", "消费数量")}};
}

ReportLayout TygztreportForm() {
    return {.name = "TygztreportForm",
            .title = "衣柜状态统计",
            .dataset = "ADODS_ygzt",
            .margins = sides(10),
            .criteriaLine = true,
            .columns = {text("衣柜编号", 80), text("衣柜名称", 80), text("状态", 80), money("押金", 80),
                        text("会员卡号", 80), text("会员姓名", 80), date("到期日期", 80),
                        text("备    注", 150, "备注")}};
}

// 金额合计： captions the sum of 租金 alone; the 押金 sum stands under its own column without a caption and
// is not added in.
ReportLayout TygczreportForm() {
    return {.name = "TygczreportForm",
            .title = "衣柜出租记录",
            .dataset = "ADODS_ygcz",
            .margins = sides(12),
            .criteriaLine = true,
            .columns = {text("会员卡号", 70), text("会员姓名", 70), text("衣柜编号", 70),
                        text("衣柜名称", 70), date("登记日期", 70), text("出租状态", 70),
                        date("起始日期", 70), date("截止日期", 70), money("租金", 70), money("押金", 70)},
            .summary = {sum("金额合计：", "租金"), sum("押金")}};
}

// 员工姓名 reads the field 姓名. As a text column 联系电话 keeps its leading zeros when exported with these
// kinds.
ReportLayout TygxxreportForm() {
    return {.name = "TygxxreportForm",
            .title = "员工信息列表",
            .dataset = "ADODS_ygxx",
            .margins = sides(10),
            .columns = {text("员工姓名", 100, "姓名"), text("职务", 100), text("联系电话", 100),
                        text("联系地址", 150), text("状态", 80), text("备注", 160)}};
}

// Has no dataset and no columns: the whole sheet is one title band of labels at fixed places, and
// the caller supplies the text for QRLabel24 to QRLabel40. standardTitle is off, so the heading is
// a label here as well.
ReportLayout TzhqkreportForm() {
    const FontStyle heading{.bold = true};
    BandSpec sheet{.heightPx = 384};
    sheet.labels = {
        LabelSpec{.name = "QRLabel1",
                  .text = "营业综合情况",
                  .yPx = 8,
                  .align = Align::Centre,
                  .font = {.family = "华文中宋", .pointSize = 16, .bold = true}},
        caption("查询日期：", 0, 52, 62),
        filled("QRLabel24", 62, 52, 400),
    };
    sheet.rules = {RuleSpec{.yPx = 72}};

    // Five groups, each a heading and its caption-value pairs on one line, ruled under.
    struct Pair {
        const char* caption;
        const char* value;
    };
    struct Group {
        const char* heading;
        std::vector<Pair> pairs;
    };
    // The label names run from QRLabel25 to QRLabel39 in reading order. Callers fill them by name,
    // so a pair that moves has to take its name along.
    const Group groups[] = {
        {"会员交费情况",
         {{"开户收费：", "QRLabel25"},
          {"续会籍收费：", "QRLabel26"},
          {"储值卡交费：", "QRLabel27"},
          {"储值优惠：", "QRLabel28"}}},
        {"会员消费情况",
         {{"储值卡消费：", "QRLabel29"},
          {"现金消费：", "QRLabel30"},
          {"信用卡消费：", "QRLabel31"},
          {"消费合计：", "QRLabel32"}}},
        {"购买私教情况",
         {{"购买数量：", "QRLabel33"}, {"赠送数量：", "QRLabel34"}, {"金额合计：", "QRLabel35"}}},
        {"衣柜出租情况",
         {{"租金合计：", "QRLabel36"}, {"押金合计：", "QRLabel37"}, {"金额合计：", "QRLabel38"}}},
        {"综合财务情况", {{"现金收入：", "QRLabel39"}}},
    };
    // The value boxes are wider than the captions so that a seven-digit amount with its
    // unit keeps clear of the next caption; four pairs still fit the A4 width.
    double top = 80;
    // Each group takes 56 px: text 16 below its top, the rule 44 below. Five groups start at 80,
    // 136, 192, 248 and 304 and leave top at 360, so the print time lands at 368 in a band 384
    // high. A sixth group needs a higher band.
    for (const Group& g : groups) {
        LabelSpec h = caption(g.heading, 0, top + 16, 80);
        h.font = heading;
        sheet.labels.push_back(h);
        // A pair is 76 + 81 = 157 px with a gap of 2, so pairs begin at 82, 241, 400 and 559. The
        // fourth ends at 716, just inside the 718 px of 190 mm; a fifth would not fit.
        double x = 82;
        for (const Pair& p : g.pairs) {
            sheet.labels.push_back(caption(p.caption, x, top + 16, 76));
            sheet.labels.push_back(filled(p.value, x + 76, top + 16, 81));
            x += 159;
        }
        sheet.rules.push_back(RuleSpec{.yPx = top + 44});
        top += 56;
    }
    sheet.labels.push_back(caption("打印时间：", 0, top + 8, 62));
    sheet.labels.push_back(filled("QRLabel40", 62, top + 8, 200));

    return {.name = "TzhqkreportForm",
            .title = "营业综合情况",
            .margins = {.top = 15, .bottom = 15, .left = 10, .right = 10},
            .standardTitle = false,
            .titleBand = std::move(sheet)};
}

// The line count sets the paper length and nothing else, so it has to match the number of rows
// that will print; with too small a count the foot no longer fits on the slip.
ReportLayout TjzdreportForm(int lines) {
    BandSpec head{.heightPx = 90};
    head.labels = {
        LabelSpec{.name = "QRLabel1", .align = Align::Centre, .font = {.pointSize = 12, .bold = true}},
        caption("收银时间:", 0, 24, 56),
        filled("QRLabel4", 56, 24),
        caption("收 银 员:", 0, 44, 56),
        filled("QRLabel5", 56, 44),
        caption("会员姓名:", 0, 64, 56),
        filled("QRLabel7", 56, 64),
    };
    head.rules = {RuleSpec{.yPx = 84, .dashed = true}};

    // Under the sums: the balance, the greeting and the club's contacts.
    BandSpec foot;
    // The sums print 6 px down in the summary, between this rule at 2 and the balance at 24. The
    // last line, at 84, stays within the summaryHeightPx of 100, which has to grow when a line is
    // added.
    foot.rules = {RuleSpec{.yPx = 2, .dashed = true}};
    foot.labels = {
        caption("卡内余额:", 0, 24, 56),
        filled("QRLabel12", 56, 24),
        caption("谢谢光临，欢迎再次惠顾！", 0, 44),
        caption("电话:", 0, 64, 32),
        filled("QRLabel13", 32, 64),
        caption("地址:", 0, 84, 32),
        filled("QRLabel17", 32, 84),
    };

    // 58 mm paper less margins of 8 and 5 leaves 45 mm, about 170 px, and the columns use it up:
    // 84 + 34 + 52 = 170. Band, header and summary take 90 + 20 + 100 = 210 px, about 56 mm, which
    // with 10 mm of margins stays under the fixed 68 mm of salesReceiptLengthMm.
    return {.name = "TjzdreportForm",
            .title = "结帐单",
            .dataset = "ADODS_tmphyxf",
            .paper = Paper::custom(58, salesReceiptLengthMm(lines)),
            .margins = {.top = 5, .bottom = 5, .left = 8, .right = 5},
            .standardTitle = false,
            .titleBand = std::move(head),
            .columns = {text("消费项目", 84, "商品名称"), number("数量", 34), money("金额", 52, "总金额")},
            .headerHeightPx = 20,
            .detailHeightPx = 20,
            .cellTextTopPx = 4,
            .ruled = false,
            .summary = {SummaryItem{.label = "小计:", .field = "数量", .labelColumn = 0}, sum("总金额")},
            .summaryHeightPx = 100,
            .summaryTextTopPx = 6,
            .summaryFramed = false,
            .summaryExtras = std::move(foot)};
}

ReportLayout ThyczdjreportForm() {
    // The caller writes caption and value into each line; a recharge has its own captions.
    BandSpec slip{.heightPx = 262};
    slip.labels.push_back(LabelSpec{.name = "QRLabel1",
                                    .yPx = 8,
                                    .align = Align::Centre,
                                    .font = {.family = "华文中宋", .pointSize = 12, .bold = true}});
    // Positions are in mm and turned into px below, unlike the other layouts. The last line at 64
    // mm is about 242 px, which leaves 20 for its text in a band of 262.
    const struct {
        const char* name;
        const char* caption;
        double topMm;
    } lines[] = {
        {"QRLabel2", "会员卡号：", 10.6}, {"QRLabel3", "会员姓名：", 16.4}, {"QRLabel4", "会员类型：", 22.2},
        {"QRLabel5", "交费金额：", 28.0}, {"QRLabel6", "到期日期：", 33.9}, {"QRLabel7", "累计次数：", 39.7},
        {"QRLabel8", "交费时间：", 45.5}, {"QRLabel9", "收 款 人：", 51.3}, {"QRLabel10", "地址：", 58.2},
        {"QRLabel11", "电话：", 64.0},
    };
    for (const auto& line : lines) {
        LabelSpec l = filled(line.name, 0, mmToPx(line.topMm));
        // Unlike the other filled labels these start with a caption, so the text a caller sets has
        // to contain the caption as well as the value.
        l.text = QString::fromUtf8(line.caption);
        slip.labels.push_back(l);
    }

    // 80 mm less 5 at top and bottom leaves 70 mm, about 265 px, enough for the 262 px band but
    // for little more.
    return {.name = "ThyczdjreportForm",
            .title = "会员交费单据",
            .paper = Paper::custom(58, 80),
            .margins = {.top = 5, .bottom = 5, .left = 8, .right = 5},
            .standardTitle = false,
            .titleBand = std::move(slip)};
}

} // namespace layouts
} // namespace reports
