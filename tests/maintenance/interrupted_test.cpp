// A restore or compaction cut off after its swap leaves the previous live file as
// data/qmx0.cld beside the new one. Whatever runs next (start-up, a compaction, a
// restore) keeps it under the dated name of a kept file; it is never deleted.
#include "app/startup.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "core/clock.h"
#include "core/paths.h"
#include "db/datamodule.h"
#include "maintenance/backup.h"
#include "maintenance/compaction.h"
#include "maintenance/restore.h"
#include "tests/maintenance/files.h"
#include "tests/support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

// Differs from the aside file's time, 9 May 18:00, in both day and hour, so the dated name shows
// which of the two times it was built from.
const QDateTime kNow(QDate(2024, 5, 10), QTime(10, 0));

TEST(InterruptedSwap, ALeftOverAsideFileIsKeptUnderADatedNameByWhateverRunsNext) {
    struct Case {
        const char* step;
        // Receives the prompts because the start-up case also checks the warning shown to the
        // operator; the other two cases ignore them.
        std::function<void(testsupport::PromptScript&)> run;
    };
    const Case cases[] = {
        {"start-up",
         [](testsupport::PromptScript& prompts) {
             TtolvaDMForm dm;
             std::unique_ptr<Windows> windows = app::start(dm, nullptr);
             ASSERT_NE(windows, nullptr);
             EXPECT_EQ(prompts.lastIcon(), ui::Icon::Warning);
             EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("qmx-恢复前-20240509-180000.clb")))
                 << prompts.lastText().toStdString();
             // The windows were started on this data module, so they go before its connection is
             // closed.
             windows.reset();
             dm.closeAll();
             dm.mainADOC.close();
         }},
        {"compaction",
         [](testsupport::PromptScript&) {
             db::DataModule dm;
             dm.mainADOC.open(core::databaseFile(), files::kKey);
             maintenance::compactDatabase(dm, files::kKey);
         }},
        {"restore",
         [](testsupport::PromptScript&) {
             db::DataModule dm;
             dm.mainADOC.open(core::databaseFile(), files::kKey);
             const QString backup = core::programFolder() + QStringLiteral("/backup");
             QDir().mkpath(backup);
             // The backup is taken first because the restore needs a valid file to read. The
             // restore then keeps a file of its own, the live one it replaces, named after kNow
             // (20240510-100000), while the older aside file is named after its own time
             // (20240509-180000). The two names differ, so neither overwrites the other.
             const QString copy = maintenance::backupDatabase(dm, backup, files::kKey, kNow);
             const auto r = maintenance::restoreDatabase(dm, copy, files::kKey, kNow);
             EXPECT_EQ(QFileInfo(r.keptFile).fileName(), QStringLiteral("qmx-恢复前-20240510-100000.clb"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Each case gets a new program folder, so a file kept by one case cannot satisfy the
        // checks of the next.
        testsupport::ProgramFolder folder;
        testsupport::PromptScript prompts;
        core::setFixedNow(kNow);
        const QString data = folder.path() + QStringLiteral("/data");
        const QString aside = data + QStringLiteral("/qmx0.cld");
        files::write(aside, "the live file before the swap");
        {
            // The time is set after the content is written, since a later write would change it
            // again. The braces close the file before the step runs, so no open handle stands in
            // the way of renaming it.
            QFile f(aside);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 5, 9), QTime(18, 0)), QFileDevice::FileModificationTime));
        }
        c.run(prompts);
        // The fixed time is taken back here so that kNow is not left standing for later tests.
        core::setFixedNow(QDateTime());
        EXPECT_FALSE(QFileInfo::exists(aside));
        EXPECT_EQ(files::read(data + QStringLiteral("/qmx-恢复前-20240509-180000.clb")),
                  QByteArray("the live file before the swap"))
            << files::listing(data).join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace
