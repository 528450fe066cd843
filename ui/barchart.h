#pragma once
// The statistics windows' bar chart: one bar series, one bar per row (label and height),
// each bar in its own colour, in the order given; and its print preview, a modal dialog
// that prints the chart as vectors on a landscape A4 page under its period and print time.
#include <QColor>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QChart;
class QDateTime;
class QPainter;
class QPrinter;
class QChartView;

namespace ui {

class BarChart : public QWidget {
public:
    explicit BarChart(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // Replaces the series by one new series with these bars.
    void setBars(const QStringList& labels, const std::vector<double>& values);
    // Discards the series (an empty chart).
    void clear();

    QStringList labels() const { return m_labels; }
    std::vector<double> values() const { return m_values; }
    std::vector<QColor> colours() const;
    int seriesCount() const;

    // The chart as it is drawn, at its current size.
    QImage image() const;
    // "打印": the chart's print preview, shown modally (objectName "ChartPreview"), the
    // job named after the chart; the chart is repainted when it closes. `criteria` is the
    // period line printed above it ("统计日期：2024-05-01至2024-05-10").
    void printPreview(const QString& criteria);
    // One printed page: the criteria line at the left and "打印时间：" with the time at the
    // right, the chart under them laid out afresh for the page and drawn as vectors, its
    // axis labels whole (turned upright when many).
    void paintPage(QPainter& painter, const QRectF& page, const QString& criteria, const QDateTime& printed);
    // Prints one page on the printer: through printDocument when the program set it (the
    // document the reports print, its text readable), else painted on the printer itself.
    bool print(QPrinter& printer, const QString& criteria, const QDateTime& printed);

    // How a painted page reaches a printer: the printer, the job's name and the painting.
    using DocumentPrinter =
        std::function<bool(QPrinter&, const QString&, const std::function<void(QPainter&, const QRectF&)>&)>;
    static DocumentPrinter printDocument;

private:
    QChart* m_chart;
    QChartView* m_view;
    QStringList m_labels;
    std::vector<double> m_values;
};

// The colour of the n-th bar: distinct neighbours, repeating after a while.
QColor barColour(int n);

} // namespace ui
