// A chart on paper: drawn as vectors with every axis label whole, under its period and the
// print time.
#include "tests/reports/pdftools.h"
#include "reports/tvornpreview.h"
#include "ui/barchart.h"

#include <QDateTime>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(BarChartPrint, APageIsVectorsWithWholeLabelsThePeriodAndThePrintTime) {
    ui::BarChart chart;
    chart.setTitle(QStringLiteral("客户流量分析"));
    chart.resize(400, 250); // a small window: on screen the dates do not fit under their bars
    QStringList days;
    std::vector<double> visits;
    for (int d = 1; d <= 31; ++d) {
        days << QStringLiteral("2024-05-%1").arg(d, 2, 10, QLatin1Char('0'));
        visits.push_back(10 + d % 7);
    }
    chart.setBars(days, visits);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        QPainter painter(&writer);
        chart.paintPage(painter, QRectF(QPointF(0, 0), writer.pageLayout().paintRectPixels(600).size()),
                        QStringLiteral("统计日期：2024-05-01至2024-05-31"), QDateTime(QDate(2024, 6, 1), QTime(9, 30)));
    }
    // Read as a reader's search would match it (the text layer of Qt's own PDF names some
    // ideographs by their radicals; NFKC reads those as the ideographs).
    const QString text = reportstest::pdfText(pdf, 1).normalized(QString::NormalizationForm_KC);
    const auto has = [&](const QString& s) { return text.contains(s.normalized(QString::NormalizationForm_KC)); };
    EXPECT_TRUE(has(QStringLiteral("统计日期：2024-05-01至2024-05-31"))) << text.toStdString();
    EXPECT_TRUE(has(QStringLiteral("打印时间：2024-06-01 09:30:00"))) << text.toStdString();
    EXPECT_TRUE(has(QStringLiteral("客户流量分析")));
    // Turned upright, each date reads whole (pdftotext gives a turned word one character a
    // line, so look at the characters without the line breaks).
    const QString flat = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    for (const QString& day : {QStringLiteral("2024-05-01"), QStringLiteral("2024-05-17"), QStringLiteral("2024-05-31")})
        EXPECT_TRUE(flat.contains(day)) << day.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("…")));
    // No picture on the page: bars, axes and labels are drawn, not pasted in as an image.
    const QString images = reportstest::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    EXPECT_EQ(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2) << images.toStdString();
    // The chart still shows on screen at its own size.
    EXPECT_EQ(chart.size(), QSize(400, 250));
}

TEST(BarChartPrint, APrintedChartReadsAsWrittenLikeTheReports) {
    ui::BarChart chart;
    chart.setTitle(QStringLiteral("会籍顾问销售分析"));
    chart.resize(400, 250);
    chart.setBars({QStringLiteral("日月"), QStringLiteral("高立")}, {3, 5});
    const ui::BarChart::DocumentPrinter before = ui::BarChart::printDocument;
    ui::BarChart::printDocument = reports::printPaintedPage;

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(chart.print(printer, QStringLiteral("统计日期：2024-05-01至2024-05-31"),
                            QDateTime(QDate(2024, 6, 1), QTime(9, 30))));
    ui::BarChart::printDocument = before;

    // Word for word as written: no radical in place of 日, 至, 高 or 立.
    const QString text = reportstest::pdfText(pdf, 1);
    for (const char* s : {"统计日期：2024-05-01至2024-05-31", "打印时间：2024-06-01 09:30:00", "会籍顾问销售分析", "日月", "高立"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    const reportstest::PdfInfo info = reportstest::pdfInfo(pdf);
    EXPECT_EQ(info.title, QStringLiteral("会籍顾问销售分析"));
    EXPECT_NEAR(info.widthMm, 297, 0.5);
}
