#include "app/windows.h"

#include "app/tbqxxform.h"
#include "app/tmainform.h"
#include "app/tsplashform.h"
#include "app/ttolvadmform.h"
#include "ops/tchangemmform.h"
#include "ops/tczszform.h"
#include "ops/tgzrysingleform.h"
#include "ops/tloginform.h"
#include "ops/treloginform.h"
#include "ui/modal.h"

Windows::Windows(TtolvaDMForm& dm, TsplashForm* splash) {
    // Creation order: login, main window, management windows, about box, introduction,
    // entry and sign-in dialogs, pickers and reports. Each creation handler runs here.
    LoginForm = new TLoginForm(dm);
    LoginForm->setSplash(splash);
    LoginForm->FormCreate();
    mainForm = new TmainForm(dm);
    mainForm->FormCreate();
    bqxxForm = new TbqxxForm();
    rjjsForm = new TrjjsForm();
    reloginForm = new TreloginForm(dm);
    changemmForm = new TchangemmForm(dm);
    gzrysingleForm = new TgzrysingleForm(dm);
    czszForm = new TczszForm(dm, *gzrysingleForm);
    wireCommands(dm);
}

Windows::~Windows() {
    delete czszForm;
    delete gzrysingleForm;
    delete changemmForm;
    delete reloginForm;
    delete rjjsForm;
    delete bqxxForm;
    delete mainForm;
    delete LoginForm;
}

void Windows::wireCommands(TtolvaDMForm&) {
    TmainForm* main = mainForm;
    LoginForm->setSignedIn([main](const QString& op, const QString& club) {
        main->showSignedIn(op, club);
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
    main->setCommandAction(QStringLiteral("版权信息"), [this] { ui::showModal(*bqxxForm); });
    main->setCommandAction(QStringLiteral("系统介绍"), [this] { ui::showModal(*rjjsForm); });
}
