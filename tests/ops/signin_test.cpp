/*
 * Checks signing in, shift change and password change, both through the ops functions and through
 * the windows' own handlers. The windows share the operators table and core::session(), which
 * holds the current operator and club. A window is set up with FormCreate() or prepare() before
 * its boxes are filled and its button is pressed; results are then read from the prompts, the
 * session, the callbacks and the stored hash. The later tests cover the keyboard side: masked
 * boxes, the starting focus and Enter.
 */
#include "core/password.h"
#include "core/session.h"
#include "ops/signin.h"
#include "ops/tchangemmform.h"
#include "ops/tgzrysingleform.h"
#include "ops/tloginform.h"
#include "ops/treloginform.h"
#include "tests/support/fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

class SignInTest : public testsupport::DataTest {
protected:
    // Writes the row directly, going round the entry window, so nothing is trimmed and a password
    // such as " old " can be stored with its blanks.
    void addOperator(const QString& name, const QString& password) {
        dm().run(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:n,:p)"),
                 {{QStringLiteral("n"), name}, {QStringLiteral("p"), core::hashPassword(password)}});
    }
    // Gives the stored hash as text, for use with verifyPassword(); the hash cannot be compared
    // with a freshly made one, because Argon2 hashes are normally salted.
    QString storedHash(const QString& name) {
        return one(QStringLiteral("select [操作密码] from [操作人员] where [操作人员]=:n"), {{QStringLiteral("n"), name}})
            .toString();
    }
};

TEST_F(SignInTest, PasswordsVerifyExactlyAsTyped) {
    addOperator(QStringLiteral("张三"), QStringLiteral("Abc1"));
    // The refused entries differ from "Abc1" by case, by a blank in front, by a blank behind, or
    // are empty. Trimming or folding case at sign-in would let one of them pass.
    struct Case {
        QString typed;
        ops::SignIn expected;
    } cases[] = {{QStringLiteral("Abc1"), ops::SignIn::Ok},
                 {QStringLiteral("abc1"), ops::SignIn::WrongPassword},
                 {QStringLiteral(" Abc1"), ops::SignIn::WrongPassword},
                 {QStringLiteral("Abc1 "), ops::SignIn::WrongPassword},
                 {QString(), ops::SignIn::WrongPassword}};
    for (const Case& c : cases)
        EXPECT_EQ(ops::checkSignIn(dm(), QStringLiteral("张三"), c.typed), c.expected) << c.typed.toStdString();
    EXPECT_EQ(ops::checkSignIn(dm(), QStringLiteral("李四"), QStringLiteral("x")), ops::SignIn::NoSuchOperator);
    // The prefix is that of an encoded Argon2id hash, so the column holds no readable password.
    EXPECT_TRUE(storedHash(QStringLiteral("张三")).startsWith(QStringLiteral("$argon2id$")));
}

TEST_F(SignInTest, LoginWindowListsEveryOperatorAndRefusesAWrongPassword) {
    addOperator(QStringLiteral("张三"), QStringLiteral("Abc1"));
    TLoginForm login(dm());
    login.FormCreate();
    // Two entries: the super user a fresh database already has, and the one added above.
    ASSERT_EQ(login.ComboBox1->count(), 2);
    EXPECT_EQ(login.ComboBox1->itemText(0), QStringLiteral("超级用户"));
    // Creating the window already puts the first operator of the list into the session, before any
    // password is typed.
    EXPECT_EQ(core::session().operatorName, QStringLiteral("超级用户"));

    QString signedInAs;
    login.setSignedIn([&](const QString& op, const QString& club) { signedInAs = op + QLatin1Char('@') + club; });
    // Setting the index in code does not emit Qt's activated signal, so the handler for the user's
    // choice is called by hand.
    login.ComboBox1->setCurrentIndex(1);
    login.ComboBox1Click();
    login.Edit1->setText(QStringLiteral("ABC1"));
    login.BitBtn1Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("您输入的密码不对，不能登录！"));
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Error);
    // A refusal empties the password box and does not run the callback.
    EXPECT_TRUE(login.Edit1->text().isEmpty());
    EXPECT_TRUE(signedInAs.isEmpty());

    login.Edit1->setText(QStringLiteral("Abc1"));
    login.BitBtn1Click();
    EXPECT_EQ(signedInAs, QStringLiteral("张三@健身俱乐部"));
    EXPECT_EQ(core::session().clubName, QStringLiteral("健身俱乐部"));

    // An operator deleted meanwhile is no longer there.
    dm().run(QStringLiteral("delete from [操作人员] where [操作人员]='张三'"));
    // The list was filled earlier and still offers the deleted name, so this shows that signing in
    // looks the operator up in the table again. The selection is then cleared.
    login.Edit1->setText(QStringLiteral("Abc1"));
    login.BitBtn1Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("查无此人！"));
    EXPECT_EQ(login.ComboBox1->currentIndex(), -1);
}

TEST_F(SignInTest, TheLoginWindowShowsTheInitialPasswordOnlyWhileItStillOpensTheSuperUser) {
    TLoginForm login(dm());
    login.FormCreate();
    // isHidden() is used because the window is never shown: isVisible() would be false for the
    // panel in either case.
    EXPECT_FALSE(login.Panel2->isHidden());
    EXPECT_TRUE(login.Panel2->text().contains(QStringLiteral("初始密码为四位数字 8888"))) << login.Panel2->text().toStdString();

    // An ASSERT, since the check on the second window means nothing unless the password really
    // changed.
    ASSERT_EQ(ops::changePassword(dm(), QStringLiteral("超级用户"), QStringLiteral("8888"), QStringLiteral("4711"),
                                  QStringLiteral("4711")),
              ops::PasswordChange::Ok);
    // A second window, so that FormCreate() decides about the hint anew, after the change.
    TLoginForm next(dm());
    next.FormCreate();
    EXPECT_TRUE(next.Panel2->isHidden());
}

TEST_F(SignInTest, PasswordChangeStoresTheTrimmedNewPasswordAndChecksTheOldAsTyped) {
    addOperator(QStringLiteral("张三"), QStringLiteral(" old "));
    // The window has no box for the name; it changes the password of the session's operator, which
    // therefore has to be set first.
    core::session().operatorName = QStringLiteral("张三");
    TchangemmForm w(dm());
    w.prepare();
    // The first two steps give the right old password, so the new one is at fault. The third gives
    // "old" for the stored " old " and is refused: the old password is not trimmed before it is
    // checked.
    struct Step {
        QString old, fresh, again, message;
    } steps[] = {
        {QStringLiteral(" old "), QStringLiteral("   "), QStringLiteral(""), QStringLiteral("操作密码不能为空！")},
        {QStringLiteral(" old "), QStringLiteral("new1"), QStringLiteral("new2"), QStringLiteral("新密码和确认密码不同，请重新输入！")},
        {QStringLiteral("old"), QStringLiteral("new1"), QStringLiteral("new1"), QStringLiteral("您输入的原密码不正确，不能更改！")},
    };
    for (const Step& s : steps) {
        // All three boxes are filled in each step, so no step depends on what a refusal left in
        // them.
        w.Edit1->setText(s.old);
        w.Edit2->setText(s.fresh);
        w.Edit3->setText(s.again);
        w.BitBtn1Click();
        EXPECT_EQ(prompts.lastText(), s.message);
    }
    // Success is silent. The count of prompts is kept here and compared after the click, as
    // lastText() would still give the previous refusal.
    const size_t shown = prompts.shown().size();
    w.Edit1->setText(QStringLiteral(" old "));
    w.Edit2->setText(QStringLiteral("  new1 "));
    w.Edit3->setText(QStringLiteral("new1"));
    w.BitBtn1Click();
    EXPECT_EQ(prompts.shown().size(), shown) << "no confirmation is shown";
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(core::verifyPassword(QStringLiteral("new1"), storedHash(QStringLiteral("张三"))));
    // The counter-check: had the text been stored as typed, with its blanks, this would verify.
    EXPECT_FALSE(core::verifyPassword(QStringLiteral("  new1 "), storedHash(QStringLiteral("张三"))));
}

TEST_F(SignInTest, ShiftChangeReplacesTheSignedInOperator) {
    addOperator(QStringLiteral("张三"), QStringLiteral("pw"));
    TreloginForm w(dm());
    QString announced;
    w.setShiftChanged([&](const QString& op) { announced = op; });
    w.prepare();
    EXPECT_EQ(w.ComboBox1->count(), 2);
    // Index 1 is the added operator; the super user, who is still signed in, stands first.
    w.ComboBox1->setCurrentIndex(1);
    w.Edit1->setText(QStringLiteral("PW"));
    w.BitBtn1Click();
    EXPECT_EQ(prompts.lastText(), QStringLiteral("您输入的密码不对，不能登录！"));
    // A refused shift change leaves the previous operator signed in; the session changes on
    // success, together with the announcement.
    EXPECT_EQ(core::session().operatorName, QStringLiteral("超级用户"));
    w.Edit1->setText(QStringLiteral("pw"));
    w.BitBtn1Click();
    EXPECT_EQ(core::session().operatorName, QStringLiteral("张三"));
    EXPECT_EQ(announced, QStringLiteral("张三"));
}

TEST_F(SignInTest, PasswordBoxesShowOneStarPerCharacter) {
    TLoginForm login(dm());
    TreloginForm relogin(dm());
    TchangemmForm change(dm());
    TgzrysingleForm entry(dm());
    // displayText() gives what the box paints, while text() would return "ab1" regardless of
    // masking. Three characters have to appear as three stars; Qt otherwise takes the mask
    // character from the style.
    for (QLineEdit* box : {login.Edit1, relogin.Edit1, change.Edit1, change.Edit2, change.Edit3, entry.Edit2,
                           entry.Edit3}) {
        box->setText(QStringLiteral("ab1"));
        EXPECT_EQ(box->displayText(), QStringLiteral("***")) << box->window()->objectName().toStdString();
    }
    entry.Edit1->setText(QStringLiteral("张三"));
    EXPECT_EQ(entry.Edit1->displayText(), QStringLiteral("张三")) << "the operator's name is shown";
}

// The windows keep their focus between showings; each one starts again at its first box,
// so Enter moves on instead of pressing the button used last time.
TEST_F(SignInTest, ReopenedWindowsStartAtTheirFirstBox) {
    TreloginForm relogin(dm());
    TchangemmForm change(dm());
    TgzrysingleForm entry(dm());
    // The prepare() methods belong to unrelated classes, so each row wraps its call in a
    // std::function. usedLast is the button that holds the focus when the window is reopened.
    struct Case {
        QWidget* window;
        QWidget* usedLast;
        QWidget* first;
        std::function<void()> prepare;
    } cases[] = {
        {&relogin, relogin.BitBtn1, relogin.ComboBox1, [&] { relogin.prepare(); }},
        {&change, change.BitBtn2, change.Edit1, [&] { change.prepare(); }},
        {&entry, entry.BitBtn1, entry.Edit1, [&] { entry.prepare(); }},
    };
    for (const Case& c : cases) {
        // A window remembers its focus child even while it is hidden, so nothing has to be shown.
        // The ASSERT makes sure that the focus really starts on the button and that prepare() is
        // what moves it.
        c.usedLast->setFocus();
        ASSERT_EQ(c.window->focusWidget(), c.usedLast);
        c.prepare();
        EXPECT_EQ(c.window->focusWidget(), c.first) << c.window->objectName().toStdString();
    }
}

// Enter signs in from the operator list, the password box and the login button, once each
// time, as a default button does; the keypad's Enter too.
TEST_F(SignInTest, EnterInTheLoginWindowSignsInFromEveryBox) {
    addOperator(QStringLiteral("张三"), QStringLiteral("pw"));
    TLoginForm login(dm());
    int signIns = 0;
    login.setSignedIn([&](const QString&, const QString&) { ++signIns; });
    struct Case {
        QWidget* box;
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
        // sent.
        Qt::Key key;
    } cases[] = {{login.ComboBox1, Qt::Key_Return}, {login.ComboBox1, Qt::Key_Enter}, {login.Edit1, Qt::Key_Return},
                 {login.Edit1, Qt::Key_Enter},      {login.BitBtn1, Qt::Key_Return}};
    for (const Case& c : cases) {
        // The window hides itself after each sign-in, so every round sets it up again and chooses
        // the operator anew.
        login.FormCreate();
        login.ComboBox1->setCurrentIndex(1);
        login.ComboBox1Click();
        login.Edit1->setText(QStringLiteral("pw"));
        login.show();
        c.box->setFocus();
        // Comparing with the count before the key catches both a lost Enter and one handled twice,
        // by the box and again by the dialog.
        const int before = signIns;
        QKeyEvent enter(QEvent::KeyPress, c.key, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(c.box, &enter);
        EXPECT_EQ(signIns, before + 1) << c.box->objectName().toStdString() << " key " << c.key;
        EXPECT_FALSE(login.isVisible());
    }
    EXPECT_TRUE(prompts.shown().empty()) << prompts.lastText().toStdString();

    // A wrong password typed and Enter from the list: refused once, the box ready again.
    login.FormCreate();
    // No operator is chosen here: FormCreate() has preselected the super user, for whom this
    // password is wrong.
    login.Edit1->setText(QStringLiteral("wrong"));
    login.show();
    login.ComboBox1->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(login.ComboBox1, &enter);
    // The whole list is compared, not just the last text, so a second refusal from the same key
    // would fail the test.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("您输入的密码不对，不能登录！")});
    EXPECT_TRUE(login.Edit1->text().isEmpty());
    EXPECT_TRUE(login.isVisible());
    login.hide();
}
