// The log viewer as the desk uses it: reserved to the super user, today's rows newest
// first, filters taken literally, printed and exported as the grid shows them.
#include "app/tmainform.h"
#include "ops/actionlog.h"
#include "ops/tczrzform.h"
#include "reports/tvornpreview.h"
#include "tests/support/program.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"

#include <QLineEdit>

namespace {

// Works through the main window's command, as a user would, with prompts and modal windows caught
// by the fixture.
class LogViewer : public testsupport::ProgramTest {
protected:
    // Writes a row straight through logAction, so the tests can choose times and cards without
    // performing the actions. The time must match the format in full, or the date would be
    // invalid.
    void log(const char* when, const char* op, const char* function, const char* card, const char* summary) {
        ops::LogEntry e;
        e.when = QDateTime::fromString(QString::fromUtf8(when), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        e.operatorName = QString::fromUtf8(op);
        e.function = QString::fromUtf8(function);
        e.card = QString::fromUtf8(card);
        e.summary = QString::fromUtf8(summary);
        ops::logAction(dm, e);
    }
    QStringList shownSummaries() {
        QStringList out;
        ui::DBGrid* g = windows->czrzForm->DBGrid1;
        // Finds the summary by column name and then uses that column's own index, so the result
        // does not depend on where the grid shows it.
        int col = -1;
        for (const ui::GridColumn& c : g->visibleColumns())
            if (c.name == QStringLiteral("摘要")) col = c.index;
        for (int r = 0; r < g->model()->rowCount(); ++r) out << g->cellText(r, col);
        return out;
    }
};

} // namespace

TEST_F(LogViewer, OnlyTheSuperUserOpensIt) {
    core::session().operatorName = QStringLiteral("前台一");
    windows->mainForm->runCommand(QStringLiteral("操作日志"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("对不起，只有超级用户可以查看操作日志！")});
    EXPECT_TRUE(modals.shown().isEmpty());
}

TEST_F(LogViewer, TodaysRowsNewestFirstFilteredLiterally) {
    core::session().operatorName = QStringLiteral("超级用户");
    // One second separates the first two rows, but midnight lies between them: with the period at
    // today, 零点 is listed and 昨天 is not.
    log("2024-05-09 23:59:59", "前台一", "健身登记", "A1", "昨天");
    log("2024-05-10 00:00:00", "前台一", "健身登记", "A1", "零点");
    log("2024-05-10 09:00:00", "前台二", "增加交费", "B_2", "交费");
    log("2024-05-10 09:30:00", "前台一", "修改会员", "B%2", "改名");
    TczrzForm& f = *windows->czrzForm;
    // The checks run inside the handler, while the viewer is open.
    modals.on(QStringLiteral("TczrzForm"), [&](QDialog&) {
        EXPECT_EQ(shownSummaries(), (QStringList{"改名", "交费", "零点"}));
        // Taken as a wildcard, B% would match B_2 as well and list 交费 too.
        f.Edit3->setText(QStringLiteral("B%"));
        f.BitBtn1Click();
        EXPECT_EQ(shownSummaries(), QStringList{"改名"}); // % is a character, not a wildcard
        f.Edit3->setText(QStringLiteral("b_"));
        f.BitBtn1Click();
        EXPECT_EQ(shownSummaries(), QStringList{"交费"}); // so is _, and letter case does not count
        // No card holds a backslash, so a literal search finds nothing.
        f.Edit3->setText(QStringLiteral("\\"));
        f.BitBtn1Click();
        EXPECT_TRUE(shownSummaries().isEmpty());
        f.Edit3->clear();
        f.Edit1->setText(QStringLiteral("前台一"));
        f.DateEdit1->setDate(QDate(2024, 5, 9));
        f.BitBtn1Click();
        // Starting on the 9th adds 昨天, while the operator filter takes out 交费, which 前台二 wrote.
        EXPECT_EQ(shownSummaries(), (QStringList{"改名", "零点", "昨天"}));

        QStringList printed;
        modals.on(QStringLiteral("TVornPreview"), [&](QDialog& d) {
            printed = static_cast<reports::TVornPreview&>(d).pages().texts(1);
            return 0;
        });
        f.DateEdit1->setDate(QDate(2024, 1, 1)); // changed after the query: the printout keeps its days
        f.SpeedButton1Click();
        EXPECT_TRUE(printed.contains(QStringLiteral("操作日志")));
        EXPECT_TRUE(printed.contains(QStringLiteral("查询日期：2024-05-09至2024-05-10")));
        EXPECT_TRUE(printed.contains(QStringLiteral("昨天")));
        EXPECT_FALSE(printed.contains(QStringLiteral("交费")));
        return 0;
    });
    windows->mainForm->runCommand(QStringLiteral("操作日志"));
    // If the viewer had never opened, none of the checks in its handler would have run; this line
    // would then fail.
    EXPECT_EQ(modals.shown(), (QStringList{"TczrzForm", "TVornPreview"}));
}
