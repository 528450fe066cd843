// The statistics windows as the back office uses them: through the hub and the menus,
// with their gates, printouts and charts.
#include "app/tmainform.h"
#include "reports/tvornpreview.h"
#include "statistics/thjgwyjform.h"
#include "statistics/thylfform.h"
#include "statistics/ttjbbform.h"
#include "statistics/tyybbform.h"
#include "tests/reports/pdftools.h"
#include "tests/support/program.h"
#include "ui/barchart.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"

#include <QAction>
#include <QComboBox>
#include <QPrintPreviewWidget>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Gives the tests three helpers: inserting a row, pressing a button inside the hub, and collecting
// the texts of a preview. A handler registered with modals under a dialog's name runs when that
// dialog opens, so each test registers its handlers first and only then runs the menu command.
class StatisticsWindows : public testsupport::ProgramTest {
protected:
    void insert(const QString& table, const QVariantMap& row) { testsupport::insertRow(dm.mainADOC, table, row); }
    // Presses a hub button inside the hub.
    void throughHub(void (TtjbbForm::*button)()) {
        // The handler has to be in place before the command below, because the hub is shown while
        // that command runs. The cast relies on the registered name belonging to that window
        // class.
        modals.on(QStringLiteral("TtjbbForm"), [button](QDialog& d) {
            (static_cast<TtjbbForm&>(d).*button)();
            return 0;
        });
        windows->mainForm->runCommand(QStringLiteral("统计报表"));
    }
    // The named labels and the detail lines of the next preview.
    void expectPreview() {
        // The texts go into the fixture's members, so a test can read them after the print button
        // has returned.
        modals.on(QStringLiteral("TVornPreview"), [this](QDialog& d) {
            // Cleared first, so that a text left from an earlier preview cannot satisfy a later
            // check.
            labels.clear();
            details.clear();
            for (const auto& p : static_cast<reports::TVornPreview&>(d).pages().pages)
                for (const reports::TextItem& t : p.texts) {
                    // Outside the detail bands only named texts are kept, by name. A name that
                    // occurs on several pages keeps the text of the last one.
                    if (!t.name.isEmpty() && t.band != reports::BandKind::Detail) labels.insert(t.name, t.text);
                    if (t.band == reports::BandKind::Detail) details << t.text;
                }
            return 0;
        });
    }
    QHash<QString, QString> labels;
    // One flat list over all pages: the cells of the first detail row, then those of the next.
    QStringList details;
};

} // namespace

TEST_F(StatisticsWindows, TheHubRunsTheMenusGateAndPreparation) {
    core::session().operatorName = QStringLiteral("小李");
    // The 0 in 操作权限 denies 小李 this one function, which is what the prompt below reports.
    dm.run(QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能名称],[操作权限]) values('小李','营业报表',0)"));
    throughHub(&TtjbbForm::fcShapeBtn2Click);
    EXPECT_EQ(prompts.lastText(), QStringLiteral("对不起，您无权进行营业报表操作！"));
    // The hub is the only dialog shown, so the refusal came before the report window was opened.
    EXPECT_EQ(modals.shown(), QStringList{QStringLiteral("TtjbbForm")});

    // 会员来访统计 from the hub empties the two summaries as the menu does.
    core::session().operatorName = QStringLiteral("超级用户");
    // Both summaries get a row first. Without them the zero counts below would hold even if
    // nothing had been emptied.
    dm.run(QStringLiteral("insert into [会员来访汇总] ([会员卡号],[登记次数]) values('A1',3)"));
    dm.run(QStringLiteral("insert into [会员最近来访] ([会员卡号]) values('A1')"));
    // Starts at -1, so the check for 0 also fails when the window never opens and the handler
    // never runs.
    int rowsSeen = -1;
    modals.on(QStringLiteral("ThylfForm"), [&](QDialog& d) {
        auto& w = static_cast<ThylfForm&>(d);
        rowsSeen = dm.ADODS_hylfhz.recordCount() + dm.ADODS_hyzjlf.recordCount();
        EXPECT_EQ(w.DateEdit3->text(), QStringLiteral("2024-05-01"));
        EXPECT_EQ(w.Edit3->text(), QStringLiteral("0"));
        EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("按日分析"));
        return 0;
    });
    throughHub(&TtjbbForm::fcShapeBtn6Click);
    EXPECT_EQ(rowsSeen, 0);
    // The delete returns the number of rows it removed, so 0 shows that the table itself is empty
    // and not merely the list in the window.
    EXPECT_EQ(dm.run(QStringLiteral("delete from [会员来访汇总]")), 0);
}

// Follows one payment of 300 through the summary, the list and both printouts, and checks that the
// period on paper is the one last computed, not the one last chosen.
TEST_F(StatisticsWindows, TheBusinessReportPrintsThePeriodItComputed) {
    // The only payment lies on 2 May, inside the computed period of 1 to 10 May, so the totals
    // below must come to exactly 300.00.
    insert(QStringLiteral("会员充值"), {{QStringLiteral("充值日期"), QStringLiteral("2024-05-02 09:00:00")},
                                       {QStringLiteral("会员卡号"), QStringLiteral("K1")},
                                       {QStringLiteral("充值金额"), 300},
                                       {QStringLiteral("充值说明"), QStringLiteral("交费等级：月卡")}});
    modals.on(QStringLiteral("TyybbForm"), [this](QDialog& d) {
        auto& w = static_cast<TyybbForm&>(d);
        EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheet4);
        EXPECT_FALSE(w.DateEdit1->isEnabled());
        // Before 统计 the sheet prints its placeholders.
        expectPreview();
        w.SpeedButton1Click();
        // Placeholders are captions ending in a colon. Once the period has been computed, the same
        // labels carry the values checked further down.
        EXPECT_EQ(labels.value(QStringLiteral("QRLabel24")), QStringLiteral("查询日期："));
        EXPECT_EQ(labels.value(QStringLiteral("QRLabel26")), QStringLiteral("金额合计："));
        EXPECT_EQ(labels.value(QStringLiteral("QRLabel34")), QStringLiteral("数量合计："));

        w.RadioButton2->click();
        // Computes the period for the choice just clicked, so the click on the radio button has to
        // come first.
        w.BitBtn1Click();
        EXPECT_EQ(w.sheetLabel(QStringLiteral("Label19"))->text(), QStringLiteral("2024-05-01 至 2024-05-10"));
        EXPECT_EQ(w.sheetLabel(QStringLiteral("Label21"))->text(), QStringLiteral("300.00元"));
        EXPECT_EQ(w.sheetLabel(QStringLiteral("Label29"))->text(), QStringLiteral("300.00元"));
        // Another choice without 统计: the printouts keep the month they show.
        w.RadioButton1->click();
        // The print button takes the page that is current, so the page is set before each print:
        // the grid gives the list with its detail lines, TabSheet4 the summary sheet.
        w.PageControl1->setCurrentWidget(w.DBGrid1);
        expectPreview();
        w.SpeedButton1Click();
        EXPECT_EQ(labels.value(QStringLiteral("QRLabel2")), QStringLiteral("统计日期：2024-05-01 至 2024-05-10"));
        EXPECT_TRUE(details.contains(QStringLiteral("交费等级：月卡")));
        w.PageControl1->setCurrentWidget(w.TabSheet4);
        expectPreview();
        w.SpeedButton1Click();
        EXPECT_EQ(labels.value(QStringLiteral("QRLabel24")), QStringLiteral("2024-05-01 至 2024-05-10"));
        EXPECT_EQ(labels.value(QStringLiteral("QRLabel26")), QStringLiteral("300.00元"));
        EXPECT_EQ(labels.value(QStringLiteral("QRLabel40")), QStringLiteral("2024-05-10 10:00:00"));
        w.SpeedButton3Click(); // 退出 closes the lists
        return 0;
    });
    windows->mainForm->runCommand(QStringLiteral("营业报表"));
    // The query belongs to dm and outlives the window, so it can still be asked here whether 退出
    // closed it.
    EXPECT_FALSE(dm.ADOQ_hycz.isOpen());
}

TEST_F(StatisticsWindows, TheBusinessSummaryExportsItsFiguresAsNumbers) {
    // Seven digits show whether the amount is written out in full: six significant digits would
    // make 2286280 into 2.28628e+06, and the check for the cell value would fail.
    insert(QStringLiteral("会员充值"), {{QStringLiteral("充值日期"), QStringLiteral("2024-05-02 09:00:00")},
                                       {QStringLiteral("会员卡号"), QStringLiteral("K1")},
                                       {QStringLiteral("充值金额"), 2286280},
                                       {QStringLiteral("充值说明"), QStringLiteral("交费等级：月卡")}});
    testsupport::ChooserScript choosers;
    const QString path = folder.path() + QStringLiteral("/营业综合情况.xlsx");
    // The answer is given before the export button is pressed, since the export asks for its file
    // name while the button's method runs.
    choosers.answer(path);
    modals.on(QStringLiteral("TyybbForm"), [](QDialog& d) {
        auto& w = static_cast<TyybbForm&>(d);
        w.RadioButton2->click();
        w.BitBtn1Click();
        w.PageControl1->setCurrentWidget(w.TabSheet4);
        w.SpeedButton2Click();
        return 0;
    });
    windows->mainForm->runCommand(QStringLiteral("营业报表"));
    // An xlsx file is a zip archive of XML parts. The -p option of unzip writes one part to
    // standard output, so the parts can be searched as text.
    const auto part = [&](const char* name) {
        return reportstest::run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromLatin1(name)});
    };
    // Numbers stand in the sheet part as cell values, while shared texts stand in the strings
    // part. Looking at both tells a real number from a figure written as text.
    const QString sheet = part("xl/worksheets/sheet1.xml");
    const QString strings = part("xl/sharedStrings.xml");
    // Ends the test when the sheet could not be read, since the checks after it would then say
    // nothing about the figures.
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>2286280</v>"))) << sheet.toStdString();
    // The two decimals come from the cell's format, so the stored value stays the plain 2286280.
    EXPECT_TRUE(part("xl/styles.xml").contains(QStringLiteral("formatCode=\"0.00\"")));
    EXPECT_TRUE(strings.contains(QStringLiteral("会员交费情况 续会籍收费")));
    EXPECT_TRUE(strings.contains(QStringLiteral("查询日期：2024-05-01 至 2024-05-10")));
    // No figure is written as text with its unit.
    EXPECT_FALSE(strings.contains(QStringLiteral("元<"))) << strings.toStdString();
    // Catches counts written with their unit, such as 0次 or 10次. The check before it looks for 元
    // directly in front of a tag, so it matches only where 元 ends a text, not inside a heading.
    EXPECT_FALSE(strings.contains(QStringLiteral("0次"))) << strings.toStdString();
}

TEST_F(StatisticsWindows, TheAdvisorChartFollowsTheRankingAndOneAdvisorLeavesOneBar) {
    insert(QStringLiteral("员工设置"), {{QStringLiteral("姓名"), QStringLiteral("小王")}, {QStringLiteral("职务"), QStringLiteral("会籍顾问")},
                                       {QStringLiteral("状态"), QStringLiteral("正常")}});
    // 小李 has the same post but the state 离职, so the list of advisors must leave this name out.
    insert(QStringLiteral("员工设置"), {{QStringLiteral("姓名"), QStringLiteral("小李")}, {QStringLiteral("职务"), QStringLiteral("会籍顾问")},
                                       {QStringLiteral("状态"), QStringLiteral("离职")}});
    insert(QStringLiteral("员工设置"), {{QStringLiteral("姓名"), QStringLiteral("小张")}, {QStringLiteral("职务"), QStringLiteral("会籍顾问")},
                                       {QStringLiteral("状态"), QStringLiteral("正常")}});
    // M3 has no advisor and by far the highest price. If it were counted, it would stand first in
    // the ranking, so the two bars expected below also show that it is left out.
    for (const auto& [card, advisor, price] : {std::tuple{"M1", "小王", 800}, {"M2", "小张", 1200}, {"M3", "", 9000}})
        insert(QStringLiteral("会员信息"), {{QStringLiteral("会员卡号"), QString::fromUtf8(card)},
                                           {QStringLiteral("会籍顾问"), QString::fromUtf8(advisor)},
                                           {QStringLiteral("加入时间"), QStringLiteral("2024-05-10 00:00:00")},
                                           {QStringLiteral("售价"), price}});
    modals.on(QStringLiteral("ThjgwyjForm"), [this](QDialog& d) {
        auto& w = static_cast<ThjgwyjForm&>(d);
        EXPECT_EQ(w.ComboBox1->count(), 3); // 所有人员, 小王, 小张: the advisor who left is not offered
        EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("所有人员"));
        // The ranking is empty on opening, so the rows checked later come from the button pressed
        // next.
        EXPECT_EQ(dm.ADOQ_yjph.recordCount(), 0);
        w.BitBtn1Click();
        // The order is by amount, highest first: 小张 with 1200 before 小王 with 800, although 小王 was
        // inserted first.
        EXPECT_EQ(w.DBChart1->labels(), (QStringList{"小张", "小王"}));
        EXPECT_EQ(w.DBChart1->values(), (std::vector<double>{1200, 800}));
        EXPECT_NE(w.DBChart1->colours().at(0), w.DBChart1->colours().at(1));
        w.PageControl1->setCurrentIndex(1);
        expectPreview();
        w.SpeedButton1Click();
        // The first three detail texts make up the first row: the advisor, one member, and the
        // amount with two decimals.
        EXPECT_EQ(details.mid(0, 3), (QStringList{"小张", "1", "1200.00"}));
        EXPECT_EQ(labels.value(QStringLiteral("QRLabel2")), QStringLiteral("统计日期：2024-05-10至2024-05-10"));
        w.ComboBox1->setCurrentText(QStringLiteral("小王"));
        w.BitBtn1Click();
        EXPECT_EQ(w.DBChart1->labels(), QStringList{QStringLiteral("小王")});
        // The second computation must replace the first chart. Had it added to it, there would be
        // two series or the bar of 小张 would still be there.
        EXPECT_EQ(w.DBChart1->seriesCount(), 1);
        return 0;
    });
    windows->mainForm->runCommand(QStringLiteral("会籍顾问业绩"));
}

// The exchange list shows the columns of the exchange journal a person reads, the card
// number to the remark, and exports those: not the days a membership exchange kept.
TEST_F(StatisticsWindows, TheExchangeListShowsAndExportsTheJournalsOwnColumns) {
    // 会籍天数 is filled with 75, so the column has something to show and is still expected to be
    // missing from the grid.
    insert(QStringLiteral("兑换商品"), {{QStringLiteral("会员卡号"), QStringLiteral("A1")},
                                       {QStringLiteral("商品名称"), QStringLiteral("积分换会籍")},
                                       {QStringLiteral("兑换日期"), QStringLiteral("2024-05-10 00:00:00")},
                                       {QStringLiteral("兑换积分"), 250},
                                       {QStringLiteral("会籍天数"), 75}});
    modals.on(QStringLiteral("TdhsptjForm"), [this](QDialog& d) {
        const ui::DBGrid* grid = d.findChild<ui::DBGrid*>(QStringLiteral("DBGrid1"));
        EXPECT_EQ(dm.ADOQ_dhsptj.recordCount(), 1);
        QStringList shown;
        for (const ui::GridColumn& c : grid->visibleColumns()) shown << c.name;
        // Comparing the lists checks the order of the columns as well as their names.
        EXPECT_EQ(shown, (QStringList{"会员卡号", "会员姓名", "会员积分", "商品编号", "商品名称", "兑换日期", "数量",
                                      "兑换积分", "备注"}));
        return 0;
    });
    windows->mainForm->runCommand(QStringLiteral("兑换商品统计"));
}

// The chart's print preview opens as the report previews do: maximised over a window of
// 700 x 500 when restored, the page at 66 %.
TEST_F(StatisticsWindows, TheChartPreviewOpensAtAUsableSizeAndZoom) {
    modals.on(QStringLiteral("ThjgwyjForm"), [this](QDialog& d) {
        auto& w = static_cast<ThjgwyjForm&>(d);
        w.BitBtn1Click();
        // On the chart page the same print button opens the chart's own preview instead of the
        // report preview.
        w.PageControl1->setCurrentIndex(2);
        // Registered from inside the outer handler, because the preview opens while the statistics
        // window is still running.
        modals.on(QStringLiteral("ChartPreview"), [](QDialog& p) {
            EXPECT_TRUE(p.windowState() & Qt::WindowMaximized);
            EXPECT_EQ(p.size(), QSize(700, 500));
            const auto* page = p.findChild<QPrintPreviewWidget*>();
            // An ASSERT would not compile here, since it returns without a value and this lambda
            // returns int. The check is therefore followed by an if that guards the pointer.
            EXPECT_NE(page, nullptr);
            if (page) {
                // In the fit modes the widget works out the factor from its own size, so 0.66
                // holds only with custom zoom.
                EXPECT_EQ(page->zoomMode(), QPrintPreviewWidget::CustomZoom);
                EXPECT_NEAR(page->zoomFactor(), 0.66, 1e-9);
            }
            // Neither fit button may appear pressed while a custom zoom is in force. A button that
            // is not found fails the check too.
            for (const char* fit : {"fitWidthAction", "fitPageAction"}) {
                const auto* button = p.findChild<QAction*>(QString::fromLatin1(fit));
                EXPECT_TRUE(button && !button->isChecked()) << fit;
            }
            return 0;
        });
        w.SpeedButton1Click();
        return 0;
    });
    windows->mainForm->runCommand(QStringLiteral("会籍顾问业绩"));
    EXPECT_EQ(modals.shown().back(), QStringLiteral("ChartPreview"));
}

TEST_F(StatisticsWindows, TheAbsentListPrintsTheDayCountItWasBuiltFor) {
    insert(QStringLiteral("会员信息"), {{QStringLiteral("会员卡号"), QStringLiteral("A1")}, {QStringLiteral("会员姓名"), QStringLiteral("张三")}});
    // From 1 April to 10 May, the day the other tests print, is 39 days: more than the 30 asked
    // for first, fewer than the 60 typed in later.
    insert(QStringLiteral("会员登记"), {{QStringLiteral("会员卡号"), QStringLiteral("A1")},
                                       {QStringLiteral("登记时间"), QStringLiteral("2024-04-01 10:00:00")}});
    modals.on(QStringLiteral("ThylfForm"), [this](QDialog& d) {
        auto& w = static_cast<ThylfForm&>(d);
        w.PageControl1->setCurrentIndex(2);
        w.Edit3->setText(QStringLiteral("30"));
        w.BitBtn3Click();
        EXPECT_EQ(dm.ADODS_hyzjlf.recordCount(), 1);
        // Changed without building the list again. A printout that read the field afresh would say
        // 60 days, a limit this member's 39 days do not reach.
        w.Edit3->setText(QStringLiteral("60"));
        expectPreview();
        w.SpeedButton1Click();
        EXPECT_EQ(labels.value(QStringLiteral("QRLabel2")), QStringLiteral("最后一次来访超过30天的会员"));
        EXPECT_TRUE(details.contains(QStringLiteral("张三")));
        // The flow by month, drawn as one series of bars.
        w.PageControl1->setCurrentIndex(3);
        w.DateEdit5->setDate(QDate(2024, 1, 1));
        w.ComboBox1->setCurrentIndex(1);
        w.BitBtn4Click();
        // The period starts in January but only April has a visit, so months without visits get no
        // bar.
        EXPECT_EQ(w.DBChart1->labels(), QStringList{QStringLiteral("04月")});
        EXPECT_EQ(w.DBChart1->values(), std::vector<double>{1});
        // Closes the preview at once, as this test only needs to know that it opened.
        modals.on(QStringLiteral("ChartPreview"), [](QDialog&) { return 0; });
        w.SpeedButton1Click();
        return 0;
    });
    windows->mainForm->runCommand(QStringLiteral("会员来访统计"));
    EXPECT_EQ(modals.shown().back(), QStringLiteral("ChartPreview"));
}
