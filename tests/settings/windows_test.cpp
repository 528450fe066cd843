// 其它设置, 用户信息设置 and 设置输入法 opened from the main window.
#include "app/tmainform.h"
#include "core/paths.h"
#include "core/settings.h"
#include "frontdesk/memberpanel.h"
#include "ops/tloginform.h"
#include "settings/tqtszform.h"
#include "settings/tsrfform.h"
#include "settings/tuserinfoform.h"
#include "tests/frontdesk/club.h"
#include "tests/support/program.h"
#include "ui/edits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

class SettingsWindows : public testsupport::ProgramTest {
protected:
    // The reminder flag is set to 0 before the login click, so the login already finds it that
    // way. Each test then starts with the club's main window logged in.
    SettingsWindows() {
        dm.mainADOC.exec(QStringLiteral("update [其它设置] set [每日提醒]=0"));
        windows->LoginForm->Edit1->setText(QStringLiteral("8888"));
        windows->LoginForm->BitBtn1Click();
    }
    TmainForm& main() { return *windows->mainForm; }
};

// Types a card number the way a keyboard-like reader does: one key press per character, then
// Return. The presses carry key code 0 and only their text, so the box must work from the text.
// sendEvent delivers at once and takes no ownership, so the events can live on the stack and the
// visit is already handled on return.
void swipe(QWidget* box, const QString& card) {
    for (const QChar c : card) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(box, &enter);
}

} // namespace

TEST_F(SettingsWindows, UnattendedTakesEffectOnTheNextSwipe) {
    club::addType(dm.mainADOC, {QStringLiteral("月卡"), 0, 30});
    club::addMember(dm.mainADOC, QStringLiteral("A1"), QStringLiteral("王五"), QStringLiteral("月卡"));
    // The handler has to be registered before the click below, because it plays the user while the
    // dialog is open; its return value stands for the dialog's result.
    modals.on(QStringLiteral("TqtszForm"), [&](QDialog& d) {
        auto& w = static_cast<TqtszForm&>(d);
        EXPECT_EQ(w.Edit4->text(), QStringLiteral("7"));
        // A box holding no number is refused, with the focus on it.
        w.Edit3->setText(QStringLiteral("99999999999"));
        w.BitBtn1Click();
        EXPECT_EQ(prompts.lastText(), QStringLiteral("衣柜到期提前提醒的天数只能填写整数！"));
        // A result of 0 means the refused save did not accept the dialog.
        EXPECT_EQ(w.result(), 0);
        // Emptied boxes are saved as 0, which gives the two zeros read from the table below.
        w.Edit3->clear();
        w.Edit5->clear();
        w.CheckBox2->setChecked(true);
        w.BitBtn1Click();
        EXPECT_EQ(prompts.lastText(), QStringLiteral("设置保存成功！"));
        return w.result();
    });
    main().toolButton(QStringLiteral("ToolButton5"))->click();
    // Joining the columns lets one scalar check all three; in SQL a null in one of them would make
    // the whole text null.
    EXPECT_EQ(db::scalar(dm.mainADOC, QStringLiteral("select [衣柜提醒]||'|'||[生日提醒]||'|'||[无人值守] from [其它设置]"))
                  .toString(),
              QStringLiteral("0|0|1"));
    frontdesk::MemberPanel& panel = *main().panel();
    // The panel shows the new mode without a new login.
    EXPECT_EQ(panel.Edit1->toolTip(), QStringLiteral("无人值守状态，会员刷卡后自动登记！"));
    swipe(panel.Edit1, QStringLiteral("A1"));
    EXPECT_EQ(db::scalar(dm.mainADOC, QStringLiteral("select count(*) from [会员登记] where [会员卡号]='A1'")).toInt(), 1);
    // This shows that the list does record opened dialogs, so the absence of ThydjForm below means
    // that the visit was registered without that window.
    EXPECT_TRUE(modals.shown().contains(QStringLiteral("TqtszForm")));
    EXPECT_FALSE(modals.shown().contains(QStringLiteral("ThydjForm")));
}

TEST_F(SettingsWindows, ClubNameTitlesTheMainWindow) {
    modals.on(QStringLiteral("TuserinfoForm"), [&](QDialog& d) {
        auto& w = static_cast<TuserinfoForm&>(d);
        EXPECT_EQ(w.Edit1->text(), QStringLiteral("健身俱乐部"));
        // A name of spaces is refused first; the same open dialog then accepts a proper one, and
        // the title, the status bar and the table all get it trimmed.
        w.Edit1->setText(QStringLiteral("  "));
        w.BitBtn1Click();
        EXPECT_EQ(prompts.lastText(), QStringLiteral("用户名称不能为空！"));
        w.Edit1->setText(QStringLiteral(" 阳光健身 "));
        w.Edit2->setText(QStringLiteral("010-1234"));
        w.BitBtn1Click();
        return w.result();
    });
    main().toolButton(QStringLiteral("ToolButton7"))->click();
    EXPECT_EQ(main().windowTitle(), QStringLiteral("朴岸健身房管理系统5.2版     用户名称：阳光健身"));
    EXPECT_EQ(main().statusPanel(2)->text(), QStringLiteral(" 本软件使用单位：阳光健身"));
    EXPECT_EQ(db::scalar(dm.mainADOC, QStringLiteral("select [用户名称]||[联系电话] from [用户信息]")).toString(),
              QStringLiteral("阳光健身010-1234"));
}

TEST_F(SettingsWindows, InputMethodWrittenForTheNextStart) {
    // A fixed list keeps the test independent of the plugins installed on the machine. Index 1 is
    // then ibus.
    windows->srfForm->fillList({QStringLiteral("fcitx5"), QStringLiteral("ibus")});
    modals.on(QStringLiteral("TsrfForm"), [&](QDialog& d) {
        auto& w = static_cast<TsrfForm&>(d);
        EXPECT_EQ(w.ComboBox1->count(), 2);
        w.ComboBox1->setCurrentIndex(1);
        w.BitBtn1Click();
        return w.result();
    });
    main().menuItem(QStringLiteral("N8"))->trigger();
    // A fresh Settings object reads the file itself, so this checks what was written and not a
    // value held in memory.
    EXPECT_EQ(core::Settings(core::settingsFile()).inputMethod(), QStringLiteral("ibus"));
    windows->srfForm->fillList({});
    EXPECT_EQ(windows->srfForm->ComboBox1->count(), 0);
}

// The DISABLED_ prefix makes GoogleTest skip this unless disabled tests are asked for. It checks
// nothing and only saves a picture of each window, for example tqtszform.png, to the folder in
// TOLVA_SHOTS or else /tmp.
TEST_F(SettingsWindows, DISABLED_Pictures) {
    const QString folder = qEnvironmentVariable("TOLVA_SHOTS", QStringLiteral("/tmp"));
    for (const char* name : {"TqtszForm", "TuserinfoForm", "TsrfForm"})
        modals.on(QString::fromLatin1(name), [folder, name](QDialog& d) {
            // folder and name are captured by value because the handlers run after the loop has
            // ended.
            d.show();
            d.grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name).toLower() + QStringLiteral(".png"));
            return 0;
        });
    main().toolButton(QStringLiteral("ToolButton5"))->click();
    main().toolButton(QStringLiteral("ToolButton7"))->click();
    main().menuItem(QStringLiteral("N8"))->trigger();
}
