/*
 * Lays a banded report out into pages of texts, frames and rules in millimetres, then paints those
 * pages or turns them into text for comparison. Builder walks the bands from top to bottom, moving
 * a vertical cursor by each band's height and starting a page when the next row or the summary
 * does not fit. The resulting model stands alone: painting needs neither the layout nor the rows.
 * The PDF path runs from writePdf through pdfDocument and paintPages to paintPage, and the
 * finished bytes get a corrected text layer before they are saved. Widths that decide the layout
 * are estimated, while real font metrics come in only at painting, where a text may shrink or be
 * elided.
 */
#include "reports/reportengine.h"

#include "core/errors.h"
#include "core/money.h"
#include "reports/pdftextlayer.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace reports {

// The title's label leaves its width at 0, which band() extends to the band's right edge, so
// centring works over the full width. The two lower labels carry no text: they print empty unless
// the caller fills QRLabel2 and QRLabel3.
BandSpec standardTitleBand(const QString& title, bool criteriaLine, double bandWidthPx) {
    BandSpec b;
    // The second line starts at 52 px and a 9 pt em is 12 px high, so it ends at 64 px, inside the
    // 70. The 16 pt title ends near 29 px, inside the 40.
    b.heightPx = criteriaLine ? 70 : 40;
    LabelSpec t;
    t.name = QStringLiteral("QRLabel1");
    t.text = title;
    t.yPx = 8;
    t.align = Align::Centre;
    t.font = FontStyle{QStringLiteral("华文中宋"), 16, true};
    b.labels.push_back(t);
    if (criteriaLine) {
        const double half = bandWidthPx / 2;
        b.labels.push_back(LabelSpec{QStringLiteral("QRLabel2"), {}, 0, 52, half, Align::Left, {}});
        b.labels.push_back(LabelSpec{QStringLiteral("QRLabel3"), {}, half, 52, half, Align::Right, {}});
    }
    return b;
}

namespace {

constexpr double kFrameInsetPx = 2;   // text inside a framed cell keeps this far from the frame
constexpr double kSummaryLinePx = 18; // a further line of sums when captions would collide
// Slack for rounding when many converted heights have been added up: a band that ends exactly on
// the bottom margin must still count as fitting.
constexpr double kEpsMm = 1e-6;
constexpr double kSmallestPt = 5; // a text shrunk to fit its box goes no smaller

// One em in millimetres: 9 pt gives 9 * 25.4 / 72 = 3.175 mm. text() uses it as the height of each
// text's box.
double emMm(const FontStyle& f) {
    return f.pointSize * kMmPerInch / 72.0;
}

// Both halves of a surrogate pair answer true here, so a caller that measures or maps characters
// has to deal with the pair itself: estimatedWidthPx() counts the low half as nothing,
// radicalReadings() leaves both out.
bool isWide(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6) ||
           c.isSurrogate();
}

// The same range that radicalReadings() walks; the two have to change together.
bool isRadicalChar(QChar c) {
    return c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF;
}

// Only one of the two totals is used, chosen by `money`.
struct Sum {
    bool money = false;
    core::Money cents;
    double number = 0;
};

// Serves one build() call, which moves the model out. It keeps references to the layout and the
// labels and a pointer to the rows, so these must outlive it. Horizontal positions stay in design
// pixels from the left margin until text(), band() or a frame converts them; the cursor m_y is
// already in millimetres from the paper's top.
class Builder {
  public:
    Builder(const ReportLayout& l, const RowSource* rows, const Labels& labels)
        : m_l(l), m_rows(rows), m_labels(labels) {
        m_model.name = l.name;
        m_model.title = l.title;
        m_model.paper = l.paper;
        // Measured from the paper's top like m_y, so the two compare directly: A4 portrait with a
        // 10 mm margin gives 287.
        m_bottom = l.paper.heightMm - l.margins.bottom;
        // Without frames the columns' text lines up with the band's captions.
        m_inset = l.ruled ? kFrameInsetPx : 0;
        // Left edges of the columns in pixels from the left margin: widths 80 and 100 at offset 0
        // give 0 and 80.
        double x = l.tableOffsetPx;
        for (const Column& c : l.columns) {
            m_colX.push_back(x);
            x += c.widthPx;
        }
    }

    // The title band is printed on the first page only, while the column header is repeated by
    // breakPage(). A page is opened before anything else because page() needs one to exist, so
    // even a report without rows has one page.
    PageModel build() {
        newPage();
        if (m_l.standardTitle)
            band(standardTitleBand(m_l.title, m_l.criteriaLine, mmToPx(m_l.bandWidthMm())), BandKind::Title);
        else
            band(m_l.titleBand, BandKind::Title);
        if (m_l.hasTable()) header();
        // A layout without a table (the summary sheet, the payment receipt) has no detail lines.
        const int n = m_rows && m_l.hasTable() ? m_rows->rowCount() : 0;
        for (int r = 0; r < n; ++r) {
            // Tested before the row is placed, so a row is not split over two pages. With A4
            // portrait, 10 mm margins, a 40 px title and 25 px rows, 277 mm less 10.58 and 6.61
            // leaves 259.8 mm: 39 rows of 6.61 mm on the first page, and 40 on each later full
            // page, which has no title.
            if (!fits(m_l.detailHeightPx)) breakPage();
            detail(r);
        }
        if (m_l.hasSummary()) {
            // Planned before it is placed, because captions that collide add lines and the page
            // break has to be decided on the real height.
            const SummaryPlan plan = planSummary(n);
            if (!fits(plan.heightPx)) breakPage();
            summary(plan);
        }
        // A member is not moved out by a plain return, so the move is spelled out; it spares a
        // copy of the pages and leaves this builder spent.
        return std::move(m_model);
    }

  private:
    // The boxes hold pixels here, relative to the summary band's top and the left margin, in spite
    // of the name boxMm; summary() converts them when it places the items.
    struct PlacedSum {
        TextItem label;
        TextItem value;
        bool hasLabel = false;
        int line = 0;
        double startPx = 0; // where its caption, or its value, begins
    };
    struct SummaryPlan {
        double heightPx = 0;
        std::vector<PlacedSum> items;
    };

    // The reference holds only until the next newPage(), which may move the pages in memory.
    PageItems& page() { return m_model.pages.back(); }
    double xMm(double px) const { return m_l.margins.left + pxToMm(px); }
    bool fits(double heightPx) const {
        // A band taller than a whole page is printed anyway rather than breaking forever.
        return m_y + pxToMm(heightPx) <= m_bottom + kEpsMm || m_freshPage;
    }

    void newPage() {
        m_model.pages.emplace_back();
        // Rows are counted over the whole report, so this is the index of the row that would be
        // printed next, even if only the summary lands here.
        page().firstRow = m_nextRow;
        m_y = m_l.margins.top;
        m_freshPage = true;
    }
    void breakPage() {
        newPage();
        if (m_l.hasTable()) header();
        // header() has cleared the flag; a page that holds nothing but its repeated header still
        // counts as fresh.
        m_freshPage = true;
    }

    // Takes x and width in pixels but y already in millimetres from the paper's top. The width is
    // held at 0 or more because a column narrower than its two insets would give a negative one.
    // Empty texts are stored as well, so the model lists every cell; paintPage() skips them.
    void text(double xPx, double yMm, double widthPx, const QString& s, const FontStyle& f, Align a,
              BandKind k, const QString& name) {
        TextItem t;
        t.boxMm = QRectF(xMm(xPx), yMm, pxToMm(std::max(0.0, widthPx)), emMm(f));
        t.text = s;
        t.font = f;
        t.align = a;
        t.band = k;
        t.name = name;
        page().texts.push_back(std::move(t));
    }

    void band(const BandSpec& b, BandKind k) {
        // An empty band leaves m_freshPage as it was, since nothing has been put on the page.
        if (b.heightPx <= 0 && b.labels.empty() && b.rules.empty()) return;
        const double bandPx = mmToPx(m_l.bandWidthMm());
        for (const LabelSpec& l : b.labels) {
            // The test is whether the caller supplied the name, not whether the text is filled: an
            // empty string supplied for a label replaces its fixed text.
            const QString s =
                !l.name.isEmpty() && m_labels.contains(l.name) ? m_labels.value(l.name) : l.text;
            const double w = l.widthPx > 0 ? l.widthPx : bandPx - l.xPx;
            text(l.xPx, m_y + pxToMm(l.yPx), w, s, l.font, l.align, k, l.name);
        }
        for (const RuleSpec& r : b.rules) {
            const double w = r.widthPx > 0 ? r.widthPx : bandPx - r.xPx;
            const double y = m_y + pxToMm(r.yPx);
            page().lines.push_back({QLineF(xMm(r.xPx), y, xMm(r.xPx + w), y), r.dashed});
        }
        // The cursor moves by the declared height, whatever the labels and rules reach; one placed
        // lower than that would overlap the next band.
        m_y += pxToMm(b.heightPx);
        m_freshPage = false;
    }

    // Shared by the header and the detail rows, which differ in height, band kind and the function
    // that gives the text of column i. All cells of a row start at the same m_y, so the cursor
    // moves only after the loop.
    template <class TextOf> void cells(double heightPx, BandKind k, TextOf textOf) {
        for (size_t i = 0; i < m_l.columns.size(); ++i) {
            const Column& c = m_l.columns[i];
            if (m_l.ruled)
                page().frames.push_back(QRectF(xMm(m_colX[i]), m_y, pxToMm(c.widthPx), pxToMm(heightPx)));
            const QString s = textOf(i);
            text(m_colX[i] + m_inset, m_y + pxToMm(m_l.cellTextTopPx), c.widthPx - 2 * m_inset, s, m_l.font,
                 Align::Left, k, k == BandKind::Header ? c.caption : c.field);
            // Works on the item that text() has just appended. In a text column the first
            // character decides: "0012-A" is taken for a code and shrinks, while a name is left to
            // end in an ellipsis. Headers and sums keep the default, which is to shrink.
            if (k == BandKind::Detail)
                page().texts.back().shrinkToFit = c.kind != FieldKind::Text || (!s.isEmpty() && s.front().isDigit());
        }
        m_y += pxToMm(heightPx);
        m_freshPage = false;
    }

    void header() {
        cells(m_l.headerHeightPx, BandKind::Header, [this](size_t i) { return m_l.columns[i].caption; });
    }

    void detail(int r) {
        cells(m_l.detailHeightPx, BandKind::Detail, [this, r](size_t i) {
            const Column& c = m_l.columns[i];
            return displayText(m_rows->value(r, c.field), c.kind);
        });
        // The page's count and the report-wide count go up together, so the next page's firstRow
        // follows on from this page's last row.
        ++page().rowCount;
        ++m_nextRow;
    }

    // Returns the first match when two columns show the same field, and -1 when none does;
    // planSummary() then leaves that sum out.
    int columnOf(const QString& field) const {
        for (size_t i = 0; i < m_l.columns.size(); ++i)
            if (m_l.columns[i].field == field) return static_cast<int>(i);
        return -1;
    }

    // Adds up all n rows of the source, not those of one page. The column's kind decides whether
    // the total is kept as money or as a plain number. Null values are skipped, and a value that
    // does not convert to a number adds 0.
    QString sumText(const QString& field, int n) const {
        const int c = columnOf(field);
        const FieldKind kind = c >= 0 ? m_l.columns[static_cast<size_t>(c)].kind : FieldKind::Number;
        Sum s;
        s.money = kind == FieldKind::Money;
        for (int r = 0; r < n; ++r) {
            const QVariant v = m_rows->value(r, field);
            if (v.isNull()) continue;
            // Each amount becomes core::Money before it is added, so a long column does not pile
            // up the rounding errors of adding doubles.
            if (s.money)
                s.cents += core::Money::fromYuan(v.toDouble());
            else
                s.number += v.toDouble();
        }
        return s.money ? s.cents.text() : numberText(s.number);
    }

    // Places every sum under its column and its caption just left of it; a caption that
    // would run into what is already on the line starts a further line of the band. A sum
    // followed on its line by another keeps half an em clear of it (shrinking to fit if it
    // must), so that two amounts side by side never read as one.
    SummaryPlan planSummary(int n) const {
        // Items are taken in layout order, and only the right end of the current line is
        // remembered. A sum listed after one that stands further to its right therefore starts a
        // new line, even where there would be room on the left.
        SummaryPlan plan;
        const FontStyle& f = m_l.font;
        const double gapPx = emPx(f) / 2;
        double rightPx = -1e9; // what the current line holds reaches this far
        int line = 0;
        bool lineUsed = false;
        for (const SummaryItem& item : m_l.summary) {
            const int c = columnOf(item.field);
            // A field without a column has no place to stand under, so its sum is dropped together
            // with its caption.
            if (c < 0) continue;
            const double colX = m_colX[static_cast<size_t>(c)];
            const double colW = m_l.columns[static_cast<size_t>(c)].widthPx;
            const QString value = sumText(item.field, n);
            const double valueStart = colX + m_inset;
            double labelStart = valueStart, labelEnd = valueStart;
            if (!item.label.isEmpty()) {
                // The index is used directly, so labelColumn must be below the number of columns.
                if (item.labelColumn >= 0) {
                    labelStart = m_colX[static_cast<size_t>(item.labelColumn)] + m_inset;
                    labelEnd = m_colX[static_cast<size_t>(item.labelColumn)] +
                               m_l.columns[static_cast<size_t>(item.labelColumn)].widthPx - m_inset;
                } else {
                    // The caption ends one inset before the column and reaches left by its
                    // estimated width. At 9 pt, a caption of two ideographs is 24 px: for a column
                    // at 200 with an inset of 2 it runs from 174 to 198.
                    labelEnd = colX - m_inset;
                    labelStart = labelEnd - estimatedWidthPx(item.label, f);
                }
            }
            const double valueBoxEnd = colX + colW - m_inset;
            const double start = std::min(labelStart, valueStart);
            // Touching is allowed, overlapping is not. With the line filled up to 78, a caption
            // from 174 stays on it, while one from 60 goes to the next line, 18 px lower.
            if (lineUsed && start < rightPx - 1e-9) {
                ++line;
                rightPx = -1e9;
            }
            const double top = m_l.summaryTextTopPx + line * kSummaryLinePx;
            PlacedSum p;
            // The height stays 0 because summary() passes on only the position and the width;
            // text() sets the height from the font.
            p.value.boxMm = QRectF(valueStart, top, valueBoxEnd - valueStart, 0); // px until placed
            p.value.text = value;
            p.value.name = item.field;
            if (!item.label.isEmpty()) {
                p.hasLabel = true;
                p.label.text = item.label;
                p.label.boxMm = QRectF(labelStart, top, labelEnd - labelStart, 0);
                // A caption beside its sum is right-aligned so that it stays next to the value
                // even if the real font is narrower than the estimate.
                p.label.align = item.labelColumn >= 0 ? Align::Left : Align::Right;
            }
            p.line = line;
            p.startPx = start;
            // Only the value box of the previous sum on the same line is cut back. At 9 pt the gap
            // is 6 px: a box ending at 198 before a sum that starts at 202 is cut to 196.
            if (!plan.items.empty() && plan.items.back().line == line) {
                QRectF& before = plan.items.back().value.boxMm;
                before.setRight(std::min(before.right(), start - gapPx));
            }
            plan.items.push_back(p);
            rightPx = std::max({rightPx, labelEnd, valueBoxEnd});
            lineUsed = true;
        }
        // `line` counts from 0, so it equals the number of extra lines: two lines in a 25 px band
        // need 43 px. The extras share the band with the sums, so the taller of the two decides.
        plan.heightPx = m_l.summaryHeightPx + line * kSummaryLinePx;
        plan.heightPx = std::max(plan.heightPx, m_l.summaryExtras.heightPx);
        return plan;
    }

    void summary(const SummaryPlan& plan) {
        // Frames, sums and extras are all placed from this one top, and the cursor moves past the
        // band once, at the end.
        const double top = m_y;
        // Frames per column take precedence over the single frame, which needs a table to take its
        // width from.
        if (m_l.summaryCells) {
            for (size_t i = 0; i < m_l.columns.size(); ++i)
                page().frames.push_back(
                    QRectF(xMm(m_colX[i]), top, pxToMm(m_l.columns[i].widthPx), pxToMm(plan.heightPx)));
        } else if (m_l.summaryFramed && m_l.hasTable()) {
            page().frames.push_back(
                QRectF(xMm(m_l.tableOffsetPx), top, pxToMm(m_l.tableWidthPx()), pxToMm(plan.heightPx)));
        }
        // Turns a planned pixel box into a placed text; the shrinking that the trimmed value boxes
        // rely on is the default of the item that text() creates.
        auto place = [&](const TextItem& t) {
            text(t.boxMm.x(), top + pxToMm(t.boxMm.y()), t.boxMm.width(), t.text, m_l.font, t.align,
                 BandKind::Summary, t.name);
        };
        for (const PlacedSum& p : plan.items) {
            if (p.hasLabel) place(p.label);
            place(p.value);
        }
        // A copy with height 0 lets band() draw the labels and rules at the same top without
        // moving the cursor.
        BandSpec extras = m_l.summaryExtras;
        extras.heightPx = 0;
        band(extras, BandKind::Summary);
        m_y = top + pxToMm(plan.heightPx);
    }

    const ReportLayout& m_l;
    const RowSource* m_rows;
    const Labels& m_labels;
    PageModel m_model;
    std::vector<double> m_colX;
    double m_inset = kFrameInsetPx; // text from a cell's side
    // Top of the next band, in millimetres from the paper's top edge.
    double m_y = 0;
    double m_bottom = 0;
    bool m_freshPage = true;
    int m_nextRow = 0;
};

// Digits shaped in one run with Latin letters lose their text in the PDF (the CJK
// fonts substitute glyphs that the PDF's character map does not name), so a text that
// mixes them is drawn as runs of digits and runs of the rest.
QStringList textRuns(const QString& text) {
    // Only ASCII letters trigger the split, so digits among ideographs stay in one run. "AB12C"
    // gives "AB", "12" and "C". The runs joined together are the text again, and an empty text
    // comes back as one empty run.
    bool latin = false;
    for (QChar c : text)
        if (c.unicode() < 0x80 && c.isLetter()) latin = true;
    if (!latin) return {text};
    QStringList runs;
    QString run;
    bool digits = false;
    for (QChar c : text) {
        const bool d = c.isDigit();
        if (!run.isEmpty() && d != digits) {
            runs << run;
            run.clear();
        }
        digits = d;
        run += c;
    }
    if (!run.isEmpty()) runs << run;
    return runs;
}

// The characters of the model's texts that its fonts draw with the glyph of a radical:
// what the text layer names those glyphs by.
RadicalReadings radicalReadings(const PageModel& model) {
    QList<FontStyle> styles;
    QSet<QChar> drawn;
    for (const PageItems& page : model.pages)
        for (const TextItem& t : page.texts) {
            if (!styles.contains(t.font)) styles << t.font;
            // A surrogate half is no character by itself, and it would upset the pairing of
            // characters and glyphs by index below.
            for (QChar c : t.text)
                if (isWide(c) && !c.isSurrogate()) drawn.insert(c);
        }
    QString radicals;
    for (char16_t u = 0x2E80; u <= 0x2FDF; ++u)
        radicals += QChar(u);
    QString chars;
    for (QChar c : drawn)
        chars += c;
    RadicalReadings readings;
    for (const FontStyle& style : styles) {
        const QRawFont font = QRawFont::fromFont(qfont(style));
        const QList<quint32> radicalGlyphs = font.glyphIndexesForString(radicals);
        const QList<quint32> charGlyphs = font.glyphIndexesForString(chars);
        // The glyph lists are read by the same index as the strings, so a font that does not
        // return one glyph per character is passed over.
        if (radicalGlyphs.size() != radicals.size() || charGlyphs.size() != chars.size()) continue;
        QHash<quint32, QChar> charOfGlyph;
        // Maps each glyph back to a character that was drawn with it. Glyph 0 means the font lacks
        // the character. The set has no fixed order, so an ideograph replaces a radical that got
        // there first, but a radical does not replace an ideograph.
        for (qsizetype i = 0; i < chars.size(); ++i)
            if (charGlyphs[i] != 0 && (!charOfGlyph.contains(charGlyphs[i]) || isRadicalChar(charOfGlyph[charGlyphs[i]])))
                charOfGlyph.insert(charGlyphs[i], chars[i]);
        // Where a radical shares its glyph with a drawn character, the radical is to be read as
        // that character: if U+2F00 and U+4E00 have one glyph, U+2F00 maps to U+4E00. The first
        // font that gives a reading wins.
        for (qsizetype i = 0; i < radicals.size(); ++i)
            if (const auto c = charOfGlyph.constFind(radicalGlyphs[i]);
                radicalGlyphs[i] != 0 && c != charOfGlyph.constEnd() && !readings.contains(radicals[i].unicode()))
                readings.insert(radicals[i].unicode(), *c);
    }
    return readings;
}

// Rounded to 0.1 mm with one decimal kept, so 80 px, or 21.1667 mm, reads "21.2" and tiny
// differences in the arithmetic rarely show in the text forms.
QString mm1(double v) {
    return QString::number(std::round(v * 10) / 10, 'f', 1);
}

// These words go into the text that describe() returns, so a changed word changes any stored
// output it is compared with. The switch has no default, which lets the compiler warn when a new
// kind is left out; the same goes for bandName() and alignName().
QString kindName(FieldKind k) {
    switch (k) {
    case FieldKind::Text:
        return QStringLiteral("text");
    case FieldKind::Number:
        return QStringLiteral("number");
    case FieldKind::Money:
        return QStringLiteral("money");
    case FieldKind::Date:
        return QStringLiteral("date");
    case FieldKind::DateTime:
        return QStringLiteral("date-time");
    }
    return {};
}

QString bandName(BandKind k) {
    switch (k) {
    case BandKind::Title:
        return QStringLiteral("title");
    case BandKind::Header:
        return QStringLiteral("header");
    case BandKind::Detail:
        return QStringLiteral("detail");
    case BandKind::Summary:
        return QStringLiteral("summary");
    }
    return {};
}

QString alignName(Align a) {
    switch (a) {
    case Align::Left:
        return QStringLiteral("left");
    case Align::Centre:
        return QStringLiteral("centre");
    case Align::Right:
        return QStringLiteral("right");
    }
    return {};
}

QString fontName(const FontStyle& f) {
    return QStringLiteral("%1 %2%3").arg(f.family, numberText(f.pointSize),
                                         f.bold ? QStringLiteral(" bold") : QString());
}

QString box(const QRectF& r) {
    return QStringLiteral("[%1,%2 %3x%4]").arg(mm1(r.x()), mm1(r.y()), mm1(r.width()), mm1(r.height()));
}

} // namespace

// The arguments need to live only for this call, since the model takes copies of what it keeps.
PageModel layoutPages(const ReportLayout& layout, const RowSource* rows, const Labels& labels) {
    return Builder(layout, rows, labels).build();
}

// A page number outside the model gives an empty list. Empty cells are included, so positions in
// the list match the items laid out.
QStringList PageModel::texts(int page) const {
    QStringList out;
    if (page < 1 || page > pageCount()) return out;
    for (const TextItem& t : pages[static_cast<size_t>(page - 1)].texts)
        out << t.text;
    return out;
}

// A surrogate pair counts one em for its high half and none for the low one. Two ideographs and a
// letter make 2.5 em, or 30 px at 9 pt.
double estimatedWidthPx(const QString& text, const FontStyle& font) {
    double em = 0;
    for (QChar c : text)
        em += isWide(c) ? (c.isLowSurrogate() ? 0.0 : 1.0) : 0.5;
    return em * emPx(font);
}

// The families are tried in order: the asked-for name, its Latin name where there is one, then the
// Noto fonts. Estimated widths do not depend on which is found, so a substitute changes the drawn
// glyphs but not the page breaks.
QFont qfont(const FontStyle& style) {
    QFont f;
    QStringList families{style.family};
    if (style.family == QStringLiteral("华文中宋")) families << QStringLiteral("STZhongsong");
    if (style.family == QStringLiteral("宋体")) families << QStringLiteral("SimSun");
    families << QStringLiteral("Noto Serif CJK SC") << QStringLiteral("Noto Sans CJK SC");
    f.setFamilies(families);
    f.setPointSizeF(style.pointSize);
    f.setBold(style.bold);
    f.setStyleHint(QFont::Serif);
    return f;
}

QPageLayout pageLayoutOf(const Paper& paper) {
    const QMarginsF none(0, 0, 0, 0);
    const QPageLayout::Orientation o =
        paper.orientation() == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (paper.a4) return QPageLayout(QPageSize(QPageSize::A4), o, none, QPageLayout::Millimeter);
    // A custom sheet is defined upright and turned by the orientation.
    const QSizeF upright(std::min(paper.widthMm, paper.heightMm), std::max(paper.widthMm, paper.heightMm));
    // A custom sheet of 80 x 58 mm is defined as 58 x 80 and turned to landscape, which makes it
    // 80 wide again. ExactMatch keeps Qt from replacing the size with a standard one close to it.
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch), o, none,
                       QPageLayout::Millimeter);
}

// Millimetres are multiplied by `s` here instead of scaling the painter, because fonts are set in
// points and take their size from the device. The painter's state is saved and restored, so pages
// can share one painter.
void paintPage(const PageModel& model, int page, QPainter& p, double s) {
    if (page < 1 || page > model.pageCount()) return;
    const PageItems& items = model.pages[static_cast<size_t>(page - 1)];
    auto r = [s](const QRectF& mm) {
        return QRectF(mm.x() * s, mm.y() * s, mm.width() * s, mm.height() * s);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QPen pen(Qt::black);
    // Lines are 0.15 mm wide but at least one device unit: about 3.5 units at 600 dpi, and 1 at 96
    // dpi, where 0.57 would come out too thin.
    pen.setWidthF(std::max(1.0, 0.15 * s));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (const QRectF& f : items.frames)
        p.drawRect(r(f));
    for (const LineItem& l : items.lines) {
        QPen lp = pen;
        lp.setStyle(l.dashed ? Qt::DashLine : Qt::SolidLine);
        p.setPen(lp);
        p.drawLine(QLineF(l.mm.p1() * s, l.mm.p2() * s));
    }
    // The last rule may have left a dashed pen behind.
    p.setPen(Qt::black);
    for (const TextItem& t : items.texts) {
        if (t.text.isEmpty()) continue;
        QFont font = qfont(t.font);
        const QRectF box = r(t.boxMm);
        // The em box sits inside a taller line: leave room for ascent and descent so
        // that no glyph is cut; only the sides of the box clip.
        const QRectF line = box.adjusted(0, -box.height() * 0.5, 0, box.height() * 0.5);
        // Measured for the device being painted on, so that text widths are in the same units as
        // the box; metrics for the screen would not match a 600 dpi page.
        QFontMetricsF fm(font, p.device());
        // A 9 pt text 40 units wide in a box of 30 starts at 9 * 30 / 40 = 6.75 pt. In a box of 20
        // it would need 4.5 pt, so it stops at 5 pt and ends in an ellipsis below.
        if (t.shrinkToFit && fm.horizontalAdvance(t.text) > line.width()) {
            // Widths scale with the size: one step to the size that fits, then down
            // a little at a time for what hinting rounds up.
            double size = std::max(kSmallestPt,
                                   t.font.pointSize * line.width() / fm.horizontalAdvance(t.text));
            // The metrics are rebuilt for each size, and the loop ends at the latest when the
            // smallest size is reached.
            for (;;) {
                font.setPointSizeF(size);
                fm = QFontMetricsF(font, p.device());
                if (fm.horizontalAdvance(t.text) <= line.width() || size <= kSmallestPt) break;
                size = std::max(kSmallestPt, size - 0.25);
            }
        }
        p.setFont(font);
        // This inner save keeps the clip to one text; without the restore after it, the clip would
        // stay on for the texts that follow.
        p.save();
        p.setClipRect(line);
        // A text still wider than its box ends in an ellipsis rather than a cut glyph.
        const QString shown = fm.horizontalAdvance(t.text) > line.width()
                                  ? fm.elidedText(t.text, Qt::ElideRight, line.width())
                                  : t.text;
        const QStringList runs = textRuns(shown);
        if (runs.size() == 1) {
            int flags = Qt::AlignVCenter | Qt::TextSingleLine;
            flags |= t.align == Align::Left    ? Qt::AlignLeft
                     : t.align == Align::Right ? Qt::AlignRight
                                               : Qt::AlignHCenter;
            p.drawText(line, flags, shown);
        } else {
            // Separate runs cannot be aligned by drawText(), so the start is worked out from their
            // summed widths and each run begins where the one before it ended.
            double width = 0;
            for (const QString& run : runs)
                width += fm.horizontalAdvance(run);
            double x = t.align == Align::Left    ? line.left()
                       : t.align == Align::Right ? line.right() - width
                                                 : line.center().x() - width / 2;
            const double baseline =
                line.top() + (line.height() - fm.ascent() - fm.descent()) / 2 + fm.ascent();
            for (const QString& run : runs) {
                p.drawText(QPointF(x, baseline), run);
                x += fm.horizontalAdvance(run);
            }
        }
        p.restore();
    }
    p.restore();
}

bool paintPages(const PageModel& model, QPagedPaintDevice& device, int fromPage, int toPage) {
    const int first = std::max(1, fromPage);
    const int last = toPage <= 0 ? model.pageCount() : std::min(toPage, model.pageCount());
    // Set before the painter begins, because the first page takes its size from the layout in
    // force at that moment.
    device.setPageLayout(pageLayoutOf(model.paper));
    QPainter p;
    if (!p.begin(&device)) return false;
    // The horizontal resolution serves both directions: 600 dpi gives about 23.6 units per
    // millimetre.
    const double s = device.logicalDpiX() / kMmPerInch;
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first page, so a new one is asked for only between pages;
        // otherwise the document would start with a blank sheet.
        if (page > first) device.newPage();
        paintPage(model, page, p, s);
    }
    return p.end();
}

QByteArray pdfDocument(const PageModel& model, int fromPage, int toPage) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block so that it is gone, and its output complete, before
        // the buffer is read.
        QPdfWriter w(&pdf);
        // Has to come before painting, since paintPages() derives its scale from the device's
        // resolution.
        w.setResolution(600);
        w.setCreator(QStringLiteral("tolva"));
        w.setTitle(model.title);
        if (!paintPages(model, w, fromPage, toPage)) return {};
    }
    // The readings are gathered from the whole model, even when only some of its pages were
    // painted.
    return withIdeographsInTextLayer(pdf.data(), radicalReadings(model));
}

void writePdf(const PageModel& model, const QString& path, int fromPage, int toPage) {
    const QString cannotWrite = QStringLiteral("无法写入文件：") + path;
    // The document is built before the file is opened, so a failure to paint leaves an existing
    // file at the path as it was.
    const QByteArray pdf = pdfDocument(model, fromPage, toPage);
    if (pdf.isEmpty()) throw core::Error(cannotWrite);
    // Written whole or not at all: a failed save leaves no half file behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw core::Error(cannotWrite + QLatin1Char('\n') + file.errorString());
    // The result of the write is not looked at here: QSaveFile remembers a write error, and
    // commit() then returns false and leaves the target alone.
    file.write(pdf);
    if (!file.commit()) throw core::Error(cannotWrite + QLatin1Char('\n') + file.errorString());
}

QString describe(const ReportLayout& l) {
    QStringList out;
    out << QStringLiteral("report %1 \"%2\" dataset %3")
               .arg(l.name, l.title, l.dataset.isEmpty() ? QStringLiteral("(labels)") : l.dataset);
    out << QStringLiteral("paper %1x%2 %3 %4; margins top %5 bottom %6 left %7 right %8")
               .arg(numberText(l.paper.widthMm), numberText(l.paper.heightMm),
                    l.paper.a4 ? QStringLiteral("A4") : QStringLiteral("custom"),
                    l.paper.orientation() == Orientation::Landscape ? QStringLiteral("landscape")
                                                                    : QStringLiteral("portrait"),
                    numberText(l.margins.top), numberText(l.margins.bottom), numberText(l.margins.left),
                    numberText(l.margins.right));
    out << QStringLiteral("font %1; title band %2; header %3px; detail %4px; offset %5px; %6")
               .arg(fontName(l.font),
                    l.standardTitle ? (l.criteriaLine ? QStringLiteral("with criteria line")
                                                      : QStringLiteral("title only"))
                                    : numberText(l.titleBand.heightPx) + QStringLiteral("px"),
                    numberText(l.headerHeightPx), numberText(l.detailHeightPx), numberText(l.tableOffsetPx),
                    l.ruled ? QStringLiteral("ruled") : QStringLiteral("no frames"));
    // arg() with several strings fills the places in one pass, so a caption that itself contains
    // "%2" is printed as it stands.
    for (const Column& c : l.columns)
        out << QStringLiteral("column \"%1\" field %2 %3px %4")
                   .arg(c.caption, c.field, numberText(c.widthPx), kindName(c.kind));
    for (const SummaryItem& s : l.summary)
        out << QStringLiteral("sum \"%1\" sum([%2])%3")
                   .arg(s.label, s.field,
                        s.labelColumn >= 0 ? QStringLiteral(" caption in column %1").arg(s.labelColumn)
                                           : QString());
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString describe(const PageModel& m) {
    QStringList out;
    for (int i = 0; i < m.pageCount(); ++i) {
        const PageItems& p = m.pages[static_cast<size_t>(i)];
        // Rows count from 0 and the second number is one past the last: a first page of 39 rows
        // reads "rows 0..39" and the next starts at 39.
        out << QStringLiteral("page %1/%2 %3x%4 mm, rows %5..%6")
                   .arg(i + 1)
                   .arg(m.pageCount())
                   .arg(mm1(m.paper.widthMm), mm1(m.paper.heightMm))
                   .arg(p.firstRow)
                   .arg(p.firstRow + p.rowCount);
        for (const TextItem& t : p.texts)
            out << QStringLiteral("  text %1 %2 %3 %4 %5 \"%6\"")
                       .arg(bandName(t.band), t.name.isEmpty() ? QStringLiteral("-") : t.name,
                            fontName(t.font), alignName(t.align), box(t.boxMm), t.text);
        for (const QRectF& f : p.frames)
            out << QStringLiteral("  frame %1").arg(box(f));
        for (const LineItem& l : p.lines)
            out << QStringLiteral("  rule %1 %2,%3 to %4,%5")
                       .arg(l.dashed ? QStringLiteral("dashed") : QStringLiteral("solid"), mm1(l.mm.x1()),
                            mm1(l.mm.y1()), mm1(l.mm.x2()), mm1(l.mm.y2()));
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace reports
