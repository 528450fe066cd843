#pragma once
// The program's printed reports, each a layout for the report engine. A caller keeps
// its dataset as its grid shows it, fills the labels the report names (the criteria
// line QRLabel2 and the print-time line QRLabel3, or the receipt's labels) and
// previews the layout over that dataset.
#include "reports/reportlayout.h"

#include <QStringList>

namespace reports {

// "打印时间：" followed by the current moment, "yyyy-mm-dd hh:nn:ss".
QString printTimeLine(const QString& caption = QStringLiteral("打印时间："));

// The criteria line (QRLabel2) and the print-time line (QRLabel3) of a report.
// From the business report the three statistics reports get "统计日期：" + period text.
Labels criteriaLabels(const QString& criteria, const QString& timeCaption = QStringLiteral("打印时间："));
// The two lines of a report printed for the dates from..to (the texts of the window's
// date fields as displayed), in that report's own form: "统计日期：" from "至" to, or
// "查询日期：" ..., the purchase reports with " 至 " and "打印日期：". Throws core::Error
// for a report that is not printed for a date range by its statistics window.
Labels periodLabels(const QString& windowClass, const QString& from, const QString& to);
// The criteria line of the recent-visit report: members not seen for more than `days`.
QString recentVisitCriteria(int days);

// Every report by its window class, in the order of the catalogue.
QStringList reportNames();
// A report by its window class; throws core::Error for a name that is not a report.
// (The sales receipt comes laid out for five lines; a caller uses TjzdreportForm(lines).)
ReportLayout reportLayout(const QString& windowClass);

// The sales receipt's roll length: 6 mm per basket line + 68 mm.
double salesReceiptLengthMm(int lines);

namespace layouts {

ReportLayout TspxxreportForm();
ReportLayout TkccxreportForm();
ReportLayout TspcgmxreportForm();
ReportLayout TspcghzreportForm();
ReportLayout TspxsmxreportForm();
ReportLayout TspxshzreportForm();
ReportLayout ThyczreportForm();
ReportLayout TczrzreportForm(); // 操作日志
ReportLayout ThyczjlreportForm();
ReportLayout ThyxfqkreportForm();
ReportLayout TgmsjqkreportForm();
ReportLayout ThyxftjreportForm();
ReportLayout TdhsptjreportForm();
ReportLayout ThjgwyjmxreportForm();
ReportLayout ThjgwyjphreportForm();
ReportLayout ThylfmxreportForm();
ReportLayout ThylfhzreportForm();
ReportLayout ThyzjlfreportForm();
ReportLayout ThyxxreportForm();
ReportLayout TsjtxreportForm();
ReportLayout TgmsjhzreportForm();
ReportLayout TgmsjmxreportForm();
ReportLayout TsjxfreportForm();
ReportLayout TygztreportForm();
ReportLayout TygczreportForm();
ReportLayout TygxxreportForm();

// The business summary sheet: no table; the caller fills QRLabel24 (the period) to
// QRLabel40 (the print time) with the values of the business report.
ReportLayout TzhqkreportForm();
// The sales receipt on a 58 mm roll, as long as its basket needs (lines = basket rows).
// Labels: QRLabel1 club name, QRLabel4 till time, QRLabel5 cashier, QRLabel7 member,
// QRLabel12 balance, QRLabel13 telephone, QRLabel17 address; rows from the basket.
ReportLayout TjzdreportForm(int lines);
// The payment receipt, 58 x 80 mm: QRLabel1 club name, QRLabel2..QRLabel11 one line
// each, caption and value as the caller writes them.
ReportLayout ThyczdjreportForm();

} // namespace layouts
} // namespace reports
