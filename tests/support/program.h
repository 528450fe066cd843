#pragma once
// The whole program: every window created at start-up as the real program does it, the
// clock fixed at 2024-05-10 10:00, the login window waiting.
#include "app/startup.h"
#include "app/tmainform.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "core/clock.h"
#include "core/session.h"
#include "db/schema.h"
#include "frontdesk/memberpanel.h"
#include "members/txzjsrform.h"
#include "ops/tloginform.h"
#include "tests/support/fixture.h"

#include <QLineEdit>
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

// The whole program past its login window: the super user signed in with the initial
// password. The accessors let the free functions of a table of cases reach the desk.
class SignedInProgramTest : public ProgramTest {
protected:
    SignedInProgramTest() {
        if (!windows) return;
        windows->LoginForm->Edit1->setText(QString::fromLatin1(db::schema::kInitialSuperUserPassword));
        windows->LoginForm->BitBtn1Click();
    }

public:
    db::Connection& conn() { return dm.mainADOC; }
    TtolvaDMForm& data() { return dm; }
    Windows& w() { return *windows; }
    frontdesk::MemberPanel& panel() { return *windows->mainForm->panel(); }
    ModalScript& modalScript() { return modals; }
    PromptScript& promptScript() { return prompts; }

    // The next member picker ("选择会员") chooses the member of `card`.
    void pickNextMember(const QString& card) {
        modals.on(QStringLiteral("TxzjsrForm"), [this, card](QDialog&) {
            TxzjsrForm& picker = *windows->xzjsrForm;
            picker.Edit1->setText(card);
            picker.BitBtn1Click();
            return picker.result();
        });
    }
};

} // namespace testsupport
