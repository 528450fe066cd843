#pragma once
// The rules of the print preview that do not need a window: paging that never leaves
// 1..page count, the zoom slider, and the printer settings a report keeps between
// prints for the life of the program.
#include "reports/reportlayout.h"

#include <QString>
#include <optional>

namespace reports {

// A requested page outside 1..count is ignored: the current page stays.
int acceptedPage(int requested, int current, int count);
inline int firstPage(int current, int count) {
    return acceptedPage(1, current, count);
}
inline int previousPage(int current, int count) {
    return acceptedPage(current - 1, current, count);
}
inline int nextPage(int current, int count) {
    return acceptedPage(current + 1, current, count);
}
inline int lastPage(int current, int count) {
    return acceptedPage(count, current, count);
}

// The slider runs 0..100 and zooms to 2 x its position per cent; the page view ignores
// a zoom below 2 %, so position 0 leaves the zoom unchanged (nullopt).
inline constexpr int kSliderMaximum = 100;
inline constexpr int kSliderOpening = 33; // a third of the range: 66 %
std::optional<int> sliderZoomPercent(int position);

// What the print dialog chose for a report: kept for its next print.
struct PrinterSettings {
    QString printerName; // empty: the system's default printer
    int copies = 1;
    int fromPage = 0; // 0..0: all pages
    int toPage = 0;
    std::optional<Orientation> orientation; // unset: the layout's own
};

// The file name "save as PDF" offers: the report's title ("会员充值统计.pdf").
QString pdfFileName(const ReportLayout& layout);

// The settings of a report by its name; every report starts with the defaults.
PrinterSettings& printerSettings(const QString& reportName);
// The layout with the kept orientation applied to its paper.
ReportLayout withKeptSettings(const ReportLayout& layout);

} // namespace reports
