#pragma once
// Reading rendered PDF files back with poppler's command-line tools.
#include <QProcess>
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

// The text of one page (1-based) laid out as printed. The CJK fonts share one glyph
// between an ideograph and its Kangxi radical (日 and ⽇), and the PDF names the glyph
// by the radical: read those back as the ideographs.
inline QString pdfText(const QString& file, int page) {
    QString text = run(QStringLiteral("pdftotext"),
                       {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                        QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
    for (QChar& c : text)
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF)
            c = QString(c).normalized(QString::NormalizationForm_KC).front();
    return text;
}

struct PdfInfo {
    int pages = 0;
    double widthMm = 0, heightMm = 0;
};

inline PdfInfo pdfInfo(const QString& file) {
    PdfInfo info;
    const QString out = run(QStringLiteral("pdfinfo"), {file});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    if (size.hasMatch()) {
        info.widthMm = size.captured(1).toDouble() * 25.4 / 72;
        info.heightMm = size.captured(2).toDouble() * 25.4 / 72;
    }
    return info;
}

} // namespace reportstest
