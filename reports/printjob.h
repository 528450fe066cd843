#pragma once
// Printing a finished document: the PDF that the PDF button saves is what the print queue
// gets, so that paper, a PDF printer and a saved file carry the same pages and text.
#include "reports/reportlayout.h"

#include <QByteArray>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace reports {

struct PrintJob {
    QString printer; // the queue; empty: the system's default
    QString title;   // the job's name in the queue
    int copies = 1;
    Paper paper;
};

// The queue's name of a sheet: "A4", or "Custom.58x80mm" for a roll or a custom size.
QString mediaName(const Paper& paper);

// Hands the document to the print queue as one job. Returns the queue's refusal, empty
// when the job was accepted.
QString sendToQueue(const QByteArray& pdf, const PrintJob& job);

// Writes the document to a file whole or not at all (a printer set to print into a file).
// Returns false when the file could not be written.
bool writeDocument(const QByteArray& pdf, const QString& path);

// A page that is painted rather than laid out (a chart) printed the same way: painted onto
// a PDF document of the page layout, its text layer mapped as the reports' is, then written
// to `file` when it is set (a printer printing into a file), else handed to the queue.
// `paint` gets the painter and the page's paint rectangle in the painter's units.
struct PaintedJob {
    QString file;
    PrintJob queue;
    QPageLayout layout;
};
QString printPainted(const PaintedJob& job, const std::function<void(QPainter&, const QRectF&)>& paint);

} // namespace reports
