#include "app/windows.h"

#include "app/tbqxxform.h"
#include "app/tmainform.h"
#include "app/tsplashform.h"
#include "app/ttolvadmform.h"
#include "core/clock.h"
#include "core/session.h"
#include "db/datamodule.h"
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
#include "reminders/eventreminders.h"
#include "reminders/tmrtxform.h"
#include "reminders/tsjtxform.h"
#include "reminders/tzjtxform.h"
#include "settings/thydjszform.h"
#include "settings/tklxszform.h"
#include "settings/tqtszform.h"
#include "settings/tsrfform.h"
#include "settings/tuserinfoform.h"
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
    sjtxForm = new TsjtxForm(dm);
    spxxForm = new TspxxForm(dm);
    kccxForm = new TkccxForm(dm);
    spjhForm = new TspjhForm(dm);
    spthForm = new TspthForm(dm);
    jhcxForm = new TjhcxForm(dm);
    xfcxForm = new TxfcxForm(dm);
    hydjszForm = new ThydjszForm(dm);
    qtszForm = new TqtszForm(dm);
    bqxxForm = new TbqxxForm();
    rjjsForm = new TrjjsForm();
    hyxxlrForm = new ThyxxlrForm(dm);
    hyjfForm = new ThyjfForm(dm);
    zjtxForm = new TzjtxForm(dm);
    spxxlrForm = new TspxxlrForm(dm);
    kcxxqkForm = new TkcxxqkForm(dm);
    jhsplrForm = new TjhsplrForm(dm);
    thsplrForm = new TthsplrForm(dm);
    klxszForm = new TklxszForm(dm);
    userinfoForm = new TuserinfoForm(dm);
    reloginForm = new TreloginForm(dm);
    changemmForm = new TchangemmForm(dm);
    czszForm = new TczszForm(dm);
    gzrysingleForm = new TgzrysingleForm(dm);
    czszForm->setEntryForm(gzrysingleForm);
    editlbForm = new TeditlbForm(dm);
    xzjsrForm = new TxzjsrForm(dm);
    photoForm = new TphotoForm();
    hydjForm = new ThydjForm();
    mrtxForm = new TmrtxForm(dm);
    srfForm = new TsrfForm();
    wireCommands(dm);
}

Windows::~Windows() {
    delete srfForm;
    delete mrtxForm;
    delete hydjForm;
    delete photoForm;
    delete xzjsrForm;
    delete editlbForm;
    delete userinfoForm;
    delete klxszForm;
    delete thsplrForm;
    delete jhsplrForm;
    delete kcxxqkForm;
    delete spxxlrForm;
    delete zjtxForm;
    delete hyjfForm;
    delete hyxxlrForm;
    delete qtszForm;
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
    delete sjtxForm;
    delete hyczForm;
    delete mainForm;
    delete LoginForm;
}

void Windows::wireCommands(TtolvaDMForm& dm) {
    TmainForm* main = mainForm;
    LoginForm->setSignedIn([this, main](const QString& op, const QString& club) {
        main->showSignedIn(op, club);
        // Without a window manager a maximise request is ignored: start at the screen's
        // working area so the panel gets the whole desk either way.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            main->setGeometry(screen->availableGeometry());
        main->showMaximized();
        mrtxForm->showAfterLogin();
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
    // Reminders: the 事件提醒 window, the entry window shared with the panel's 增加提醒
    // and 删除提醒, and the daily list.
    sjtxForm->setEntryForm(zjtxForm);
    main->setCommandAction(QStringLiteral("事件提醒"), [this] {
        sjtxForm->prepare();
        ui::showModal(*sjtxForm);
    });
    main->setCommandAction(QStringLiteral("每日提醒"), [this] { mrtxForm->showOnDemand(); });
    panel->setButtonAction(QStringLiteral("BitBtn9"), [this, panel] {
        const auto& m = panel->member();
        if (!m) {
            ui::warning(QStringLiteral("请首先选择会员！"));
            return;
        }
        zjtxForm->prepareAdd(m->card, m->name, m->type);
        if (ui::showModal(*zjtxForm) == QDialog::Accepted) panel->reload();
    });
    panel->setButtonAction(QStringLiteral("BitBtn10"), [panel, &dm] {
        db::Dataset& list = dm.ADODS_hytx;
        if (!panel->member() || !list.isOpen() || list.isEmpty() || list.eof()) return;
        if (reminders::isExpiryRow(list.text(QStringLiteral("提醒类型")))) {
            ui::warning(QStringLiteral("该类型的提醒不能删除！"));
            return;
        }
        if (!ui::confirmDelete()) return;
        reminders::deleteMemberReminders(dm, panel->member()->card, list.text(QStringLiteral("提醒时间")),
                                         list.text(QStringLiteral("提醒内容")), core::session().operatorName,
                                         core::now());
        // The row leaves the list; a birthday row, which no stored reminder matches,
        // comes back when the member's list is next built.
        list.deleteCurrent();
    });
    // Settings: other settings (unattended mode applied to the panel at once), the club's
    // name and contacts, the input method.
    qtszForm->setApplyUnattended([panel](bool on) { panel->setUnattended(on); });
    main->setCommandAction(QStringLiteral("其它设置"), [this] {
        qtszForm->prepare();
        ui::showModal(*qtszForm);
    });
    userinfoForm->setClubRenamed([main](const QString& club) { main->showSignedIn(core::session().operatorName, club); });
    main->setCommandAction(QStringLiteral("用户信息"), [this] {
        userinfoForm->prepare();
        ui::showModal(*userinfoForm);
    });
    main->setCommandAction(QStringLiteral("设置输入法"), [this] {
        srfForm->prepare();
        ui::showModal(*srfForm);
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
