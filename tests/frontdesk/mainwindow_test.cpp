// The front desk as the receptionist meets it: the program started with every window,
// signed in, a card typed into the main window's card box and Enter pressed.
#include "app/startup.h"
#include "app/tmainform.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "core/clock.h"
#include "core/session.h"
#include "frontdesk/memberpanel.h"
#include "frontdesk/thydjform.h"
#include "ops/tloginform.h"
#include "tests/frontdesk/club.h"
#include "tests/support/fixture.h"
#include "tests/support/program.h"
#include "ui/dbgrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Key presses as the card reader sends them: one per character, then Enter.
void typeInto(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &enter);
}

} // namespace

using FrontDeskWindowTest = testsupport::ProgramTest;

TEST_F(FrontDeskWindowTest, SignInSwipeAndCheckIn) {
    ASSERT_NE(windows, nullptr);
    club::addType(dm.mainADOC, {QStringLiteral("十次卡"), 10});
    club::addMember(dm.mainADOC, QStringLiteral("8001"), QStringLiteral("赵六"), QStringLiteral("十次卡"),
                    {{QStringLiteral("刷卡次数"), 2},
                     {QStringLiteral("有效次数"), 8},
                     {QStringLiteral("卡内余额"), 12.5},
                     {QStringLiteral("到期日期"), QDate(2024, 5, 14)}});
    club::addVisit(dm.mainADOC, QStringLiteral("8001"), QDateTime(QDate(2024, 5, 8), QTime(19, 5, 1)));

    TLoginForm& login = *windows->LoginForm;
    login.Edit1->setText(QStringLiteral("8888"));
    // The card runs out within the week: the daily list comes up after the login.
    QString daily;
    modals.on(QStringLiteral("TmrtxForm"), [&](QDialog&) {
        daily = dm.ADODS_mrtx.text(QStringLiteral("会员卡号")) + QLatin1Char('|') +
                dm.ADODS_mrtx.text(QStringLiteral("提醒类型"));
        return 0;
    });
    login.BitBtn1Click();
    ASSERT_TRUE(prompts.shown().empty()) << prompts.lastText().toStdString();
    ASSERT_TRUE(windows->mainForm->isVisible());
    EXPECT_EQ(daily, QStringLiteral("8001|会员到期提醒"));

    frontdesk::MemberPanel& panel = *windows->mainForm->panel();
    typeInto(panel.Edit1, QStringLiteral("8001"));
    EXPECT_TRUE(prompts.shown().empty());
    QStringList labels;
    for (int n = 25; n <= 43; ++n)
        labels << panel.valueLabel(n)->text();
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("8001"), QStringLiteral("赵六"), QStringLiteral("十次卡"),
                           QStringLiteral("可用"), QStringLiteral("2次"), QStringLiteral("12.50元"),
                           QStringLiteral("0分"), QStringLiteral("8次"), QStringLiteral("2024-01-02"),
                           QStringLiteral("2024-05-14"), QString(), QStringLiteral("2024-05-08 19:05:01"),
                           QString(), QString(), QString(), QString(), QString(), QString(),
                           QStringLiteral("该会员快要到期，请即时续费。")}));
    EXPECT_TRUE(panel.Edit1->text().isEmpty());
    EXPECT_EQ(panel.DBGrid1->model()->rowCount(), 1);

    // 健身登记 from the button, confirmed in the window.
    modals.on(QStringLiteral("ThydjForm"), [](QDialog& d) {
        auto& f = static_cast<ThydjForm&>(d);
        EXPECT_TRUE(f.Memo1->toPlainText().contains(QStringLiteral("该会员还有4天到期，请及时续费！")));
        f.BitBtn1Click();
        return f.result();
    });
    panel.BitBtn5->click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("登记成功，欢迎光临！")});
    EXPECT_EQ(panel.Label29->text(), QStringLiteral("3次"));
    EXPECT_EQ(panel.Label32->text(), QStringLiteral("7次"));
    EXPECT_EQ(panel.DBGrid1->cellText(0, 0), QStringLiteral("2"));
    EXPECT_EQ(panel.DBGrid1->cellText(0, 2), QStringLiteral("超级用户"));
    EXPECT_EQ(
        db::scalar(dm.mainADOC, QStringLiteral("select count(*) from [会员登记] where [操作员]='超级用户'"))
            .toInt(),
        1);
}

// The back-office windows that can change the panel's member (a training purchase deleted,
// leave or a locker handled, an introducer credited by a new member, a payment, a reminder):
// once one closes, the panel shows the member as the database holds it.
TEST_F(FrontDeskWindowTest, ThePanelReadsItsMemberAgainWhenABackOfficeWindowCloses) {
    core::session().operatorName = QStringLiteral("超级用户");
    club::addType(dm.mainADOC, {QStringLiteral("月卡"), 0, 30});
    club::addMember(dm.mainADOC, QStringLiteral("A1"), QStringLiteral("王五"), QStringLiteral("月卡"));
    frontdesk::MemberPanel& panel = *windows->mainForm->panel();
    ASSERT_TRUE(panel.loadMember(QStringLiteral("A1")));
    int points = 0;
    // What the window changed behind the panel's back.
    const auto changeBehind = [&](int result) {
        return [&, result](QDialog&) {
            ++points;
            db::execute(dm.mainADOC, QStringLiteral("update [会员信息] set [会员积分]=:p where [会员卡号]='A1'"),
                        {{QStringLiteral("p"), points}});
            return result;
        };
    };
    const struct {
        const char* command;
        const char* window;
    } cases[] = {{"会员管理", "ThyxxForm"},   {"会员交费统计", "ThyczForm"}, {"事件提醒", "TsjtxForm"},
                 {"会员请假管理", "ThyqjForm"}, {"私教管理", "TsjglForm"},   {"衣柜查询管理", "TygglForm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        modals.on(QString::fromUtf8(c.window), changeBehind(0));
        windows->mainForm->runCommand(QString::fromUtf8(c.command));
        EXPECT_EQ(panel.valueLabel(31)->text(), QStringLiteral("%1分").arg(points));
    }
    // A new member entered from the panel, the panel's member its introducer.
    modals.on(QStringLiteral("ThyxxlrForm"), changeBehind(QDialog::Accepted));
    panel.BitBtn2Click();
    EXPECT_EQ(panel.valueLabel(31)->text(), QStringLiteral("%1分").arg(points));
    ASSERT_TRUE(panel.member());
    EXPECT_EQ(panel.member()->points, points);
}
