#pragma once
// The whole program: every window created at start-up as the real program does it, the
// clock fixed at 2024-05-10 10:00, the login window waiting.
#include "app/startup.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "core/clock.h"
#include "core/session.h"
#include "tests/support/fixture.h"

#include <memory>

namespace testsupport {

// The engine is the fixture's parameter, as for RulesTest: the program finds the fresh
// database of that engine where it looks for its database.
class ProgramTest : public ::testing::Test {
protected:
    explicit ProgramTest(TestEngine& engine = engineUnderTest()) : folder(engine) {
        core::setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(10, 0)));
        windows = app::start(dm, nullptr);
    }
    ~ProgramTest() override {
        windows.reset();
        dm.closeAll();
        dm.mainADOC.close();
        core::setFixedNow(QDateTime());
        core::session() = core::Session();
    }

    ProgramFolder folder;
    PromptScript prompts;
    ModalScript modals;
    TtolvaDMForm dm;
    std::unique_ptr<Windows> windows;
};

} // namespace testsupport
