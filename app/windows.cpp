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
#include "members/leave.h"
#include "members/thyqjform.h"
#include "members/thyqjlrform.h"
#include "members/thyxjform.h"
#include "settings/tyglrform.h"
#include "settings/tyuangszform.h"
#include "settings/tzwlrform.h"
#include "training/lessons.h"
#include "training/tgmsjform.h"
#include "training/tsjglform.h"
#include "training/tsjxfform.h"
#include "training/txzjlform.h"
#include "ops/tchangemmform.h"
#include "sales/tdhspform.h"
#include "sales/thyxfform.h"
#include "sales/thythform.h"
#include "sales/tjfdhhjform.h"
#include "sales/tlhjzform.h"
#include "sales/tsrmmform.h"
#include "sales/txgxfform.h"
#include "sales/txjjzform.h"
#include "sales/tzjdhspform.h"
#include "ops/tczszform.h"
#include "ops/tgzrysingleform.h"
#include "ops/tloginform.h"
#include "ops/treloginform.h"
#include "settings/thydjszform.h"
#include "settings/tklxszform.h"
#include "ui/modal.h"
#include "ui/prompts.h"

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
    hyqjForm = new ThyqjForm(dm);
    sjglForm = new TsjglForm(dm);
    hydjszForm = new ThydjszForm(dm);
    yuangszForm = new TyuangszForm(dm);
    bqxxForm = new TbqxxForm();
    rjjsForm = new TrjjsForm();
    hyxxlrForm = new ThyxxlrForm(dm);
    hyjfForm = new ThyjfForm(dm);
    spxxlrForm = new TspxxlrForm(dm);
    kcxxqkForm = new TkcxxqkForm(dm);
    jhsplrForm = new TjhsplrForm(dm);
    thsplrForm = new TthsplrForm(dm);
    hyqjlrForm = new ThyqjlrForm(dm);
    gmsjForm = new TgmsjForm(dm);
    klxszForm = new TklxszForm(dm);
    yglrForm = new TyglrForm(dm);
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
    editlbForm = new TeditlbForm(dm);
    zwlrForm = new TzwlrForm(dm);
    xzjsrForm = new TxzjsrForm(dm);
    sjxfForm = new TsjxfForm(dm);
    xzjlForm = new TxzjlForm(dm);
    hyxfForm = new ThyxfForm(dm);
    dhspForm = new TdhspForm(dm);
    xgxfForm = new TxgxfForm(dm);
    srmmForm = new TsrmmForm();
    xjjzForm = new TxjjzForm();
    lhjzForm = new TlhjzForm();
    zjdhspForm = new TzjdhspForm(dm);
    jfdhhjForm = new TjfdhhjForm(dm);
    photoForm = new TphotoForm();
    hydjForm = new ThydjForm();
    hythForm = new ThythForm(dm);
    hyxjForm = new ThyxjForm(dm);
    wireCommands(dm);
}

Windows::~Windows() {
    delete hyxjForm;
    delete hythForm;
    delete jfdhhjForm;
    delete zjdhspForm;
    delete lhjzForm;
    delete xjjzForm;
    delete srmmForm;
    delete xgxfForm;
    delete dhspForm;
    delete hyxfForm;
    delete xzjlForm;
    delete sjxfForm;
    delete zwlrForm;
    delete yglrForm;
    delete gmsjForm;
    delete hyqjlrForm;
    delete yuangszForm;
    delete sjglForm;
    delete hyqjForm;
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
    wireLeaveAndTraining(dm);
    wireSales(dm);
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

void Windows::wireLeaveAndTraining(TtolvaDMForm& dm) {
    TmainForm* main = mainForm;
    frontdesk::MemberPanel* panel = main->panel();
    // Staff and positions.
    yuangszForm->setEntryForm(yglrForm);
    yglrForm->setPositionForm(zwlrForm);
    main->setCommandAction(QStringLiteral("员工设置"), [this] {
        yuangszForm->prepare();
        ui::showModal(*yuangszForm);
    });
    // Leave: the management window and the panel's leave tab.
    hyqjlrForm->setPicker(xzjsrForm);
    hyqjForm->setWindows(hyqjlrForm, hyxjForm);
    main->setCommandAction(QStringLiteral("会员请假管理"), [this] {
        hyqjForm->prepare();
        ui::showModal(*hyqjForm);
    });
    panel->setButtonAction(QStringLiteral("BitBtn16"), [this, panel] {
        if (!panel->member()) {
            ui::warning(QStringLiteral("请首先选择会员！"));
            return;
        }
        hyqjlrForm->prepareFrontDesk(members::leaveMember(*panel->member()));
        ui::showModal(*hyqjlrForm);
        if (hyqjlrForm->saved()) panel->reload();
    });
    panel->setButtonAction(QStringLiteral("BitBtn18"), [this, panel, &dm] {
        if (!panel->member()) return;
        if (hyxjForm->openFor(dm.ADOQ_hyqjhykh, members::leaveMember(*panel->member()))) panel->reload();
    });
    panel->setButtonAction(QStringLiteral("BitBtn17"), [panel, &dm] {
        if (!panel->member()) return;
        if (ThyqjForm::deleteSelected(dm, dm.ADOQ_hyqjhykh)) panel->reload();
    });
    // Personal training: the management window and the panel's training tab.
    gmsjForm->setPicker(xzjsrForm);
    sjxfForm->setPicker(xzjsrForm);
    sjglForm->setWindows(gmsjForm, sjxfForm);
    main->setCommandAction(QStringLiteral("私教管理"), [this] {
        sjglForm->prepare();
        ui::showModal(*sjglForm);
    });
    panel->setButtonAction(QStringLiteral("BitBtn13"), [this, panel] {
        if (!panel->member()) {
            ui::warning(QStringLiteral("请首先选择会员！"));
            return;
        }
        gmsjForm->prepareFrontDesk(training::trainingMember(*panel->member()));
        ui::showModal(*gmsjForm);
        if (gmsjForm->saved()) panel->reload();
    });
    panel->setButtonAction(QStringLiteral("BitBtn15"), [this, panel] {
        if (!panel->member()) {
            ui::warning(QStringLiteral("请首先选择会员！"));
            return;
        }
        sjxfForm->prepareFrontDesk(training::trainingMember(*panel->member()));
        ui::showModal(*sjxfForm);
        if (sjxfForm->saved()) panel->reload();
    });
    panel->setButtonAction(QStringLiteral("SpeedButton1"), [this, panel] {
        if (xzjlForm->openFor(panel->member() ? panel->member()->card : QString())) panel->reload();
    });
}

void Windows::wireSales(TtolvaDMForm& dm) {
    frontdesk::MemberPanel* panel = mainForm->panel();
    // The panel's goods-consumption tab: sales and returns of the panel's member; after a
    // checkout the panel reads the member and its tabs again.
    hyxfForm->setDialogs(srmmForm, xgxfForm, xjjzForm, lhjzForm);
    hythForm->setDialogs(srmmForm, xgxfForm, xjjzForm, lhjzForm);
    panel->setButtonAction(QStringLiteral("BitBtn6"), [this, panel] {
        if (hyxfForm->openFor(panel->member())) panel->reload();
    });
    panel->setButtonAction(QStringLiteral("BitBtn19"), [this, panel] {
        if (hythForm->openFor(panel->member())) panel->reload();
    });
    // The exchanged-goods tab: points spent on goods and membership days, and an
    // exchange deleted again.
    dhspForm->setDialogs(zjdhspForm, jfdhhjForm);
    panel->setButtonAction(QStringLiteral("BitBtn11"), [this, panel] {
        if (dhspForm->openFor(panel->member())) panel->reload();
    });
    panel->setButtonAction(QStringLiteral("BitBtn12"), [panel, &dm] {
        if (!panel->member()) return;
        if (TdhspForm::deleteSelected(dm, dm.ADOQ_dhsp)) panel->reload();
    });
}
