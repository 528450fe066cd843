/*
 * Tests the paging and zoom rules as plain functions, then drives the preview window through its
 * button handlers as a user would. Message boxes, modal dialogs and file choosers are scripted by
 * the fixture, so no test waits for input. Printing goes to PDF files, which are read back with
 * command-line tools for page count, size, title and text. The list of printers and the print
 * settings of a report outlive a window, so the fixture puts both back after each test; a test
 * that needs a printer must first replace the empty list.
 */
#include "reports/layouts.h"
#include "reports/previewrules.h"
#include "reports/tvornpreview.h"
#include "tests/reports/pdftools.h"
#include "tests/support/fixture.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace reports;

// Each paging row gives the current page and the count, then the results expected of the four
// moves. On page 3 of 3, for example, next stays at 3 and previous gives 2.
TEST(PreviewRules, PagingNeverLeavesTheRangeAndTheSliderZoomsTwicePerCent) {
    struct Paging {
        int current, count;
        int first, previous, next, last;
    } paging[] = {
        {1, 1, 1, 1, 1, 1},
        {1, 3, 1, 1, 2, 3},
        {2, 3, 1, 1, 3, 3},
        {3, 3, 1, 2, 3, 3},
    };
    for (const Paging& c : paging) {
        SCOPED_TRACE(testing::Message() << "page " << c.current << " of " << c.count);
        EXPECT_EQ(firstPage(c.current, c.count), c.first);
        EXPECT_EQ(previousPage(c.current, c.count), c.previous);
        EXPECT_EQ(nextPage(c.current, c.count), c.next);
        EXPECT_EQ(lastPage(c.current, c.count), c.last);
    }
    // A requested page outside 1 to 3 is refused and the current page 2 is kept; it is not moved
    // to the nearest valid page.
    EXPECT_EQ(acceptedPage(0, 2, 3), 2);
    EXPECT_EQ(acceptedPage(4, 2, 3), 2);

    // The percentage is twice the position, and position 0 has none, because a zoom of nothing
    // cannot be shown.
    struct Zoom {
        int position;
        std::optional<int> percent;
    } zoom[] = {{0, std::nullopt}, {1, 2}, {33, 66}, {50, 100}, {100, 200}};
    for (const Zoom& z : zoom)
        EXPECT_EQ(sliderZoomPercent(z.position), z.percent) << z.position;
    // The opening position must be 33 for this to hold, which the window test checks on the slider
    // itself.
    EXPECT_EQ(sliderZoomPercent(kSliderOpening), 66);
}

namespace {

// Fills only two fields, enough to control the page count through n: 90 rows make three pages of
// the purchase report, 5 rows make one.
TableRows manyRows(int n) {
    TableRows rows({QStringLiteral("商品编号"), QStringLiteral("数量")});
    for (int i = 0; i < n; ++i)
        rows.add({QStringLiteral("G%1").arg(i), 1});
    return rows;
}

// Starts each test with no printers installed, whatever the machine has. A test that changes the
// settings of a report other than TspcghzreportForm must reset them itself.
class Preview : public ::testing::Test {
  protected:
    // The lookup is a static member shared by all windows, so the real one is saved before it is
    // replaced.
    Preview() : m_printers(TVornPreview::installedPrinters) {
        TVornPreview::installedPrinters = [] { return QStringList(); };
    }
    ~Preview() override {
        TVornPreview::installedPrinters = m_printers;
        // printerSettings hands out a reference to the kept entry. Assigning defaults clears the
        // copies, orientation and range that one test may have stored, which would otherwise
        // change the page counts of the next.
        printerSettings(QStringLiteral("TspcghzreportForm")) = PrinterSettings();
    }

    testsupport::PromptScript prompts;
    testsupport::ModalScript modals;
    testsupport::ChooserScript choosers;
    QTemporaryDir dir;

  private:
    std::function<QStringList()> m_printers;
};

} // namespace

TEST_F(Preview, OpensAtSixtySixPercentAndPagesWithinTheReport) {
    const TableRows rows = manyRows(90); // three pages
    // The window gets the address of the rows, so they are declared before it and destroyed after
    // it.
    TVornPreview w(layouts::TspcghzreportForm(), &rows, {});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("打印预览"));
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    ASSERT_EQ(w.pages().pageCount(), 3);
    EXPECT_EQ(w.QRPreview1->pageCount(), 3);
    EXPECT_EQ(w.TrackBar1->value(), 33);
    EXPECT_EQ(w.zoomPercent(), 66);

    // The steps form one walk from page 1, so their order matters: previous stays at 1, next gives
    // 2, last gives 3, next stays at 3, previous gives 2 and first gives 1.
    const std::pair<void (TVornPreview::*)(), int> steps[] = {
        {&TVornPreview::ToolButton6Click, 1}, {&TVornPreview::ToolButton7Click, 2},
        {&TVornPreview::ToolButton8Click, 3}, {&TVornPreview::ToolButton7Click, 3},
        {&TVornPreview::ToolButton6Click, 2}, {&TVornPreview::ToolButton5Click, 1},
    };
    for (const auto& [press, page] : steps) {
        (w.*press)();
        EXPECT_EQ(w.currentPage(), page);
    }

    w.TrackBar1->setValue(100);
    EXPECT_EQ(w.zoomPercent(), 200);
    // Position 0 has no percentage, so the zoom of 200 from the step before must remain.
    w.TrackBar1->setValue(0);
    EXPECT_EQ(w.zoomPercent(), 200);
    w.ToolButton3Click();
    EXPECT_EQ(w.zoomPercent(), 100);
    w.ToolButton2Click();
    EXPECT_EQ(w.QRPreview1->zoomMode(), QPrintPreviewWidget::FitToWidth);
    w.ToolButton1Click();
    EXPECT_EQ(w.QRPreview1->zoomMode(), QPrintPreviewWidget::FitInView);

    const std::pair<QToolButton*, const char*> hints[] = {
        {w.ToolButton1, "按页面高度显示"}, {w.ToolButton2, "按页面宽度显示"},
        {w.ToolButton3, "按实际大小显示"}, {w.ToolButton5, "第一页"},
        {w.ToolButton6, "前一页"},         {w.ToolButton7, "后一页"},
        {w.ToolButton8, "最后一页"},       {w.ToolButton10, "打印机和页面设置"},
        {w.ToolButton11, "打印"},
    };
    for (const auto& [button, hint] : hints)
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint));
    EXPECT_EQ(w.TrackBar1->toolTip(), QStringLiteral("任意比例调节"));
}

TEST_F(Preview, PreviewShowsANewWindowAndReturnsWhenItCloses) {
    const TableRows rows = manyRows(5);
    int pages = 0;
    // The handler runs while the window is open inside preview(), so the page count is copied out
    // for the check that follows its return.
    modals.on(QStringLiteral("TVornPreview"), [&](QDialog& d) {
        // Casting to a reference throws if the dialog is of another class, so a wrong window
        // cannot pass unnoticed.
        auto& w = dynamic_cast<TVornPreview&>(d);
        pages = w.pages().pageCount();
        EXPECT_EQ(w.pages().texts(1).first(), QStringLiteral("商品采购汇总报表"));
        // Closes the window by its own button; the handler then returns the result this left
        // behind.
        w.BitBtn1Click();
        return w.result();
    });
    preview(layouts::TspcghzreportForm(), &rows);
    EXPECT_EQ(modals.shown(), QStringList{QStringLiteral("TVornPreview")});
    EXPECT_EQ(pages, 1);
}

TEST_F(Preview, WithoutAPrinterSetUpAndPrintSaySoPlainly) {
    const TableRows rows = manyRows(5);
    TVornPreview w(layouts::TspcghzreportForm(), &rows, {});
    w.ToolButton10Click();
    w.ToolButton11Click();
    // Each button must raise exactly one message. The size is asserted first because the entries
    // are indexed below.
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Warning);
    EXPECT_TRUE(prompts.shown()[0].text.contains(QStringLiteral("没有安装打印机")));
    // The message must come in place of the print dialog, not before it.
    EXPECT_TRUE(modals.shown().isEmpty());
}

// Follows one set-up through its life: chosen in the dialog, applied to the open window, kept
// under the report's name, and used by a second window when it prints.
TEST_F(Preview, PrintSetUpIsKeptForTheReportsNextPrint) {
    // One listed name is enough for the set-up to go on to its dialog.
    TVornPreview::installedPrinters = [] { return QStringList{QStringLiteral("前台打印机")}; };
    const TableRows rows = manyRows(90);
    const ReportLayout layout = layouts::TspcghzreportForm();
    {
        TVornPreview w(layout, &rows, {});
        // Changes the dialog's own printer, as a user's choices would, and accepts.
        modals.on(QStringLiteral("QPrintDialog"), [](QDialog& d) {
            QPrinter* p = dynamic_cast<QPrintDialog&>(d).printer();
            p->setPageOrientation(QPageLayout::Landscape);
            p->setCopyCount(2);
            p->setPrintRange(QPrinter::PageRange);
            p->setFromTo(2, 9); // beyond the last page: kept as "to the last"
            return static_cast<int>(QDialog::Accepted);
        });
        w.ToolButton10Click();
        // Turned to landscape, the report is laid out again on the wider sheet.
        EXPECT_EQ(w.pages().paper.widthMm, 297);
        EXPECT_EQ(w.QRPreview1->pageCount(), w.pages().pageCount());
    }
    // The first window has been destroyed by now, so what is read here was kept outside it.
    const PrinterSettings& kept = printerSettings(layout.name);
    EXPECT_EQ(kept.copies, 2);
    EXPECT_EQ(kept.orientation, Orientation::Landscape);

    // The next preview of the same report starts from those settings and prints its range.
    TVornPreview again(layout, &rows, {});
    EXPECT_EQ(again.pages().paper.widthMm, 297);
    const int count = again.pages().pageCount();
    // The stored range runs to page 3, so the landscape layout needs at least that many pages for
    // the count below to be right.
    ASSERT_GE(count, 3);
    EXPECT_EQ(kept.fromPage, 2);
    EXPECT_EQ(kept.toPage, 3); // clamped when set up on the portrait pages
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(again.printOn(printer));
    const reportstest::PdfInfo info = reportstest::pdfInfo(pdf);
    // Pages 2 to 3 make two printed pages, however many the report has.
    EXPECT_EQ(info.pages, 2);
    // PDF sizes are given in points of 1/72 inch, and rounding to whole points shifts the
    // millimetres slightly: 842 points are 297.04 mm.
    EXPECT_NEAR(info.widthMm, 297, 0.5);
    EXPECT_NEAR(info.heightMm, 210, 0.5);
}

TEST_F(Preview, PrintSetUpIsASetUpWhoseButtonSaysOK) {
    TVornPreview::installedPrinters = [] { return QStringList{QStringLiteral("前台打印机")}; };
    const TableRows rows = manyRows(5);
    TVornPreview w(layouts::TspcghzreportForm(), &rows, {});
    // Stays empty if the dialog has no button box or no OK button, and the comparison at the end
    // then fails.
    QString okCaption;
    modals.on(QStringLiteral("QPrintDialog"), [&](QDialog& d) {
        if (auto* box = d.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) okCaption = ok->text();
        return static_cast<int>(QDialog::Accepted);
    });
    w.ToolButton10Click();
    EXPECT_EQ(okCaption, QStringLiteral("确定"));
}

// Some CJK fonts draw an ideograph and a radical with one glyph, so a PDF can look right and yet
// copy or search as different characters. The text is therefore read back from the printed file.
TEST_F(Preview, WhatIsPrintedReadsAsTheReportWasWritten) {
    // Ideographs whose glyph the CJK fonts share with a Kangxi radical.
    const QString names = QStringLiteral("日用金入身立高");
    TableRows rows({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("数量")});
    rows.add({QStringLiteral("G1"), names, QStringLiteral("瓶"), 3});
    TVornPreview w(layouts::TspcghzreportForm(), &rows, {});
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(printed);
    ASSERT_TRUE(w.printOn(printer));
    const QString text = reportstest::pdfText(printed, 1);
    EXPECT_TRUE(text.contains(names)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("商品采购汇总报表"))) << text.toStdString();
    QString radicals;
    // The range covers the Unicode blocks CJK Radicals Supplement and Kangxi Radicals. Collecting
    // the characters lets a failure show which ones slipped through.
    for (QChar c : text)
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) radicals += c;
    // Would also hold for an empty text, so it counts only together with the two searches above.
    EXPECT_TRUE(radicals.isEmpty()) << radicals.toStdString();
}

TEST_F(Preview, SavesTheReportAsPdf) {
    const TableRows rows = manyRows(90);
    TVornPreview w(layouts::TspcghzreportForm(), &rows, {});
    // The chosen name has no extension, and the saved file must gain .pdf.
    choosers.answer(dir.filePath(QStringLiteral("采购汇总")));
    w.ToolButton12Click();
    const reportstest::PdfInfo info = reportstest::pdfInfo(dir.filePath(QStringLiteral("采购汇总.pdf")));
    EXPECT_EQ(info.pages, 3);
    EXPECT_TRUE(prompts.shown().empty());

    // A folder that cannot be written to is reported, not passed over.
    choosers.answer(QStringLiteral("/nonexistent/folder/x.pdf"));
    w.ToolButton12Click();
    // The first save raised no message, so this single one belongs to the folder that could not be
    // written.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Error);
}

// Follows a report's title to the three places it must reach: the suggested file name, the title
// of a saved PDF and the name of a print job.
TEST_F(Preview, PrintJobsAndSavedFilesCarryTheReportsTitle) {
    for (const QString& name : reportNames()) {
        const ReportLayout l = reportLayout(name);
        EXPECT_FALSE(l.title.isEmpty()) << name.toStdString();
        // A title containing Form would be the layout's internal name showing through.
        EXPECT_FALSE(l.title.contains(QStringLiteral("Form"))) << name.toStdString();
    }

    // One table serves all three layouts, since only titles are compared here.
    TableRows basket({QStringLiteral("商品名称"), QStringLiteral("数量"), QStringLiteral("总金额")});
    basket.add({QStringLiteral("矿泉水"), 2, 5.0});
    const struct {
        ReportLayout layout;
        const char* title;
    } cases[] = {
        {layouts::ThyczdjreportForm(), "会员交费单据"},
        {layouts::TjzdreportForm(1), "结帐单"},
        {layouts::ThyczreportForm(), "会员充值统计"},
    };
    for (const auto& c : cases) {
        const QString title = QString::fromUtf8(c.title);
        SCOPED_TRACE(c.title);
        TVornPreview w(c.layout, &basket, {});
        EXPECT_EQ(pdfFileName(w.layout()), title + QStringLiteral(".pdf"));

        // Saved as PDF: the document's title.
        const QString saved = dir.filePath(c.layout.name + QStringLiteral(".pdf"));
        choosers.answer(saved);
        w.ToolButton12Click();
        EXPECT_EQ(reportstest::pdfInfo(saved).title, title);

        // Printed: the job's name, which a PDF printer keeps as the title.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString printed = dir.filePath(c.layout.name + QStringLiteral("-job.pdf"));
        printer.setOutputFileName(printed);
        ASSERT_TRUE(w.printOn(printer));
        // The name is not set in this test, so it can only come from printOn.
        EXPECT_EQ(printer.docName(), title);
        EXPECT_EQ(reportstest::pdfInfo(printed).title, title);
    }
    // Covers all the saves in the loop: none of them may have raised a message.
    EXPECT_TRUE(prompts.shown().empty());
}
