#include "ui/barchart.h"

#include "ui/modal.h"

#include "core/clock.h"
#include "core/datetext.h"

#include <QAction>
#include <QActionGroup>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

namespace ui {

QColor barColour(int n) {
    // Hues a golden angle apart: any two neighbouring bars differ clearly.
    const int hue = (n * 137) % 360;
    return QColor::fromHsv(hue, 170, 220);
}

BarChart::BarChart(QWidget* parent) : QWidget(parent), m_chart(new QChart), m_view(nullptr) {
    m_chart->legend()->hide();
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_view);
}

void BarChart::setTitle(const QString& title) {
    QFont f = m_chart->titleFont();
    f.setPointSize(12);
    f.setBold(true);
    m_chart->setTitleFont(f);
    m_chart->setTitle(title);
}

QString BarChart::title() const { return m_chart->title(); }

void BarChart::clear() {
    m_chart->removeAllSeries();
    for (QAbstractAxis* a : m_chart->axes()) {
        m_chart->removeAxis(a);
        delete a;
    }
    m_labels.clear();
    m_values.clear();
}

void BarChart::setBars(const QStringList& labels, const std::vector<double>& values) {
    clear();
    m_labels = labels;
    m_values = values;
    // One stacked series with a set per bar, each set high only at its own bar: so every
    // bar gets a colour of its own and stands at full width at its place.
    auto* series = new QStackedBarSeries;
    const int n = static_cast<int>(std::min<size_t>(labels.size(), values.size()));
    double top = 0;
    for (int i = 0; i < n; ++i) {
        auto* set = new QBarSet(labels[i]);
        QList<qreal> row(n, 0.0);
        row[i] = values[static_cast<size_t>(i)];
        set->append(row);
        set->setColor(barColour(i));
        set->setBorderColor(barColour(i).darker(130));
        // The value inside the bar in black on a light bar (yellow, light green), else white.
        set->setLabelColor(qGray(barColour(i).rgb()) > 150 ? Qt::black : Qt::white);
        series->append(set);
        top = std::max(top, values[static_cast<size_t>(i)]);
    }
    series->setBarWidth(0.7);
    series->setLabelsVisible(n <= 40);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    m_chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels.mid(0, n));
    if (n > 12) x->setLabelsAngle(-60);
    m_chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setRange(0, top > 0 ? top * 1.1 : 1);
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->applyNiceNumbers();
    m_chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

std::vector<QColor> BarChart::colours() const {
    std::vector<QColor> c;
    for (QAbstractSeries* s : m_chart->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(s))
            for (QBarSet* set : bars->barSets()) c.push_back(set->color());
    return c;
}

int BarChart::seriesCount() const { return static_cast<int>(m_chart->series().size()); }

QImage BarChart::image() const { return m_view->grab().toImage(); }

void BarChart::paintPage(QPainter& painter, const QRectF& page, const QString& criteria, const QDateTime& printed) {
    // The page is laid out in a space of kPageWidth units across, so that fonts of the
    // chart's point sizes come out at about that size on an A4 sheet.
    constexpr double kPageWidth = 1100;
    const double unit = page.width() / kPageWidth;
    const QSizeF space(kPageWidth, page.height() / unit);
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(unit, unit);

    // Sizes in the page's units: 12 units are about 9 pt on the sheet, as on the reports.
    QFont small = font();
    small.setPixelSize(12);
    painter.setFont(small);
    const double line = QFontMetricsF(small).height();
    const QRectF header(0, 0, space.width(), line * 1.5);
    painter.setPen(Qt::black);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, criteria);
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("打印时间：") + core::dateTimeText(printed));

    // The chart is laid out at the paper's proportions for the print, then given back its
    // place on screen.
    const QRectF target(0, header.bottom() + line, space.width(), space.height() - header.bottom() - line);
    const QSizeF onScreen = m_chart->size();
    auto* x = m_chart->axes(Qt::Horizontal).isEmpty()
                  ? nullptr
                  : qobject_cast<QBarCategoryAxis*>(m_chart->axes(Qt::Horizontal).first());
    const int angle = x ? x->labelsAngle() : 0;
    if (x && m_labels.size() > 12) x->setLabelsAngle(-90);
    m_chart->resize(target.size());
    m_chart->scene()->render(&painter, target, m_chart->sceneBoundingRect());
    if (x) x->setLabelsAngle(angle);
    m_chart->resize(onScreen);
    painter.restore();
}

BarChart::DocumentPrinter BarChart::printDocument;

bool BarChart::print(QPrinter& printer, const QString& criteria, const QDateTime& printed) {
    const auto paint = [&](QPainter& painter, const QRectF& page) { paintPage(painter, page, criteria, printed); };
    if (printDocument) return printDocument(printer, title(), paint);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    paint(painter, QRectF(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size()));
    return painter.end();
}

void BarChart::printPreview(const QString& criteria) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(title());
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("ChartPreview"));
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    // As the report previews open: maximised (700 x 500 when restored), the page at 66 %.
    // Left to its own size hint the dialog comes up a strip with the page too small to see.
    dialog.resize(700, 500);
    dialog.setWindowState(Qt::WindowMaximized);
    if (auto* page = dialog.findChild<QPrintPreviewWidget*>()) page->setZoomFactor(0.66);
    // A zoom of its own: neither fitting button of the tool bar stays pressed.
    for (const char* name : {"fitWidthAction", "fitPageAction"})
        if (auto* fit = dialog.findChild<QAction*>(QString::fromLatin1(name)); fit && fit->actionGroup()) {
            fit->actionGroup()->setExclusive(false);
            fit->setChecked(false);
            fit->actionGroup()->setExclusive(true);
        }
    const QDateTime printed = core::now();
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this, criteria, printed](QPrinter* p) {
        // The preview paints on its own page engine; a real print goes out as a document.
        if (p->paintEngine() && p->paintEngine()->type() != QPaintEngine::Picture) {
            print(*p, criteria, printed);
            return;
        }
        QPainter painter(p);
        paintPage(painter, QRectF(QPointF(0, 0), p->pageRect(QPrinter::DevicePixel).size()), criteria, printed);
    });
    showModal(dialog);
    m_view->update();
}

} // namespace ui
