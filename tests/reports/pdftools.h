#pragma once
// Reading rendered PDF files back with poppler's command-line tools.
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace reportstest {

inline QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one page (1-based) laid out as printed, as a reader copies or searches it.
inline QString pdfText(const QString& file, int page) {
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), file, QStringLiteral("-")});
}

// The words of one page (1-based) with their boxes in millimetres from the top left of
// the sheet, where the printer puts them.
struct PdfWord {
    QString text;
    QRectF mm;
};

inline QList<PdfWord> pdfWords(const QString& file, int page) {
    const QString out = run(QStringLiteral("pdftotext"),
                            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                             QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const double mm = 25.4 / 72;
    QList<PdfWord> words;
    for (auto it = word.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        const QPointF from(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm);
        const QPointF to(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm);
        words.push_back({m.captured(5), QRectF(from, to)});
    }
    return words;
}

struct PdfInfo {
    QString title;
    int pages = 0;
    double widthMm = 0, heightMm = 0;
};

inline PdfInfo pdfInfo(const QString& file) {
    PdfInfo info;
    const QString out = run(QStringLiteral("pdfinfo"), {file});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    const auto title =
        QRegularExpression(QStringLiteral("^Title:\\s+(.*)$"), QRegularExpression::MultilineOption)
            .match(out);
    if (title.hasMatch()) info.title = title.captured(1).trimmed();
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    if (size.hasMatch()) {
        info.widthMm = size.captured(1).toDouble() * 25.4 / 72;
        info.heightMm = size.captured(2).toDouble() * 25.4 / 72;
    }
    return info;
}

} // namespace reportstest
