#include "app/windows.h"

#include "app/tbqxxform.h"
#include "app/tmainform.h"
#include "app/tsplashform.h"
#include "app/ttolvadmform.h"
#include "frontdesk/memberpanel.h"
#include "frontdesk/thydjform.h"
#include "goods/teditlbform.h"
#include "goods/tjhcxform.h"
#include "goods/tjhsplrform.h"
#include "goods/tkccxform.h"
#include "goods/tkcxxqkform.h"
#include "goods/tspjhform.h"
#include "goods/tspthform.h"
#include "goods/tspxxform.h"
#include "goods/tspxxlrform.h"
#include "goods/tthsplrform.h"
#include "goods/txfcxform.h"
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
    spxxForm = new TspxxForm(dm);
    kccxForm = new TkccxForm(dm);
    spjhForm = new TspjhForm(dm);
    spthForm = new TspthForm(dm);
    jhcxForm = new TjhcxForm(dm);
    xfcxForm = new TxfcxForm(dm);
    hydjszForm = new ThydjszForm(dm);
    bqxxForm = new TbqxxForm();
    rjjsForm = new TrjjsForm();
    hyxxlrForm = new ThyxxlrForm(dm);
    hyjfForm = new ThyjfForm(dm);
    spxxlrForm = new TspxxlrForm(dm);
    kcxxqkForm = new TkcxxqkForm(dm);
    jhsplrForm = new TjhsplrForm(dm);
    thsplrForm = new TthsplrForm(dm);
    klxszForm = new TklxszForm(dm);
    reloginForm = new TreloginForm(dm);
    changemmForm = new TchangemmForm(dm);
    czszForm = new TczszForm(dm);
    gzrysingleForm = new TgzrysingleForm(dm);
    czszForm->setEntryForm(gzrysingleForm);
    editlbForm = new TeditlbForm(dm);
    xzjsrForm = new TxzjsrForm(dm);
    photoForm = new TphotoForm();
    hydjForm = new ThydjForm();
    wireCommands(dm);
}

Windows::~Windows() {
    delete hydjForm;
    delete photoForm;
    delete xzjsrForm;
    delete editlbForm;
    delete klxszForm;
    delete thsplrForm;
    delete jhsplrForm;
    delete kcxxqkForm;
    delete spxxlrForm;
    delete hyjfForm;
    delete hyxxlrForm;
    delete hydjszForm;
    delete czszForm;
    delete gzrysingleForm;
    delete changemmForm;
    delete reloginForm;
    delete rjjsForm;
    delete bqxxForm;
    delete xfcxForm;
    delete jhcxForm;
    delete spthForm;
    delete spjhForm;
    delete kccxForm;
    delete spxxForm;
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
    // Goods: the catalogue, stock, purchasing and the two movement queries.
    spxxForm->setDialogs(editlbForm, spxxlrForm);
    kccxForm->setDetailForm(kcxxqkForm);
    spjhForm->setLineForm(jhsplrForm);
    spthForm->setLineForm(thsplrForm);
    main->setCommandAction(QStringLiteral("商品基本信息"), [this] {
        spxxForm->prepare();
        ui::showModal(*spxxForm);
    });
    main->setCommandAction(QStringLiteral("商品库存查询"), [this] {
        kccxForm->prepare();
        ui::showModal(*kccxForm);
    });
    main->setCommandAction(QStringLiteral("商品进货"), [this] {
        spjhForm->prepare();
        ui::showModal(*spjhForm);
    });
    main->setCommandAction(QStringLiteral("商品退货"), [this] {
        spthForm->prepare();
        ui::showModal(*spthForm);
    });
    main->setCommandAction(QStringLiteral("商品采购查询"), [this] {
        jhcxForm->prepare();
        ui::showModal(*jhcxForm);
    });
    main->setCommandAction(QStringLiteral("商品消费查询"), [this] {
        xfcxForm->prepare();
        ui::showModal(*xfcxForm);
    });
    main->setCommandAction(QStringLiteral("版权信息"), [this] { ui::showModal(*bqxxForm); });
    main->setCommandAction(QStringLiteral("系统介绍"), [this] { ui::showModal(*rjjsForm); });
}
