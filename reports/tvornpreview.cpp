/*
 * Shows a report laid out as pages in a modal window and prints it, saves it as PDF or changes its
 * printer settings. The preview functions build a TVornPreview, which merges the kept settings
 * into the layout, computes one page model and paints the view from it. Paging, printing and
 * saving read that same model, so what is seen and what is printed share one layout. The settings
 * kept under the layout's name link the set-up dialog to later prints; a changed orientation there
 * rebuilds the model. printPaintedPage stands apart and prints a single page drawn by a callback.
 */
#include "reports/tvornpreview.h"

#include "core/errors.h"
#include "db/datamodule.h"
#include "reports/previewrules.h"
#include "reports/printjob.h"
#include "ui/choosers.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace reports {
namespace {

const QColor kPageViewGreen(0, 128, 0);

QString noPrinterText() {
    return QStringLiteral("没有安装打印机，不能打印。请先在系统中安装打印机。");
}

QToolButton* toolButton(QToolBar* bar, const char* name, const QString& caption, const QString& hint) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

} // namespace

// havePrinter calls this at each press of the set-up or print button, so a printer installed while
// the window is open is found without reopening it.
std::function<QStringList()> TVornPreview::installedPrinters = [] {
    return QPrinterInfo::availablePrinterNames();
};

// The rows are kept as a bare pointer, while the layout and the labels are copied into members.
// The steps below depend on their order: the model gives the paper, the paper sets up the printer,
// and the view is built on that printer.
TVornPreview::TVornPreview(const ReportLayout& layout, const RowSource* rows, const Labels& labels,
                           QWidget* parent)
    : QDialog(parent), m_layout(withKeptSettings(layout)), m_rows(rows), m_labels(labels),
      m_printer(new QPrinter(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("TVornPreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(700, 500);
    setWindowState(Qt::WindowMaximized);

    m_model = layoutPages(m_layout, m_rows, m_labels);
    // In full-page mode the painter's origin is the corner of the sheet, not of the printable
    // area; the paint handler sets it again on the printer it is handed.
    m_printer->setFullPage(true);
    m_printer->setDocName(m_layout.title);
    m_printer->setPageLayout(pageLayoutOf(m_model.paper));

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton1 =
        toolButton(ToolBar1, "ToolButton1", QStringLiteral("页高"), QStringLiteral("按页面高度显示"));
    ToolButton2 =
        toolButton(ToolBar1, "ToolButton2", QStringLiteral("页宽"), QStringLiteral("按页面宽度显示"));
    ToolButton3 =
        toolButton(ToolBar1, "ToolButton3", QStringLiteral("100%"), QStringLiteral("按实际大小显示"));
    TrackBar1 = new QSlider(Qt::Horizontal, ToolBar1);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setToolTip(QStringLiteral("任意比例调节"));
    TrackBar1->setRange(0, kSliderMaximum);
    TrackBar1->setFixedWidth(100);
    ToolBar1->addWidget(TrackBar1);
    ToolBar1->addSeparator();
    ToolButton5 = toolButton(ToolBar1, "ToolButton5", QStringLiteral("首页"), QStringLiteral("第一页"));
    ToolButton6 = toolButton(ToolBar1, "ToolButton6", QStringLiteral("上页"), QStringLiteral("前一页"));
    ToolButton7 = toolButton(ToolBar1, "ToolButton7", QStringLiteral("下页"), QStringLiteral("后一页"));
    ToolButton8 = toolButton(ToolBar1, "ToolButton8", QStringLiteral("末页"), QStringLiteral("最后一页"));
    Label1 = new QLabel(ToolBar1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMinimumWidth(64);
    Label1->setAlignment(Qt::AlignCenter);
    ToolBar1->addWidget(Label1);
    ToolBar1->addSeparator();
    ToolButton10 =
        toolButton(ToolBar1, "ToolButton10", QStringLiteral("设置"), QStringLiteral("打印机和页面设置"));
    ToolButton11 = toolButton(ToolBar1, "ToolButton11", QStringLiteral("打印"), QStringLiteral("打印"));
    ToolButton12 =
        toolButton(ToolBar1, "ToolButton12", QStringLiteral("PDF"), QStringLiteral("保存为PDF文件"));
    BitBtn1 = ui::button(ToolBar1, "BitBtn1", QStringLiteral("关闭"));
    BitBtn1->setFixedWidth(60);
    ToolBar1->addWidget(BitBtn1);

    QRPreview1 = new QPrintPreviewWidget(m_printer, this);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    // The graphics view is an inner child of Qt's preview widget with no accessor of its own, so
    // it is looked up by type. When none is found the colour is simply left out.
    if (auto* view = QRPreview1->findChild<QGraphicsView*>()) {
        view->setBackgroundBrush(kPageViewGreen);
        if (view->scene()) view->scene()->setBackgroundBrush(kPageViewGreen);
    }

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(ToolBar1);
    box->addWidget(QRPreview1, 1);

    // The handler paints whatever m_model holds at that moment. A new layout therefore needs only
    // a new model and a call to updatePreview, as relayout does.
    connect(QRPreview1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        p->setFullPage(true);
        paintPages(m_model, *p);
    });
    // The view can change its current page without the paging buttons, for instance by scrolling,
    // and the label has to follow.
    connect(QRPreview1, &QPrintPreviewWidget::previewChanged, this, [this] { updatePageLabel(); });
    connect(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    connect(ToolButton3, &QToolButton::clicked, this, [this] { ToolButton3Click(); });
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
    connect(ToolButton5, &QToolButton::clicked, this, [this] { ToolButton5Click(); });
    connect(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
    connect(ToolButton7, &QToolButton::clicked, this, [this] { ToolButton7Click(); });
    connect(ToolButton8, &QToolButton::clicked, this, [this] { ToolButton8Click(); });
    connect(ToolButton10, &QToolButton::clicked, this, [this] { ToolButton10Click(); });
    connect(ToolButton11, &QToolButton::clicked, this, [this] { ToolButton11Click(); });
    connect(ToolButton12, &QToolButton::clicked, this, [this] { ToolButton12Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    // The pages are rendered once, now; the view then opens at a third of the slider.
    QRPreview1->updatePreview();
    TrackBar1->setValue(kSliderOpening);
    // setValue signals only when the position really changes, so the direct call makes sure the
    // opening zoom is applied in either case.
    TrackBar1Change();
    updatePageLabel();
}

TVornPreview::~TVornPreview() {
    delete QRPreview1; // it paints through the printer: let it go first
    QRPreview1 = nullptr;
    // QPrinter is not a QObject and has no parent to delete it, so the window owns it and frees it
    // by hand.
    delete m_printer;
}

// The timer of zero length runs after the pending show and resize events, when the scroll bars
// have their ranges. Passing this as its context drops the call if the window is destroyed first.
void TVornPreview::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Open on the top left of the first page once the window has its size.
    QTimer::singleShot(0, this, [this] { scrollToTopLeft(); });
}

void TVornPreview::scrollToTopLeft() {
    if (auto* view = QRPreview1->findChild<QGraphicsView*>()) {
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    }
}

int TVornPreview::currentPage() const {
    return QRPreview1->currentPage();
}

int TVornPreview::zoomPercent() const {
    // Rounding instead of cutting keeps float error out of the figure: a factor of 0.29 times 100
    // is 28.999999999999996 and must read 29.
    return static_cast<int>(std::lround(QRPreview1->zoomFactor() * 100));
}

void TVornPreview::ToolButton1Click() {
    QRPreview1->setZoomMode(QPrintPreviewWidget::FitInView);
}

void TVornPreview::ToolButton2Click() {
    QRPreview1->setZoomMode(QPrintPreviewWidget::FitToWidth);
}

void TVornPreview::ToolButton3Click() {
    QRPreview1->setZoomFactor(1.0);
}

// The slider position becomes a percentage, then a factor: 150 per cent gives 1.5. When
// sliderZoomPercent returns no value, the zoom stays as it was.
void TVornPreview::TrackBar1Change() {
    if (const std::optional<int> z = sliderZoomPercent(TrackBar1->value()))
        QRPreview1->setZoomFactor(*z / 100.0);
}

// The paging buttons work out their target from the current page and the page count, then come
// through here, so the label is refreshed along with the view.
void TVornPreview::showPage(int page) {
    QRPreview1->setCurrentPage(page);
    updatePageLabel();
}

void TVornPreview::ToolButton5Click() {
    showPage(firstPage(currentPage(), m_model.pageCount()));
}

void TVornPreview::ToolButton6Click() {
    showPage(previousPage(currentPage(), m_model.pageCount()));
}

void TVornPreview::ToolButton7Click() {
    showPage(nextPage(currentPage(), m_model.pageCount()));
}

void TVornPreview::ToolButton8Click() {
    showPage(lastPage(currentPage(), m_model.pageCount()));
}

void TVornPreview::updatePageLabel() {
    Label1->setText(QStringLiteral("%1 / %2").arg(currentPage()).arg(m_model.pageCount()));
}

bool TVornPreview::havePrinter() {
    if (!installedPrinters().isEmpty()) return true;
    ui::warning(noPrinterText());
    return false;
}

// Works on a printer of its own, filled from the kept settings, so the one behind the preview is
// untouched while the dialog is open. The reference kept points at the stored settings: assigning
// to it below is what saves the choices, and leaving before that point changes nothing.
void TVornPreview::ToolButton10Click() {
    if (!havePrinter()) return;
    PrinterSettings& kept = printerSettings(m_layout.name);
    QPrinter printer(QPrinter::HighResolution);
    if (!kept.printerName.isEmpty()) printer.setPrinterName(kept.printerName);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(m_model.paper));
    printer.setCopyCount(kept.copies);
    // A first page of 0 means that no range is kept and the whole report is printed.
    if (kept.fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(kept.fromPage, kept.toPage);
    }
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("QPrintDialog"));
    dialog.setWindowTitle(QStringLiteral("打印机和页面设置"));
    dialog.setMinMax(1, m_model.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    // A set-up: its button stores the choices for the next print and prints nothing.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("确定"));
    if (ui::showModal(dialog) != QDialog::Accepted) return;

    kept.printerName = printer.printerName();
    kept.copies = std::max(1, printer.copyCount());
    // The range is fitted to the report, and its end cannot fall before its start: with three
    // pages, a choice of 2 to 9 is kept as 2 to 3. Any other choice resets both ends to 0.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        kept.fromPage = std::clamp(printer.fromPage(), 1, m_model.pageCount());
        kept.toPage = std::clamp(printer.toPage(), kept.fromPage, m_model.pageCount());
    } else {
        kept.fromPage = kept.toPage = 0;
    }
    const Orientation chosen = printer.pageLayout().orientation() == QPageLayout::Landscape
                                   ? Orientation::Landscape
                                   : Orientation::Portrait;
    kept.orientation = chosen;
    // The pages are laid out again only when the sheet turns. The orientation is stored first
    // because relayout builds its layout from the kept settings.
    if (chosen != m_model.paper.orientation()) relayout();
}

// Follows the constructor's order: settings, model, printer paper, then the repaint. The page
// count may differ afterwards, so the label is written anew. The rows are read again here, which
// is why they must still exist.
void TVornPreview::relayout() {
    m_layout = withKeptSettings(m_layout);
    m_model = layoutPages(m_layout, m_rows, m_labels);
    m_printer->setPageLayout(pageLayoutOf(m_model.paper));
    QRPreview1->updatePreview();
    updatePageLabel();
}

// The caller chooses the printer beforehand; copies and page range come from the kept settings. An
// empty document counts as failure before anything is written or queued.
bool TVornPreview::printOn(QPrinter& printer) const {
    const PrinterSettings& kept = printerSettings(m_layout.name);
    printer.setFullPage(true);
    printer.setCopyCount(kept.copies);
    printer.setDocName(m_layout.title);
    // The printer gets the document the PDF button saves, its text mapped the same way,
    // rather than Qt's own rendering of the pages, whose text layer names radicals.
    const QByteArray pdf = pdfDocument(m_model, kept.fromPage, kept.toPage);
    if (pdf.isEmpty()) return false;
    // A printer set to PDF output gets the bytes written to its file and bypasses the queue.
    if (printer.outputFormat() == QPrinter::PdfFormat) return writeDocument(pdf, printer.outputFileName());
    const QString refused =
        sendToQueue(pdf, {printer.printerName(), m_layout.title, kept.copies, m_model.paper});
    // Kept for the message in ToolButton11Click; a job the queue accepts stores an empty text
    // here.
    m_queueError = refused;
    return refused.isEmpty();
}

void TVornPreview::ToolButton11Click() {
    if (!havePrinter()) return;
    QPrinter printer(QPrinter::HighResolution);
    const QString name = printerSettings(m_layout.name).printerName;
    // printOn takes the queue from the printer it is given, so the kept name has to be set before
    // the call. With no name kept, the QPrinter stays on its default printer.
    if (!name.isEmpty()) printer.setPrinterName(name);
    if (!printOn(printer))
        ui::error(QStringLiteral("打印失败，请检查打印机。") +
                  (m_queueError.isEmpty() ? QString() : QLatin1Char('\n') + m_queueError));
}

void TVornPreview::ToolButton12Click() {
    QString path = ui::chooseSaveFile(QStringLiteral("保存为PDF文件"), QStringLiteral("PDF 文件 (*.pdf)"),
                                      pdfFileName(m_layout));
    if (path.isEmpty()) return;
    // The suffix is compared without regard to case: "a.PDF" stays as it is, while "report.v2" has
    // the suffix "v2" and becomes "report.v2.pdf".
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    // The whole model is written: the kept page range applies to printOn, not to this button.
    ui::runHandler([&] { writePdf(m_model, path); });
}

void TVornPreview::BitBtn1Click() {
    reject();
}

bool printPaintedPage(QPrinter& printer, const QString& title,
                      const std::function<void(QPainter&, const QRectF&)>& paint) {
    const QPageLayout page = printer.pageLayout();
    const QRectF sheet = page.fullRect(QPageLayout::Millimeter);
    // The sheet is described by its size in millimetres, taken from the printer's page layout with
    // its orientation applied. The A4 mark is set separately from the page size's id.
    Paper paper = Paper::custom(sheet.width(), sheet.height());
    paper.a4 = page.pageSize().id() == QPageSize::A4;
    // An output file name is passed only for a printer set to PDF; otherwise it stays empty and
    // the printer's name and copies describe the job.
    const PaintedJob job{printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString(),
                         {printer.printerName(), title, printer.copyCount(), paper},
                         page};
    const QString refused = printPainted(job, paint);
    if (!refused.isEmpty()) ui::error(QStringLiteral("打印失败，请检查打印机。\n") + refused);
    return refused.isEmpty();
}

// The window is a local that lives until the modal call returns, so the rows have to last only for
// the length of this call.
void preview(const ReportLayout& layout, const RowSource* rows, const Labels& labels) {
    TVornPreview window(layout, rows, labels);
    ui::showModal(window);
}

void preview(const ReportLayout& layout, const db::Dataset& rows, const Labels& labels) {
    // The adapter sits on the stack and outlives the window, because the inner call returns only
    // after the preview is closed.
    const DatasetRows source(rows);
    preview(layout, &source, labels);
}

void preview(const ReportLayout& layout, db::DataModule& dm, const Labels& labels) {
    // A layout without a dataset name is shown from its labels alone, with a null row source; the
    // cast selects the RowSource overload.
    if (layout.dataset.isEmpty()) return preview(layout, static_cast<const RowSource*>(nullptr), labels);
    db::Dataset* ds = dm.dataset(layout.dataset);
    if (!ds) throw core::Error(QStringLiteral("没有这个数据集：") + layout.dataset);
    preview(layout, *ds, labels);
}

} // namespace reports
