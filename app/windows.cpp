#include "app/windows.h"

#include "app/tbqxxform.h"
#include "app/tmainform.h"
#include "app/tsplashform.h"
#include "app/ttolvadmform.h"
#include "frontdesk/memberpanel.h"
#include "frontdesk/thydjform.h"
#include "lockers/rental.h"
#include "lockers/tczygform.h"
#include "lockers/thytgform.h"
#include "lockers/tygglform.h"
#include "lockers/tygszform.h"
#include "lockers/tygxfform.h"
#include "lockers/txzygform.h"
#include "lockers/tzjygform.h"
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
#include "ui/prompts.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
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
    ygglForm = new TygglForm(dm);
    hydjszForm = new ThydjszForm(dm);
    ygszForm = new TygszForm(dm);
    bqxxForm = new TbqxxForm();
    rjjsForm = new TrjjsForm();
    hyxxlrForm = new ThyxxlrForm(dm);
    hyjfForm = new ThyjfForm(dm);
    klxszForm = new TklxszForm(dm);
    zjygForm = new TzjygForm(dm);
    reloginForm = new TreloginForm(dm);
    changemmForm = new TchangemmForm(dm);
    czszForm = new TczszForm(dm);
    gzrysingleForm = new TgzrysingleForm(dm);
    czszForm->setEntryForm(gzrysingleForm);
    xzygForm = new TxzygForm(dm);
    xzjsrForm = new TxzjsrForm(dm);
    photoForm = new TphotoForm();
    hydjForm = new ThydjForm();
    czygForm = new TczygForm(dm);
    ygxfForm = new TygxfForm(dm);
    hytgForm = new ThytgForm(dm);
    wireCommands(dm);
}

Windows::~Windows() {
    delete hytgForm;
    delete ygxfForm;
    delete czygForm;
    delete hydjForm;
    delete photoForm;
    delete xzjsrForm;
    delete xzygForm;
    delete zjygForm;
    delete klxszForm;
    delete hyjfForm;
    delete hyxxlrForm;
    delete ygszForm;
    delete hydjszForm;
    delete czszForm;
    delete gzrysingleForm;
    delete changemmForm;
    delete reloginForm;
    delete rjjsForm;
    delete bqxxForm;
    delete ygglForm;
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
    // The panel's payments tab: "增加交费" pays for the panel's member, and the panel reads
    // the member again once it was saved; "打印" prints the tab's rows.
    frontdesk::MemberPanel* panel = main->panel();
    panel->setButtonAction(QStringLiteral("BitBtn7"), [this, panel] {
        const members::PaymentMember m = panel->member() ? members::paymentMember(*panel->member()) : members::PaymentMember{};
        if (hyjfForm->openFromFrontDesk(m)) panel->reload();
    });
    panel->setButtonAction(QStringLiteral("BitBtn8"), [panel, &dm] {
        const auto& m = panel->member();
        members::printPaymentHistory(dm, m ? m->card : QString(), m ? m->name : QString());
    });
    main->setCommandAction(QStringLiteral("会员交费统计"), [this] {
        hyczForm->prepare();
        ui::showModal(*hyczForm);
    });
    wireLockers(dm);
    main->setCommandAction(QStringLiteral("版权信息"), [this] { ui::showModal(*bqxxForm); });
    main->setCommandAction(QStringLiteral("系统介绍"), [this] { ui::showModal(*rjjsForm); });
}

// Lockers: the catalogue and the management view from the menus; the member panel's
// locker button with its menu (renewal, return); member entry's locker picker.
void Windows::wireLockers(TtolvaDMForm& dm) {
    TmainForm* main = mainForm;
    ygszForm->setEntryForm(zjygForm);
    main->setCommandAction(QStringLiteral("衣柜设置"), [this] {
        ygszForm->prepare();
        ui::showModal(*ygszForm);
    });
    czygForm->setMemberPicker(xzjsrForm);
    ygglForm->setWindows(czygForm, ygxfForm, hytgForm);
    main->setCommandAction(QStringLiteral("衣柜查询管理"), [this] {
        ygglForm->prepare();
        ui::showModal(*ygglForm);
    });
    hyxxlrForm->setLockerPicker([this](const QString& card, const QString& name, const QString& type) {
        return xzygForm->openForNewMember({card, name, type});
    });

    frontdesk::MemberPanel* panel = main->panel();
    const QString noMember = QStringLiteral("请首先选择会员！");
    panel->setButtonAction(QStringLiteral("SpeedButton2"), [this, panel, noMember] {
        const auto& m = panel->member();
        if (!m) {
            ui::warning(noMember);
            return;
        }
        // A member who has a locker is offered its renewal and return.
        if (!m->locker.isEmpty()) {
            panel->PopupMenu2->popup(QCursor::pos());
            return;
        }
        if (xzygForm->openFromFrontDesk({m->card, m->name, m->type})) panel->reload();
    });
    panel->setButtonAction(QStringLiteral("N40"), [this, panel, noMember, &dm] {
        const auto& m = panel->member();
        if (!m) {
            ui::warning(noMember);
            return;
        }
        const std::optional<lockers::RunningRental> r = lockers::rentalOfMember(dm, m->card, m->locker);
        if (!r) {
            ui::warning(lockers::kNoRental);
            return;
        }
        ygxfForm->prepare(TygxfForm::FrontDesk, *r);
        ui::showModal(*ygxfForm);
        if (ygxfForm->saved()) panel->reload();
    });
    panel->setButtonAction(QStringLiteral("N41"), [this, panel, noMember, &dm] {
        const auto& m = panel->member();
        if (!m) {
            ui::warning(noMember);
            return;
        }
        const std::optional<lockers::RunningRental> r = lockers::rentalOfMember(dm, m->card, m->locker);
        if (!r) {
            ui::warning(lockers::kNoRentalToReturn);
            return;
        }
        hytgForm->prepare(ThytgForm::FrontDesk, *r);
        ui::showModal(*hytgForm);
        if (hytgForm->saved()) panel->reload();
    });
}
