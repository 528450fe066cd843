#pragma once
// The statistics windows' bar chart: one bar series, one bar per row (label and height),
// each bar in its own colour, in the order given; and its print preview, a modal dialog
// that prints the chart as an image on an A4 page.
#include <QColor>
#include <QStringList>
#include <QWidget>
#include <vector>

class QChart;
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
    // "打印": the chart's print preview, shown modally (objectName "ChartPreview");
    // the chart is repainted when it closes.
    void printPreview();

private:
    QChart* m_chart;
    QChartView* m_view;
    QStringList m_labels;
    std::vector<double> m_values;
};

// The colour of the n-th bar: distinct neighbours, repeating after a while.
QColor barColour(int n);

} // namespace ui
