#pragma once
// The print preview every report opens in: a tool bar (fit height, fit width, 100 %, a
// zoom slider, paging, printer set-up, print, save as PDF, close) over the page view.
// A new window is made for each preview and goes when it is closed.
#include "reports/reportengine.h"

#include <QDialog>
#include <QRectF>
#include <functional>

class QPainter;

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QSlider;
class QToolBar;
class QToolButton;

namespace db {
class DataModule;
class Dataset;
} // namespace db

namespace reports {

class TVornPreview : public QDialog {
    Q_OBJECT
  public:
    // The rows must outlive the window (a print set-up that turns the paper lays the
    // report out again).
    TVornPreview(const ReportLayout& layout, const RowSource* rows, const Labels& labels,
                 QWidget* parent = nullptr);
    ~TVornPreview() override;

    QToolBar* ToolBar1;
    QToolButton* ToolButton1;  // fit height
    QToolButton* ToolButton2;  // fit width
    QToolButton* ToolButton3;  // 100 %
    QSlider* TrackBar1;        // zoom, 2 x position per cent
    QToolButton* ToolButton5;  // first page
    QToolButton* ToolButton6;  // previous page
    QToolButton* ToolButton7;  // next page
    QToolButton* ToolButton8;  // last page
    QToolButton* ToolButton10; // printer and page set-up
    QToolButton* ToolButton11; // print
    QToolButton* ToolButton12; // save as PDF
    QPushButton* BitBtn1;      // close
    QLabel* Label1;            // page n of N
    QPrintPreviewWidget* QRPreview1;

    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void TrackBar1Change();
    void ToolButton5Click();
    void ToolButton6Click();
    void ToolButton7Click();
    void ToolButton8Click();
    void ToolButton10Click();
    void ToolButton11Click();
    void ToolButton12Click();
    void BitBtn1Click();

    const PageModel& pages() const { return m_model; }
    const ReportLayout& layout() const { return m_layout; }
    int currentPage() const;
    int zoomPercent() const;

    // Prints the report on the printer with its kept settings (printer, copies, page
    // range): the document the PDF button saves goes to the printer's queue, or into the
    // printer's file when it prints to a PDF file. False when the document could not be
    // made, written or queued.
    bool printOn(QPrinter& printer) const;

    // The installed printers' names; tests replace it to play a machine with or without one.
    static std::function<QStringList()> installedPrinters;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void scrollToTopLeft();
    void relayout();
    void showPage(int page);
    void updatePageLabel();
    bool havePrinter();

    ReportLayout m_layout;
    const RowSource* m_rows;
    Labels m_labels;
    PageModel m_model;
    QPrinter* m_printer;
    mutable QString m_queueError; // the queue's refusal of the last print
};

// Lays the report out over the rows (or its labels alone) and shows it in a new preview
// window; returns when the window is closed. The layout's kept printer settings apply.
void preview(const ReportLayout& layout, const RowSource* rows, const Labels& labels = {});

// A painted page (a chart) printed as the reports print: the document made by printPainted,
// into the printer's file or to its queue under the job's name. A refusal is shown.
bool printPaintedPage(QPrinter& printer, const QString& title,
                      const std::function<void(QPainter&, const QRectF&)>& paint);
// The same over a dataset, walked in the state it stands: its visible rows in order.
void preview(const ReportLayout& layout, const db::Dataset& rows, const Labels& labels = {});
// The same over the data module's dataset that the layout names (none for a layout of
// labels alone); throws core::Error when the data module has no such dataset.
void preview(const ReportLayout& layout, db::DataModule& dm, const Labels& labels = {});

} // namespace reports
