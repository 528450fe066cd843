/*
 * Paints a document into an in-memory PDF, corrects its text layer, then writes it to a file if
 * the job names one or else hands it to a CUPS queue. Functions that return a string report
 * success as an empty one and failure as the message to show.
 */
#include "reports/printjob.h"

#include "reports/pdftextlayer.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cups/cups.h>

namespace reports {

QString mediaName(const Paper& paper) {
    if (paper.a4) return QStringLiteral("A4");
    // The size is taken in portrait form so that the name does not depend on the job's
    // orientation; 57.6 x 80 mm rounds to "Custom.58x80mm".
    const Paper upright = paper.oriented(Orientation::Portrait);
    return QStringLiteral("Custom.%1x%2mm").arg(qRound(upright.widthMm)).arg(qRound(upright.heightMm));
}

QString sendToQueue(const QByteArray& pdf, const PrintJob& job) {
    QTemporaryFile file;
    // CUPS reads the file by its name, so bytes still in Qt's buffer would be missing from the
    // print without the flush.
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush()) return file.errorString();
    const QByteArray printer = job.printer.isEmpty() ? QByteArray(cupsGetDefault()) : job.printer.toUtf8();
    const QByteArray title = job.title.toUtf8();
    const QByteArray copies = QByteArray::number(std::max(1, job.copies));
    const QByteArray media = mediaName(job.paper).toUtf8();
    cups_option_t* options = nullptr;
    int count = 0;
    // Each call may reallocate the array and returns the new count, so both are carried into the
    // next call and finally freed together.
    count = cupsAddOption("copies", copies.constData(), count, &options);
    count = cupsAddOption("media", media.constData(), count, &options);
    count = cupsAddOption("document-format", "application/pdf", count, &options);
    const int id = cupsPrintFile(printer.constData(), file.fileName().toLocal8Bit().constData(),
                                 title.constData(), count, options);
    cupsFreeOptions(count, options);
    return id > 0 ? QString() : QString::fromUtf8(cupsLastErrorString());
}

bool writeDocument(const QByteArray& pdf, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // A failed write is remembered by QSaveFile and makes commit() return false; a file already at
    // the path is then kept.
    file.write(pdf);
    return file.commit();
}

QString printPainted(const PaintedJob& job, const std::function<void(QPainter&, const QRectF&)>& paint) {
    // The writer and the rectangle given to `paint` must share this value, or the drawing would
    // not fit the page: 25.4 mm are 600 units in both.
    constexpr int kDotsPerInch = 600;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kDotsPerInch);
        writer.setCreator(QStringLiteral("tolva"));
        writer.setTitle(job.queue.title);
        writer.setPageLayout(job.layout);
        QPainter painter;
        if (!painter.begin(&writer)) return QStringLiteral("无法生成打印文档。");
        paint(painter, QRectF(QPointF(0, 0), job.layout.paintRectPixels(kDotsPerInch).size()));
        // Ending the painter writes the PDF's closing part, including the table the text layer
        // step needs, so it must come before the buffer is read.
        painter.end();
    }
    const QByteArray pdf = withIdeographsInTextLayer(buffer.data());
    if (!job.file.isEmpty())
        return writeDocument(pdf, job.file) ? QString() : QStringLiteral("无法写入文件：") + job.file;
    return sendToQueue(pdf, job.queue);
}

} // namespace reports
