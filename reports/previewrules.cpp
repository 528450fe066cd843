/*
 * Holds page and zoom requests to their limits and keeps each report's print choices in one table
 * for the whole process, from which a layout takes its orientation.
 */
#include "reports/previewrules.h"

#include <QHash>

namespace reports {

int acceptedPage(int requested, int current, int count) {
    // With a count of 0 no request passes, so the current page stays.
    if (requested < 1 || requested > count) return current;
    return requested;
}

std::optional<int> sliderZoomPercent(int position) {
    const int zoom = 2 * position;
    if (zoom < 2 || position > kSliderMaximum) return std::nullopt;
    return zoom;
}

QString pdfFileName(const ReportLayout& layout) {
    return layout.title + QStringLiteral(".pdf");
}

// The first request for a name inserts the defaults. Use the reference at once: asking for a new
// name can rehash the table and invalidate it.
PrinterSettings& printerSettings(const QString& reportName) {
    static QHash<QString, PrinterSettings> kept;
    return kept[reportName];
}

ReportLayout withKeptSettings(const ReportLayout& layout) {
    ReportLayout l = layout;
    const PrinterSettings& s = printerSettings(layout.name);
    if (s.orientation) l.paper = l.paper.oriented(*s.orientation);
    return l;
}

} // namespace reports
