#include "app/windows.h"

#include "app/tbqxxform.h"
#include "app/tmainform.h"
#include "app/tsplashform.h"
#include "app/ttolvadmform.h"
#include "frontdesk/memberpanel.h"
#include "frontdesk/thydjform.h"
#include "maintenance/tbackupform.h"
#include "maintenance/trestoreform.h"
#include "maintenance/tselctdirectoryform.h"
#include "maintenance/tsjqlform.h"
#include "maintenance/tsjysform.h"
#include "maintenance/tysgcform.h"
#include "members/payment.h"
#include "members/thyczform.h"
#include "members/thyjfform.h"
#include "members/thyxxlrform.h"
#include "members/tphotoform.h"
#include "members/txzjsrform.h"
#include "ops/tchangemmform.h"
#include "ops/tczszform.h"
#include "ops/tgzrysingleform.h"
#include "ops/tloginform.h"
#include "ops/treloginform.h"
#include "settings/thydjszform.h"
#include "settings/tklxszform.h"
#include "ui/modal.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

Windows::Windows(TtolvaDMForm& dm, TsplashForm* splash) {
    // Creation order: login, main window, management windows, about box, introduction,
    // entry and sign-in dialogs, pickers and reports. Each creation handler runs here.
    LoginForm = new TLoginForm(dm);
    LoginForm->setSplash(splash);
    LoginForm->FormCreate();
    mainForm = new TmainForm(dm);
    mainForm->FormCreate();
    hyczForm = new ThyczForm(dm);
    hydjszForm = new ThydjszForm(dm);
    bqxxForm = new TbqxxForm();
    rjjsForm = new TrjjsForm();
    hyxxlrForm = new ThyxxlrForm(dm);
    hyjfForm = new ThyjfForm(dm);
    klxszForm = new TklxszForm(dm);
    reloginForm = new TreloginForm(dm);
    changemmForm = new TchangemmForm(dm);
    selctdirectoryForm = new TselctdirectoryForm();
    sjqlForm = new TsjqlForm(dm);
    sjysForm = new TsjysForm(dm);
    ysgcForm = new TysgcForm();
    backupForm = new TbackupForm(dm);
    restoreForm = new TrestoreForm(dm);
    czszForm = new TczszForm(dm);
    gzrysingleForm = new TgzrysingleForm(dm);
    czszForm->setEntryForm(gzrysingleForm);
    xzjsrForm = new TxzjsrForm(dm);
    photoForm = new TphotoForm();
    hydjForm = new ThydjForm();
    wireCommands(dm);
}

Windows::~Windows() {
    delete hydjForm;
    delete photoForm;
    delete xzjsrForm;
    delete klxszForm;
    delete hyjfForm;
    delete hyxxlrForm;
    delete hydjszForm;
    delete czszForm;
    delete gzrysingleForm;
    delete restoreForm;
    delete backupForm;
    delete ysgcForm;
    delete sjysForm;
    delete sjqlForm;
    delete selctdirectoryForm;
    delete changemmForm;
    delete reloginForm;
    delete rjjsForm;
    delete bqxxForm;
    delete hyczForm;
    delete mainForm;
    delete LoginForm;
}

void Windows::wireCommands(TtolvaDMForm& dm) {
    TmainForm* main = mainForm;
    LoginForm->setSignedIn([main](const QString& op, const QString& club) {
        main->showSignedIn(op, club);
        // Without a window manager a maximise request is ignored: start at the screen's
        // working area so the panel gets the whole desk either way.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            main->setGeometry(screen->availableGeometry());
        main->showMaximized();
    });
    main->setCloseProgram([this] { LoginForm->close(); });

    reloginForm->setShiftChanged([main](const QString& op) { main->setOperatorPanel(op); });
    main->setCommandAction(QStringLiteral("换班登录"), [this] {
        reloginForm->prepare();
        ui::showModal(*reloginForm);
    });
    main->setCommandAction(QStringLiteral("更改密码"), [this] {
        changemmForm->prepare();
        ui::showModal(*changemmForm);
    });
    main->setCommandAction(QStringLiteral("操作权限"), [this] {
        czszForm->prepare();
        ui::showModal(*czszForm);
    });
    // Card types; the member panel's own windows.
    hydjszForm->setEntryForm(klxszForm);
    main->setCommandAction(QStringLiteral("会员类型设置"), [this] {
        hydjszForm->prepare();
        ui::showModal(*hydjszForm);
    });
    photoForm->setMainWindow(main);
    hyxxlrForm->setMemberPicker(xzjsrForm);
    hyxxlrForm->setPhotoForm(photoForm);
    main->panel()->setMemberPicker(xzjsrForm);
    main->panel()->setEntryForm(hyxxlrForm);
    main->panel()->setPhotoForm(photoForm);
    main->panel()->setCheckinForm(hydjForm);
    // Payments: the statistics window opens the payment window, whose picker is shared.
    hyjfForm->setPicker(xzjsrForm);
    hyczForm->setPaymentWindow(hyjfForm);
    // The panel's payments tab: "增加交费" takes the member from the labels and writes the
    // new values back; "打印" prints the tab's rows.
    frontdesk::MemberPanel* panel = main->panel();
    hyjfForm->setPanelUpdate([panel](const ThyjfForm::PanelUpdate& u) {
        if (panel->Label25->text() != u.card) return;
        if (u.type) panel->Label27->setText(*u.type);
        if (u.remaining) panel->Label32->setText(*u.remaining);
        if (u.expiry) panel->Label34->setText(*u.expiry);
        if (u.balance) panel->Label30->setText(*u.balance);
    });
    const auto reloadPayments = [panel, &dm] {
        dm.reopen(dm.ADOQ_hyczjl, {{QStringLiteral("hykh"), panel->Label25->text()}});
        panel->layoutGrids();
    };
    hyjfForm->setCallerView(ThyjfForm::Caller::FrontDesk, {{}, reloadPayments});
    panel->setButtonAction(QStringLiteral("BitBtn7"), [this, panel, &dm] {
        hyjfForm->openFromFrontDesk(members::memberFromPanel(
            dm, panel->Label25->text(), panel->Label26->text(), panel->Label27->text(), panel->Label30->text(),
            panel->Label32->text(), panel->Label33->text(), panel->Label34->text()));
    });
    panel->setButtonAction(QStringLiteral("BitBtn8"), [panel, &dm] {
        members::printPaymentHistory(dm, panel->Label25->text(), panel->Label26->text());
    });
    main->setCommandAction(QStringLiteral("会员交费统计"), [this] {
        hyczForm->prepare();
        ui::showModal(*hyczForm);
    });
    // Maintenance. After a restore, cleanup or compaction the member panel is emptied, so
    // the next lookup reads the data as it now is.
    backupForm->setFolderPicker(selctdirectoryForm);
    restoreForm->setProgressForm(ysgcForm);
    sjqlForm->setProgressForm(ysgcForm);
    sjysForm->setProgressForm(ysgcForm);
    main->setCommandAction(QStringLiteral("数据备份"), [this] {
        backupForm->prepare();
        ui::showModal(*backupForm);
    });
    main->setCommandAction(QStringLiteral("数据恢复"), [this, panel] {
        restoreForm->prepare();
        ui::showModal(*restoreForm);
        if (restoreForm->reopened()) panel->BitBtn4Click();
    });
    main->setCommandAction(QStringLiteral("数据清理"), [this, panel] {
        sjqlForm->prepare();
        if (ui::showModal(*sjqlForm) == QDialog::Accepted) panel->BitBtn4Click();
    });
    main->setCommandAction(QStringLiteral("数据压缩"), [this, panel] {
        sjysForm->prepare();
        ui::showModal(*sjysForm);
        if (sjysForm->reopened()) panel->BitBtn4Click();
    });
    main->setCommandAction(QStringLiteral("版权信息"), [this] { ui::showModal(*bqxxForm); });
    main->setCommandAction(QStringLiteral("系统介绍"), [this] { ui::showModal(*rjjsForm); });
}
