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
#include "ops/tczszform.h"
#include "ops/tgzrysingleform.h"
#include "ops/tloginform.h"
#include "ops/treloginform.h"
#include "settings/thydjszform.h"
#include "statistics/tdhsptjform.h"
#include "statistics/thjgwyjform.h"
#include "statistics/thylfform.h"
#include "statistics/thyxftjform.h"
#include "statistics/ttjbbform.h"
#include "statistics/tyybbform.h"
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
    hyqjForm = new ThyqjForm(dm);
    sjglForm = new TsjglForm(dm);
    hylfForm = new ThylfForm(dm);
    hyxftjForm = new ThyxftjForm(dm);
    yybbForm = new TyybbForm(dm);
    ygglForm = new TygglForm(dm);
    hjgwyjForm = new ThjgwyjForm(dm);
    dhsptjForm = new TdhsptjForm(dm);
    spxxForm = new TspxxForm(dm);
    kccxForm = new TkccxForm(dm);
    spjhForm = new TspjhForm(dm);
    spthForm = new TspthForm(dm);
    jhcxForm = new TjhcxForm(dm);
    xfcxForm = new TxfcxForm(dm);
    hydjszForm = new ThydjszForm(dm);
    ygszForm = new TygszForm(dm);
    yuangszForm = new TyuangszForm(dm);
    bqxxForm = new TbqxxForm();
    rjjsForm = new TrjjsForm();
    hyxxlrForm = new ThyxxlrForm(dm);
    hyjfForm = new ThyjfForm(dm);
    hyqjlrForm = new ThyqjlrForm(dm);
    gmsjForm = new TgmsjForm(dm);
    spxxlrForm = new TspxxlrForm(dm);
    kcxxqkForm = new TkcxxqkForm(dm);
    jhsplrForm = new TjhsplrForm(dm);
    thsplrForm = new TthsplrForm(dm);
    klxszForm = new TklxszForm(dm);
    zjygForm = new TzjygForm(dm);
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
    zwlrForm = new TzwlrForm(dm);
    editlbForm = new TeditlbForm(dm);
    xzygForm = new TxzygForm(dm);
    xzjsrForm = new TxzjsrForm(dm);
    sjxfForm = new TsjxfForm(dm);
    xzjlForm = new TxzjlForm(dm);
    tjbbForm = new TtjbbForm();
    photoForm = new TphotoForm();
    hydjForm = new ThydjForm();
    czygForm = new TczygForm(dm);
    ygxfForm = new TygxfForm(dm);
    hytgForm = new ThytgForm(dm);
    hyxjForm = new ThyxjForm(dm);
    wireCommands(dm);
}

Windows::~Windows() {
    delete hyxjForm;
    delete tjbbForm;
    delete dhsptjForm;
    delete hjgwyjForm;
    delete yybbForm;
    delete hyxftjForm;
    delete hylfForm;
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
    delete hytgForm;
    delete ygxfForm;
    delete czygForm;
    delete xzygForm;
    delete zjygForm;
    delete klxszForm;
    delete thsplrForm;
    delete jhsplrForm;
    delete kcxxqkForm;
    delete spxxlrForm;
    delete hyjfForm;
    delete hyxxlrForm;
    delete ygszForm;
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
    wireLockers(dm);
    wireStatistics();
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

// Statistics: the five windows from the menus and the side bar, and the hub on the tool
// bar whose buttons run those same commands (gate and preparation included).
void Windows::wireStatistics() {
    TmainForm* main = mainForm;
    main->setCommandAction(QStringLiteral("会员来访统计"), [this] {
        hylfForm->prepare();
        ui::showModal(*hylfForm);
    });
    main->setCommandAction(QStringLiteral("会员消费统计"), [this] {
        hyxftjForm->prepare();
        ui::showModal(*hyxftjForm);
    });
    main->setCommandAction(QStringLiteral("营业报表"), [this] {
        yybbForm->prepare();
        ui::showModal(*yybbForm);
    });
    main->setCommandAction(QStringLiteral("会籍顾问业绩"), [this] {
        hjgwyjForm->prepare();
        ui::showModal(*hjgwyjForm);
    });
    main->setCommandAction(QStringLiteral("兑换商品统计"), [this] {
        dhsptjForm->prepare();
        ui::showModal(*dhsptjForm);
    });
    tjbbForm->setRunCommand([main](const QString& command) { main->runCommand(command); });
    main->setCommandAction(QStringLiteral("统计报表"), [this] { ui::showModal(*tjbbForm); });
}
