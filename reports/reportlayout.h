#pragma once
// A banded report described as data: paper and margins in millimetres, a title band,
// a column header repeated on every page, one detail line per source row and a summary
// band with sums over all rows. Horizontal and vertical positions inside bands are
// design pixels at 96 per inch (80 px = 21.2 mm), as the layouts are drawn.
#include "reports/rowsource.h"

#include <QHash>
#include <QString>
#include <vector>

namespace reports {

// Captions the caller fills before printing, by label name ("QRLabel2" ...).
using Labels = QHash<QString, QString>;

inline constexpr double kPxPerInch = 96.0;
inline constexpr double kMmPerInch = 25.4;
inline double pxToMm(double px) {
    return px * kMmPerInch / kPxPerInch;
}
inline double mmToPx(double mm) {
    return mm * kPxPerInch / kMmPerInch;
}

enum class Orientation { Portrait, Landscape };

struct Paper {
    double widthMm = 210; // as printed, after the orientation
    double heightMm = 297;
    bool a4 = true; // a standard A4 sheet (portrait or landscape), else a custom size
    Orientation orientation() const {
        return widthMm > heightMm ? Orientation::Landscape : Orientation::Portrait;
    }
    static Paper a4Portrait() { return {210, 297, true}; }
    static Paper a4Landscape() { return {297, 210, true}; }
    static Paper custom(double w, double h) { return {w, h, false}; }
    // The same sheet turned the other way, when it is not already so.
    Paper oriented(Orientation o) const {
        if (orientation() == o || widthMm == heightMm) return *this;
        return {heightMm, widthMm, a4};
    }
};

struct Margins {
    double top = 10, bottom = 10, left = 10, right = 10;
};

struct FontStyle {
    QString family = QStringLiteral("宋体");
    double pointSize = 9;
    bool bold = false;
    bool operator==(const FontStyle&) const = default;
};

enum class Align { Left, Centre, Right };

// A caption at a fixed place in a band. A named label takes the caller's text when the
// caller fills it; `text` is what prints otherwise (a fixed caption, or empty).
// A width of 0 runs to the right edge of the band.
struct LabelSpec {
    QString name{};
    QString text{};
    double xPx = 0, yPx = 0, widthPx = 0;
    Align align = Align::Left;
    FontStyle font{};
};

// A horizontal rule across the band (the full band width unless a width is given).
struct RuleSpec {
    double yPx = 0;
    bool dashed = false;
    double xPx = 0, widthPx = 0;
};

struct BandSpec {
    double heightPx = 0;
    std::vector<LabelSpec> labels{};
    std::vector<RuleSpec> rules{};
};

struct Column {
    QString caption{};
    QString field{};
    double widthPx = 80;
    FieldKind kind = FieldKind::Text;
};

// One sum in the summary band: the sum of `field` under the column that shows it, with
// its caption just left of it (or, with labelColumn set, left-aligned in that column).
struct SummaryItem {
    QString label{};
    QString field{};
    int labelColumn = -1;
};

struct ReportLayout {
    QString name{};    // the report's window class, e.g. "TspxxreportForm"
    // The report's own title: QRLabel1 of the common title band, the name of its print
    // job, of its saved PDF and of the file offered when it is saved. A receipt prints
    // the club name instead and keeps its title for those names.
    QString title{};
    QString dataset{}; // the data module dataset the rows come from; empty for label reports
    Paper paper = Paper::a4Portrait();
    Margins margins{};
    FontStyle font{}; // the report font of cells and captions

    // The common title band (title, and the criteria and print-time lines when the
    // report has them), or a band of the layout's own (receipts, the summary sheet).
    bool standardTitle = true;
    bool criteriaLine = false;
    BandSpec titleBand{};

    std::vector<Column> columns{};
    double tableOffsetPx = 0; // the table's distance from the left margin
    double headerHeightPx = 25;
    double detailHeightPx = 25;
    double cellTextTopPx = 8; // captions and values sit this far below the cell's top
    bool ruled = true;        // every header and detail cell framed

    // Summary band: printed once after the last row. Without items and extras there is none.
    std::vector<SummaryItem> summary{};
    double summaryHeightPx = 25;
    double summaryTextTopPx = 8;
    bool summaryFramed = true; // one frame over the whole table width
    bool summaryCells = false; // a frame per column instead
    BandSpec summaryExtras{};    // labels and rules of a receipt's summary band

    bool hasTable() const { return !columns.empty(); }
    bool hasSummary() const {
        return !summary.empty() || !summaryExtras.labels.empty() || !summaryExtras.rules.empty();
    }
    double bandWidthMm() const { return paper.widthMm - margins.left - margins.right; }
    double tableWidthPx() const {
        double w = 0;
        for (const Column& c : columns)
            w += c.widthPx;
        return w;
    }
};

// The common title band: the title centred 8 px from the top in "华文中宋" 16 pt bold,
// and, when the report has a criteria line, 52 px from the top the criteria line
// (QRLabel2) at the left and the print-time line (QRLabel3) at the right, both 9 pt,
// each given half the band's width so that they never run into each other.
BandSpec standardTitleBand(const QString& title, bool criteriaLine, double bandWidthPx);

} // namespace reports
