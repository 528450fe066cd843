#pragma once
// The banded-report engine. A layout and its rows are first laid out into a page model
// (pages of texts, frames and rules, all in millimetres from the paper's top-left
// corner), which tests read without painting; the model is then painted with QPainter
// onto any paged device: the preview's printer, a real printer, or a PDF file.
#include "reports/reportlayout.h"

#include <QByteArray>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QFont;
class QPageLayout;
class QPagedPaintDevice;
class QPainter;

namespace reports {

enum class BandKind { Title, Header, Detail, Summary };

struct TextItem {
    // Left and right bound the text (it is clipped to them); the top is the top of the
    // text's em box and the height one em of its font.
    QRectF boxMm;
    QString text;
    FontStyle font;
    Align align = Align::Left;
    BandKind band = BandKind::Detail;
    QString name; // the label's name, or the field / summed field of a cell
    // A text too wide for its box is drawn in a smaller size rather than cut: captions,
    // sums, numbers, dates and codes must print whole. Free text (names, remarks) in a
    // detail cell ends in an ellipsis instead.
    bool shrinkToFit = true;
};

struct LineItem {
    QLineF mm;
    bool dashed = false;
};

struct PageItems {
    std::vector<TextItem> texts;
    std::vector<QRectF> frames; // ruled cells and the summary frame
    std::vector<LineItem> lines;
    int firstRow = 0; // the first source row printed on the page
    int rowCount = 0; // how many source rows it prints
};

struct PageModel {
    QString name;  // the layout's window class
    QString title; // the report's own title, which names its documents
    Paper paper;
    std::vector<PageItems> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // The texts of a page (1-based) in the order they were laid out.
    QStringList texts(int page) const;
};

// Lays the layout out over the rows (null: no detail rows) with the caller's labels.
PageModel layoutPages(const ReportLayout& layout, const RowSource* rows, const Labels& labels = {});

// Paints pages fromPage..toPage (1-based, 0 = from the first / to the last) onto the
// device, setting its page layout to the model's paper with no margins: positions are
// measured from the paper's corner. A printer must be in full-page mode. Returns false
// when the device could not be painted on.
bool paintPages(const PageModel& model, QPagedPaintDevice& device, int fromPage = 0, int toPage = 0);
void paintPage(const PageModel& model, int page, QPainter& painter, double dotsPerMm);

// Pages fromPage..toPage (as paintPages) as a PDF document whose text reads as it was
// written (the fonts' radical glyphs named as the ideographs drawn); empty when it could
// not be painted. The PDF button and the printers get the same document.
QByteArray pdfDocument(const PageModel& model, int fromPage = 0, int toPage = 0);

// Writes the model as a PDF file; throws core::Error when the file cannot be written.
void writePdf(const PageModel& model, const QString& path, int fromPage = 0, int toPage = 0);

// The paper as a page layout without margins.
QPageLayout pageLayoutOf(const Paper& paper);

// The report font with its CJK fallbacks ("宋体" and "华文中宋" are seldom installed).
QFont qfont(const FontStyle& style);

// Width of a text at a font in design pixels, counting CJK and full-width characters
// as one em and the rest as half an em: the metrics of the report fonts, independent of
// the fonts installed, so that the layout is the same on every machine.
double estimatedWidthPx(const QString& text, const FontStyle& font);
inline double emPx(const FontStyle& font) {
    return font.pointSize * kPxPerInch / 72.0;
}

// Text forms for review and golden files: the layout's columns and sums, and the model
// item by item, rounded to 0.1 mm.
QString describe(const ReportLayout& layout);
QString describe(const PageModel& model);

} // namespace reports
