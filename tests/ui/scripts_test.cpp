// The scripted seams of the window tests: what a test did not expect fails it, with the text.
#include "tests/support/fixture.h"

#include <gtest/gtest-spi.h>

using testsupport::ChooserScript;
using testsupport::ModalScript;
using testsupport::PromptScript;

// EXPECT_NONFATAL_FAILURE passes only if its block raises exactly one non-fatal failure containing
// the given text. The script object lives inside the block, so what its destructor reports is
// caught there too.
TEST(PromptScript, AnErrorOrWarningBoxNobodyReadFailsTheTestWithItsText) {
    EXPECT_NONFATAL_FAILURE(
        {
            PromptScript prompts;
            ui::error(QStringLiteral("磁盘已满"));
        },
        "error box: 磁盘已满");
    EXPECT_NONFATAL_FAILURE(
        {
            PromptScript prompts;
            ui::warning(QStringLiteral("会员卡号不存在！"));
        },
        "warning box: 会员卡号不存在！");
    // Cleared before anything read it: still unread.
    EXPECT_NONFATAL_FAILURE(
        {
            PromptScript prompts;
            ui::error(QStringLiteral("请首先选择会员！"));
            prompts.clear();
        },
        "error box: 请首先选择会员！");
    // The last box read does not vouch for an earlier error.
    EXPECT_NONFATAL_FAILURE(
        {
            PromptScript prompts;
            ui::error(QStringLiteral("no such table: 会员信息"));
            ui::information(QStringLiteral("登记成功，欢迎光临！"));
            EXPECT_EQ(prompts.lastText(), QStringLiteral("登记成功，欢迎光临！"));
        },
        "error box: no such table: 会员信息");
}

// The counterpart of the test above: one call of any of these four readers is enough for clear()
// and the end of the scope to pass without a failure.
TEST(PromptScript, ReadingTheBoxesAcknowledgesThem) {
    struct Case {
        const char* how;
        std::function<void(const PromptScript&)> read;
    } cases[] = {
        {"lastText", [](const PromptScript& p) { (void)p.lastText(); }},
        {"lastIcon", [](const PromptScript& p) { (void)p.lastIcon(); }},
        {"texts", [](const PromptScript& p) { (void)p.texts(); }},
        {"shown", [](const PromptScript& p) { (void)p.shown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Declared after the trace and so destroyed before it: a failure raised by the destructor
        // still names the reader in c.how.
        PromptScript prompts;
        ui::warning(QStringLiteral("该会员照片不存在！"));
        c.read(prompts);
        prompts.clear();
    }
    // Every box, when all of them are read; an information box never needs reading.
    PromptScript prompts;
    ui::information(QStringLiteral("登记成功，欢迎光临！"));
    ui::error(QStringLiteral("a"));
    ui::warning(QStringLiteral("b"));
    // The information box is counted too, and this one call acknowledges both the error and the
    // warning.
    EXPECT_EQ(prompts.texts().size(), 2 + 1);
}

TEST(PromptScript, QuestionsTakeTheScriptedAnswersAndALeftoverAnswerFails) {
    {
        // Answers are taken in the order they were queued: false goes to confirmDelete(), true to
        // ask(). None is left when the scope ends.
        PromptScript prompts;
        prompts.answer(false);
        prompts.answer(true);
        EXPECT_FALSE(ui::confirmDelete());
        EXPECT_TRUE(ui::ask(QStringLiteral("您确定退出本系统吗？")));
    }
    // An unscripted question must also return false. If it returned true, EXPECT_FALSE would add a
    // second failure and the macro would fail.
    EXPECT_NONFATAL_FAILURE(
        {
            PromptScript prompts;
            EXPECT_FALSE(ui::ask(QStringLiteral("您确定退出本系统吗？")));
        },
        "unscripted question: 您确定退出本系统吗？");
    EXPECT_NONFATAL_FAILURE(
        {
            PromptScript prompts;
            prompts.answer(true);
        },
        "an answer no question took: OK");
}

// The handler is registered by object name and no such dialog is shown, so the name has to turn up
// in the failure.
TEST(ModalScript, AWindowScriptedButNeverShownFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript modals;
            modals.on(QStringLiteral("TklxszForm"), [](QDialog&) { return 1; });
        },
        "TklxszForm");
    // The reverse case: the dialog is shown without a handler. showModal() must still return
    // Rejected, or a second failure would break the expectation.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript modals;
            QDialog d;
            d.setObjectName(QStringLiteral("ThyjfForm"));
            EXPECT_EQ(ui::showModal(d), int(QDialog::Rejected));
        },
        "unscripted modal window: ThyjfForm");
}

// The queued path itself is the expected text, so a failing test tells which answer was left over.
TEST(ChooserScript, AnAnswerNothingAskedForFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ChooserScript choosers;
            choosers.answer(QStringLiteral("/tmp/会员.xlsx"));
        },
        "/tmp/会员.xlsx");
}
