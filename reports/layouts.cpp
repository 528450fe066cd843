#include "reports/layouts.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/errors.h"

#include <QHash>
#include <functional>
#include <utility>

namespace reports {
namespace {

constexpr FieldKind T = FieldKind::Text;
constexpr FieldKind N = FieldKind::Number;
constexpr FieldKind M = FieldKind::Money;
constexpr FieldKind D = FieldKind::Date;
constexpr FieldKind DT = FieldKind::DateTime;

// A column whose field is named like its caption, or one showing another field.
Column col(const char* caption, double widthPx, FieldKind kind = T) {
    return Column{QString::fromUtf8(caption), QString::fromUtf8(caption), widthPx, kind};
}
Column col(const char* caption, const char* field, double widthPx, FieldKind kind = T) {
    return Column{QString::fromUtf8(caption), QString::fromUtf8(field), widthPx, kind};
}
SummaryItem sum(const char* label, const char* field, int labelColumn = -1) {
    return SummaryItem{QString::fromUtf8(label), QString::fromUtf8(field), labelColumn};
}

struct Grid {
    const char* name;
    const char* title;
    const char* dataset;
    double leftRightMm;
    bool criteria;
    std::vector<Column> columns;
    std::vector<SummaryItem> summary = {};
    double offsetPx = 0;
    Paper paper = Paper::a4Portrait();
};

ReportLayout grid(Grid g) {
    ReportLayout l;
    l.name = QString::fromUtf8(g.name);
    l.title = QString::fromUtf8(g.title);
    l.dataset = QString::fromUtf8(g.dataset);
    l.paper = g.paper;
    l.margins = Margins{10, 10, g.leftRightMm, g.leftRightMm};
    l.criteriaLine = g.criteria;
    l.columns = std::move(g.columns);
    l.summary = std::move(g.summary);
    l.tableOffsetPx = g.offsetPx;
    return l;
}

LabelSpec label(const char* name, const char* text, double xPx, double yPx, double widthPx = 0,
                FontStyle font = FontStyle{}, Align align = Align::Left) {
    return LabelSpec{QString::fromUtf8(name), QString::fromUtf8(text), xPx, yPx, widthPx, align,
                     std::move(font)};
}

// The purchase detail of personal training, printed from two windows over two datasets.
std::vector<Column> trainingPurchaseColumns() {
    return {col("购买日期", 80, D), col("会员卡号", 80), col("会员姓名", 80),
            col("教练姓名", 80),    col("数量", 70, N),  col("单价", 70, M),
            col("总金额", 80, M),   col("状态", 80),     col("操作员", 80)};
}
std::vector<SummaryItem> quantityAndAmount(const char* quantityField = "数量") {
    return {sum("数量合计：", quantityField), sum("金额合计：", "总金额")};
}

struct Entry {
    const char* name;
    ReportLayout (*make)();
};

ReportLayout salesReceiptForFiveLines() {
    return layouts::TjzdreportForm(5);
}

const std::vector<Entry>& entries() {
    using namespace layouts;
    static const std::vector<Entry> all = {
        {"TspxxreportForm", TspxxreportForm},         {"TkccxreportForm", TkccxreportForm},
        {"TspcgmxreportForm", TspcgmxreportForm},     {"TspcghzreportForm", TspcghzreportForm},
        {"TspxsmxreportForm", TspxsmxreportForm},     {"TspxshzreportForm", TspxshzreportForm},
        {"ThyczreportForm", ThyczreportForm},         {"ThyczjlreportForm", ThyczjlreportForm},
        {"ThyxfqkreportForm", ThyxfqkreportForm},     {"TgmsjqkreportForm", TgmsjqkreportForm},
        {"ThyxftjreportForm", ThyxftjreportForm},     {"TdhsptjreportForm", TdhsptjreportForm},
        {"ThjgwyjmxreportForm", ThjgwyjmxreportForm}, {"ThjgwyjphreportForm", ThjgwyjphreportForm},
        {"ThylfmxreportForm", ThylfmxreportForm},     {"ThylfhzreportForm", ThylfhzreportForm},
        {"ThyzjlfreportForm", ThyzjlfreportForm},     {"ThyxxreportForm", ThyxxreportForm},
        {"TsjtxreportForm", TsjtxreportForm},         {"TgmsjhzreportForm", TgmsjhzreportForm},
        {"TgmsjmxreportForm", TgmsjmxreportForm},     {"TsjxfreportForm", TsjxfreportForm},
        {"TygztreportForm", TygztreportForm},         {"TygczreportForm", TygczreportForm},
        {"TygxxreportForm", TygxxreportForm},         {"TzhqkreportForm", TzhqkreportForm},
        {"TjzdreportForm", salesReceiptForFiveLines}, {"ThyczdjreportForm", ThyczdjreportForm},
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

Labels periodLabels(const QString& windowClass, const QString& from, const QString& to) {
    struct Form {
        const char* criteria;
        const char* between;
        const char* time;
    };
    static const Form statistics{"统计日期：", "至", "打印时间："};
    static const Form query{"查询日期：", "至", "打印时间："};
    static const Form purchase{"查询日期：", " 至 ", "打印日期："};
    static const QHash<QString, const Form*> forms = {
        {QStringLiteral("ThylfmxreportForm"), &statistics},  {QStringLiteral("ThylfhzreportForm"), &statistics},
        {QStringLiteral("TdhsptjreportForm"), &statistics},  {QStringLiteral("ThjgwyjmxreportForm"), &statistics},
        {QStringLiteral("ThjgwyjphreportForm"), &statistics}, {QStringLiteral("ThyxftjreportForm"), &query},
        {QStringLiteral("TspxshzreportForm"), &query},       {QStringLiteral("TspxsmxreportForm"), &query},
        {QStringLiteral("TspcgmxreportForm"), &purchase},    {QStringLiteral("TspcghzreportForm"), &purchase},
    };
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
    for (const Entry& e : entries())
        names << QString::fromUtf8(e.name);
    return names;
}

ReportLayout reportLayout(const QString& windowClass) {
    for (const Entry& e : entries())
        if (windowClass == QString::fromUtf8(e.name)) return e.make();
    throw core::Error(QStringLiteral("没有这个报表：") + windowClass);
}

double salesReceiptLengthMm(int lines) {
    return 6.0 * std::max(0, lines) + 68.0;
}

namespace layouts {

ReportLayout TspxxreportForm() {
    return grid({"TspxxreportForm",
                 "商品信息列表",
                 "ADODS_spxx",
                 35,
                 false,
                 {col("商品编号", 80), col("商品名称", 120), col("单位", 80), col("预设进价", 80, M),
                  col("预售单价", 80, M), col("数量", 80, N)}});
}

ReportLayout TkccxreportForm() {
    return grid({"TkccxreportForm",
                 "库存查询报表",
                 "ADODS_kccx",
                 15,
                 false,
                 {col("商品编号", 80), col("商品名称", 120), col("单位", 80), col("库存量", 80, N),
                  col("销售总数", 80, N), col("预售单价", 80, M), col("备注", 150)},
                 {sum("合计：", "库存量"), sum("", "销售总数")}});
}

ReportLayout TspcgmxreportForm() {
    return grid({"TspcgmxreportForm",
                 "商品采购明细报表",
                 "ADOQ_jhcx",
                 14,
                 true,
                 {col("日期", 80, D), col("商品编号", 80), col("商品名称", 120), col("单位", 80),
                  col("单价", 80, M), col("数量", 80, N), col("总金额", 80, M), col("操作员", 80)},
                 {sum("合计：", "数量"), sum("", "总金额")}});
}

ReportLayout TspcghzreportForm() {
    return grid({"TspcghzreportForm",
                 "商品采购汇总报表",
                 "ADODS_cghz",
                 10,
                 true,
                 {col("商品编号", 100), col("商品名称", 150), col("单位", 100), col("数量", 100, N)},
                 {sum("数量合计：", "数量")},
                 132});
}

ReportLayout TspxsmxreportForm() {
    return grid({"TspxsmxreportForm",
                 "商品销售明细",
                 "ADOQ_spxsmx",
                 10,
                 true,
                 {col("日期", "消费日期", 130, DT), col("商品编号", 80), col("商品名称", 100),
                  col("单位", 65), col("单价", 65, M), col("数量", 65, N), col("折扣率", 65, N),
                  col("总金额", 70, M), col("操作员", 70)},
                 quantityAndAmount()});
}

ReportLayout TspxshzreportForm() {
    return grid({"TspxshzreportForm",
                 "商品销售汇总",
                 "ADODS_spxshz",
                 10,
                 true,
                 {col("商品编号", 80), col("商品名称", 150), col("单位", 80), col("销售数量", 80, N)},
                 {sum("数量合计：", "销售数量")},
                 176});
}

ReportLayout ThyczreportForm() {
    return grid({"ThyczreportForm",
                 "会员充值统计",
                 "ADOQ_hycz",
                 10,
                 true,
                 {col("充值日期", 130, DT), col("会员卡号", 75), col("会员姓名", 75), col("充值金额", 60, M),
                  col("优惠金额", 60, M), col("充值说明", 120), col("操作员", 70), col("备注", 120)},
                 {sum("金额合计：", "充值金额"), sum("", "优惠金额")}});
}

ReportLayout ThyczjlreportForm() {
    return grid({"ThyczjlreportForm",
                 "会员充值记录",
                 "ADOQ_hyczjl",
                 10,
                 true,
                 {col("充值日期", 130, DT), col("充值金额", 80, M), col("优惠金额", 80, M),
                  col("充值说明", 120), col("操作员", 80), col("备        注", "备注", 220)},
                 {sum("充值金额合计：", "充值金额"), sum("优惠金额合计：", "优惠金额")}});
}

ReportLayout ThyxfqkreportForm() {
    return grid({"ThyxfqkreportForm",
                 "会员消费情况",
                 "ADOQ_hyxfqk",
                 10,
                 true,
                 {col("消费日期", 130, DT), col("会员卡号", 80), col("会员姓名", 80), col("消费总额", 80, M),
                  col("操作员", 80), col("付款方式", 100), col("备    注", "备注", 160)},
                 {sum("消费总额合计：", "消费总额")}});
}

ReportLayout TgmsjqkreportForm() {
    return grid({"TgmsjqkreportForm", "会员购买私教明细记录", "ADOQ_gmsjqk", 11, true,
                 trainingPurchaseColumns(), quantityAndAmount()});
}

ReportLayout ThyxftjreportForm() {
    return grid(
        {"ThyxftjreportForm",
         "会员消费记录",
         "ADOQ_hyxftj",
         10,
         true,
         {col("消费日期", 130, DT), col("会员卡号", 80), col("会员姓名", 80), col("商品编号", 80),
          col("商品名称", 100), col("单位", 60), col("单价", 60, M), col("数量", 60, N), col("折扣率", 60, N),
          col("总金额", 70, M), col("操作员", 80), col("付款方式", 80), col("备注", 100)},
         quantityAndAmount(),
         0,
         Paper::a4Landscape()});
}

ReportLayout TdhsptjreportForm() {
    return grid({"TdhsptjreportForm",
                 "兑换商品统计",
                 "ADOQ_dhsptj",
                 10,
                 true,
                 {col("会员卡号", 70), col("会员姓名", 70), col("会员积分", 60, N), col("商品编号", 60),
                  col("商品名称", 100), col("兑换日期", 70, D), col("数量", 60, N), col("兑换积分", 60, N),
                  col("备    注", "备注", 160)}});
}

ReportLayout ThjgwyjmxreportForm() {
    return grid({"ThjgwyjmxreportForm",
                 "会籍顾问业绩明细",
                 "ADOQ_yjmx",
                 25,
                 true,
                 {col("加入时间", 100, D), col("会员卡号", 100), col("会员姓名", 100), col("会籍顾问", 100),
                  col("会员类型", 100), col("交费金额", 100, M)},
                 {sum("交费金额合计：", "交费金额")}});
}

ReportLayout ThjgwyjphreportForm() {
    ReportLayout l = grid({"ThjgwyjphreportForm",
                           "会籍顾问业绩排行",
                           "ADOQ_yjph",
                           25,
                           true,
                           {col("会籍顾问", 120), col("人数合计", 120, N), col("金额合计", 120, M)},
                           {sum("合    计", "人数合计", 0), sum("", "金额合计")},
                           120});
    l.summaryCells = true;
    return l;
}

ReportLayout ThylfmxreportForm() {
    return grid(
        {"ThylfmxreportForm",
         "会员登记明细",
         "ADOQ_hylfmx",
         36,
         true,
         {col("会员卡号", 120), col("会员姓名", 120), col("会员类型", 120), col("登记时间", 150, DT)}});
}

ReportLayout ThylfhzreportForm() {
    return grid({"ThylfhzreportForm",
                 "会员登记汇总",
                 "ADODS_hylfhz",
                 40,
                 true,
                 {col("会员卡号", 120), col("会员姓名", 120), col("会员类型", 120), col("登记次数", 120, N)},
                 {sum("登记合计：", "登记次数")}});
}

ReportLayout ThyzjlfreportForm() {
    return grid({"ThyzjlfreportForm",
                 "会员最近来访统计",
                 "ADODS_hyzjlf",
                 24,
                 true,
                 {col("会员卡号", 80), col("会员姓名", 80), col("会员类型", 80), col("最后一次来访", 130, DT),
                  col("固定电话", 80), col("移动电话", 80), col("加入时间", 80, D)}});
}

ReportLayout ThyxxreportForm() {
    return grid({"ThyxxreportForm",
                 "会员情况统计表",
                 "ADODS_hyxx",
                 9,
                 false,
                 {col("会员卡号", 80), col("会员姓名", 80), col("会员类型", 80), col("加入时间", 80, D),
                  col("开卡日期", 80, D), col("到期日期", 80, D), col("健身教练", 80), col("会籍顾问", 80),
                  col("消费总额", 80, M)}});
}

ReportLayout TsjtxreportForm() {
    return grid({"TsjtxreportForm",
                 "会员提醒查询",
                 "ADODS_tmpsjtx",
                 10,
                 true,
                 {col("会员卡号", 80), col("会员姓名", 80), col("会员类型", 80), col("提醒类型", 120),
                  col("提醒时间", 130), col("提醒内容", 220)}});
}

ReportLayout TgmsjhzreportForm() {
    return grid({"TgmsjhzreportForm",
                 "购买私教汇总表",
                 "ADODS_hysjhz",
                 40,
                 false,
                 {col("会员卡号", 120), col("会员姓名", 120), col("教练姓名", 120), col("数量", 120, N)},
                 {sum("合计：", "数量")}});
}

ReportLayout TgmsjmxreportForm() {
    return grid({"TgmsjmxreportForm", "会员购买私教明细记录", "ADODS_gmsj", 11, true,
                 trainingPurchaseColumns(), quantityAndAmount()});
}

ReportLayout TsjxfreportForm() {
    return grid({"TsjxfreportForm",
                 "会员消费私教记录",
                 "ADODS_sjxf",
                 14,
                 true,
                 {col("消费日期", 80, D), col("会员卡号", 80), col("会员姓名", 80), col("消费数量", 80, N),
                  col("教练姓名", "教练", 80), col("备    注", "备注", 200), col("操作员", 80)},
                 {sum("消费合计：", "消费数量")}});
}

ReportLayout TygztreportForm() {
    return grid(
        {"TygztreportForm",
         "衣柜状态统计",
         "ADODS_ygzt",
         10,
         true,
         {col("衣柜编号", 80), col("衣柜名称", 80), col("状态", 80), col("押金", 80, M), col("会员卡号", 80),
          col("会员姓名", 80), col("到期日期", 80, D), col("备    注", "备注", 150)}});
}

ReportLayout TygczreportForm() {
    return grid({"TygczreportForm",
                 "衣柜出租记录",
                 "ADODS_ygcz",
                 12,
                 true,
                 {col("会员卡号", 70), col("会员姓名", 70), col("衣柜编号", 70), col("衣柜名称", 70),
                  col("登记日期", 70, D), col("出租状态", 70), col("起始日期", 70, D), col("截止日期", 70, D),
                  col("租金", 70, M), col("押金", 70, M)},
                 {sum("金额合计：", "租金"), sum("", "押金")}});
}

ReportLayout TygxxreportForm() {
    return grid({"TygxxreportForm",
                 "员工信息列表",
                 "ADODS_ygxx",
                 10,
                 false,
                 {col("员工姓名", "姓名", 100), col("职务", 100), col("联系电话", 100), col("联系地址", 150),
                  col("状态", 80), col("备注", 160)}});
}

ReportLayout TzhqkreportForm() {
    ReportLayout l;
    l.name = QStringLiteral("TzhqkreportForm");
    l.title = QStringLiteral("营业综合情况");
    l.margins = Margins{15, 15, 10, 10};
    l.standardTitle = false;
    BandSpec& b = l.titleBand;
    b.heightPx = 384;
    const FontStyle bold{QStringLiteral("宋体"), 9, true};
    b.labels.push_back(label("QRLabel1", "营业综合情况", 0, 8, 0,
                             FontStyle{QStringLiteral("华文中宋"), 16, true}, Align::Centre));
    b.labels.push_back(label("", "查询日期：", 0, 52, 62));
    b.labels.push_back(label("QRLabel24", "", 62, 52, 400));
    b.rules.push_back(RuleSpec{72});

    // Five groups, each a heading and its caption-value pairs on one line, ruled under.
    struct Pair {
        const char* caption;
        const char* value;
    };
    const std::vector<std::pair<const char*, std::vector<Pair>>> groups = {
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
    double top = 80;
    for (const auto& [heading, pairs] : groups) {
        b.labels.push_back(label("", heading, 0, top + 16, 96, bold));
        double x = 100;
        for (const Pair& p : pairs) {
            b.labels.push_back(label("", p.caption, x, top + 16, 76));
            b.labels.push_back(label(p.value, "", x + 76, top + 16, 76));
            x += 155;
        }
        b.rules.push_back(RuleSpec{top + 44});
        top += 56;
    }
    b.labels.push_back(label("", "打印时间：", 0, top + 8, 62));
    b.labels.push_back(label("QRLabel40", "", 62, top + 8, 200));
    return l;
}

ReportLayout TjzdreportForm(int lines) {
    ReportLayout l;
    l.name = QStringLiteral("TjzdreportForm");
    l.dataset = QStringLiteral("ADODS_tmphyxf");
    l.paper = Paper::custom(58, salesReceiptLengthMm(lines));
    l.margins = Margins{5, 5, 8, 5};
    l.standardTitle = false;
    BandSpec& b = l.titleBand;
    b.heightPx = 90;
    b.labels.push_back(
        label("QRLabel1", "", 0, 0, 0, FontStyle{QStringLiteral("宋体"), 12, true}, Align::Centre));
    b.labels.push_back(label("", "收银时间:", 0, 24, 56));
    b.labels.push_back(label("QRLabel4", "", 56, 24));
    b.labels.push_back(label("", "收 银 员:", 0, 44, 56));
    b.labels.push_back(label("QRLabel5", "", 56, 44));
    b.labels.push_back(label("", "会员姓名:", 0, 64, 56));
    b.labels.push_back(label("QRLabel7", "", 56, 64));
    b.rules.push_back(RuleSpec{84, true});

    l.columns = {col("消费项目", "商品名称", 84), col("数量", 34, N), col("金额", "总金额", 52, M)};
    l.headerHeightPx = 20;
    l.detailHeightPx = 20;
    l.cellTextTopPx = 4;
    l.ruled = false;

    l.summary = {sum("小计:", "数量", 0), sum("", "总金额")};
    l.summaryFramed = false;
    l.summaryHeightPx = 100;
    l.summaryTextTopPx = 6;
    BandSpec& s = l.summaryExtras;
    s.rules.push_back(RuleSpec{2, true});
    s.labels.push_back(label("", "卡内余额:", 0, 24, 56));
    s.labels.push_back(label("QRLabel12", "", 56, 24));
    s.labels.push_back(label("", "谢谢光临，欢迎再次惠顾！", 0, 44));
    s.labels.push_back(label("", "电话:", 0, 64, 32));
    s.labels.push_back(label("QRLabel13", "", 32, 64));
    s.labels.push_back(label("", "地址:", 0, 84, 32));
    s.labels.push_back(label("QRLabel17", "", 32, 84));
    return l;
}

ReportLayout ThyczdjreportForm() {
    ReportLayout l;
    l.name = QStringLiteral("ThyczdjreportForm");
    l.paper = Paper::custom(58, 80);
    l.margins = Margins{5, 5, 8, 5};
    l.standardTitle = false;
    BandSpec& b = l.titleBand;
    b.heightPx = 262;
    b.labels.push_back(
        label("QRLabel1", "", 0, 8, 0, FontStyle{QStringLiteral("华文中宋"), 12, true}, Align::Centre));
    const std::pair<const char*, const char*> lines[] = {
        {"QRLabel2", "会员卡号："}, {"QRLabel3", "会员姓名："}, {"QRLabel4", "会员类型："},
        {"QRLabel5", "交费金额："}, {"QRLabel6", "到期日期："}, {"QRLabel7", "累计次数："},
        {"QRLabel8", "交费时间："}, {"QRLabel9", "收 款 人："}, {"QRLabel10", "地址："},
        {"QRLabel11", "电话："}};
    const double topsMm[] = {10.6, 16.4, 22.2, 28.0, 33.9, 39.7, 45.5, 51.3, 58.2, 64.0};
    for (size_t i = 0; i < std::size(lines); ++i)
        b.labels.push_back(label(lines[i].first, lines[i].second, 0, mmToPx(topsMm[i])));
    return l;
}

} // namespace layouts
} // namespace reports
