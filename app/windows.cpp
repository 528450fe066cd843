#include "app/windows.h"

#include "app/panelactions.h"
#include "app/tbqxxform.h"
#include "app/tmainform.h"
#include "app/tsplashform.h"
#include "app/ttolvadmform.h"
#include "core/datetext.h"
#include "core/session.h"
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
#include "members/cardchange.h"
#include "members/payment.h"
#include "members/thyczform.h"
#include "members/thyjfform.h"
#include "members/tgjcxform.h"
#include "members/thyhkform.h"
#include "members/thyxxform.h"
#include "members/thyxxlrform.h"
#include "members/thyzxform.h"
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
#include "ops/actionlogview.h"
#include "ops/tczrzform.h"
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
#include "reminders/eventreminders.h"
#include "reminders/tmrtxform.h"
#include "reminders/tsjtxform.h"
#include "reminders/tzjtxform.h"
#include "sales/checkout.h"
#include "reports/layouts.h"
#include "reports/tvornpreview.h"
#include "settings/thydjszform.h"
#include "statistics/tdhsptjform.h"
#include "statistics/thjgwyjform.h"
#include "statistics/thylfform.h"
#include "statistics/thyxftjform.h"
#include "statistics/ttjbbform.h"
#include "statistics/tyybbform.h"
#include "settings/tklxszform.h"
#include "settings/tqtszform.h"
#include "settings/tsrfform.h"
#include "settings/tuserinfoform.h"
#include "ui/barchart.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace {

enum class NoMember { Warn, Ignore };

// A panel button that works on the panel's member. Without a member it says
// "请首先选择会员！" (or, with NoMember::Ignore, does nothing); with one it runs `open`
// and reads the panel again from the database when `open` reports that it saved.
void onMember(frontdesk::MemberPanel* panel, const QString& button,
              std::function<bool(const members::Member&)> open, NoMember none = NoMember::Warn) {
    panel->setButtonAction(button, [panel, open = std::move(open), none] {
        const std::optional<members::Member>& m = panel->member();
        if (!m) {
            if (none == NoMember::Warn) ui::warning(QStringLiteral("请首先选择会员！"));
            return;
        }
        if (open(*m)) panel->reload();
    });
}

// A back-office window that may change the panel's member behind its back (points, leave,
// lessons, a locker, payments, reminders): once it closes, the panel reads its member again.
void showThenReload(QDialog& window, frontdesk::MemberPanel* panel) {
    ui::showModal(window);
    if (panel->member()) panel->reload();
}

} // namespace

Windows::Windows(TtolvaDMForm& dm, TsplashForm* splash) {
    // Creation order: login, main window, management windows, about box, introduction,
    // entry and sign-in dialogs, pickers and reports. Each creation handler runs here.
    LoginForm = new TLoginForm(dm);
    LoginForm->setSplash(splash);
    LoginForm->FormCreate();
    mainForm = new TmainForm(dm);
    mainForm->FormCreate();
    hyxxForm = new ThyxxForm(dm);
    hyczForm = new ThyczForm(dm);
    sjtxForm = new TsjtxForm(dm);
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
    qtszForm = new TqtszForm(dm);
    bqxxForm = new TbqxxForm();
    rjjsForm = new TrjjsForm();
    hyxxlrForm = new ThyxxlrForm(dm);
    hyjfForm = new ThyjfForm(dm);
    hyzxForm = new ThyzxForm(dm);
    hyhkForm = new ThyhkForm(dm);
    zjtxForm = new TzjtxForm(dm);
    hyqjlrForm = new ThyqjlrForm(dm);
    gmsjForm = new TgmsjForm(dm);
    spxxlrForm = new TspxxlrForm(dm);
    kcxxqkForm = new TkcxxqkForm(dm);
    jhsplrForm = new TjhsplrForm(dm);
    thsplrForm = new TthsplrForm(dm);
    klxszForm = new TklxszForm(dm);
    zjygForm = new TzjygForm(dm);
    yglrForm = new TyglrForm(dm);
    userinfoForm = new TuserinfoForm(dm);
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
    gjcxForm = new TgjcxForm(dm);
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
    tjbbForm = new TtjbbForm();
    mrtxForm = new TmrtxForm(dm);
    photoForm = new TphotoForm();
    hydjForm = new ThydjForm();
    czygForm = new TczygForm(dm);
    ygxfForm = new TygxfForm(dm);
    hytgForm = new ThytgForm(dm);
    hythForm = new ThythForm(dm);
    hyxjForm = new ThyxjForm(dm);
    srfForm = new TsrfForm();
    czrzForm = new TczrzForm(dm);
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
    delete srfForm;
    delete mrtxForm;
    delete hydjForm;
    delete photoForm;
    delete gjcxForm;
    delete xzjsrForm;
    delete editlbForm;
    delete hytgForm;
    delete ygxfForm;
    delete czygForm;
    delete xzygForm;
    delete zjygForm;
    delete userinfoForm;
    delete klxszForm;
    delete thsplrForm;
    delete jhsplrForm;
    delete kcxxqkForm;
    delete spxxlrForm;
    delete hyhkForm;
    delete hyzxForm;
    delete hyjfForm;
    delete hyxxlrForm;
    delete ygszForm;
    delete zjtxForm;
    delete qtszForm;
    delete hydjszForm;
    delete czrzForm;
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
    delete sjtxForm;
    delete hyczForm;
    delete hyxxForm;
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
    app::connectPanelWindows(*main->panel(), xzjsrForm, hyxxlrForm, photoForm);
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
    // 补打小票: a payment's or a sale's receipt printed again from what was kept with it.
    panel->setButtonAction(QStringLiteral("N45"), [panel, &dm] {
        const db::Dataset& rows = dm.ADOQ_hyczjl;
        if (!panel->member() || !rows.isOpen() || rows.isEmpty() || rows.eof()) return;
        const std::optional<reports::Labels> receipt =
            members::reprintPaymentReceipt(dm, panel->member()->card, core::parseDateTime(rows.text(QStringLiteral("充值日期"))),
                                           core::session().operatorName, core::now());
        if (!receipt) {
            ui::warning(QStringLiteral("这笔交费没有可以补打的小票！"));
            return;
        }
        reports::preview(reports::layouts::ThyczdjreportForm(), nullptr, *receipt);
    });
    panel->setButtonAction(QStringLiteral("N46"), [panel, &dm] {
        const db::Dataset& rows = dm.ADOQ_hyxf;
        if (!panel->member() || !rows.isOpen() || rows.isEmpty() || rows.eof()) return;
        const std::optional<sales::Receipt> receipt =
            sales::reprintReceipt(dm, panel->member()->card, core::parseDateTime(rows.text(QStringLiteral("消费日期"))),
                                  core::session().operatorName, core::now());
        if (!receipt) {
            ui::warning(QStringLiteral("这笔消费没有可以补打的小票！"));
            return;
        }
        reports::preview(reports::layouts::TjzdreportForm(receipt->lineCount), receipt->rows.get(), receipt->labels);
    });
    // The member list: its entry, payment, query, card change and cancellation windows.
    // A change of a member's card, status or existence sends the front desk back to the
    // database: no check-in or sale goes against a card that moved or a status that changed.
    hyxxForm->setWindows(hyxxlrForm, hyjfForm, gjcxForm, hyhkForm, hyzxForm);
    // A card change asks for the member's password first, in the prompt of the sales.
    hyxxForm->setPasswordPrompt([this](const members::MemberCard& m, const QString& hash) {
        return srmmForm->check(m.card, m.name, m.status, m.expires.isValid() ? core::dateText(m.expires) : QString(),
                               hash);
    });
    hyxxForm->setMemberChanged([panel](const QString& oldCard, const QString& newCard) {
        if (!panel->member() || panel->member()->card != oldCard) return;
        if (newCard.isEmpty() || !panel->loadMember(newCard)) panel->clear();
    });
    main->setCommandAction(QStringLiteral("会员管理"), [this, panel] {
        hyxxForm->prepare();
        showThenReload(*hyxxForm, panel);
    });
    // Reminders: the 事件提醒 window, the entry window shared with the panel's 增加提醒
    // and 删除提醒, and the daily list.
    sjtxForm->setEntryForm(zjtxForm);
    // Its 高级查询 is the member list's: the members it lists are narrowed by it.
    sjtxForm->setAdvancedQuery([this]() -> std::optional<db::Filter> {
        gjcxForm->prepare();
        if (ui::showModal(*gjcxForm) != QDialog::Accepted) return std::nullopt;
        return gjcxForm->filter();
    });
    main->setCommandAction(QStringLiteral("事件提醒"), [this, panel] {
        sjtxForm->prepare();
        showThenReload(*sjtxForm, panel);
    });
    main->setCommandAction(QStringLiteral("每日提醒"), [this] { mrtxForm->showOnDemand(); });
    onMember(panel, QStringLiteral("BitBtn9"), [this](const members::Member& m) {
        zjtxForm->prepareAdd(m.card, m.name, m.type);
        return ui::showModal(*zjtxForm) == QDialog::Accepted;
    });
    panel->setButtonAction(QStringLiteral("BitBtn10"), [this, panel] {
        const std::optional<frontdesk::MemberPanel::ListedReminder> row = panel->listedReminder();
        if (row && zjtxForm->deleteListed(panel->member()->card, row->kindWord, row->when, row->content))
            panel->dropReminderRow();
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
    main->setCommandAction(QStringLiteral("会员交费统计"), [this, panel] {
        hyczForm->prepare();
        showThenReload(*hyczForm, panel);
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
    restoreForm->setPanelReset([panel] { panel->BitBtn4Click(); });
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
    main->setCommandAction(QStringLiteral("操作日志"), [this] {
        if (!ops::mayReadLog(core::session().operatorName)) {
            ui::error(ops::kLogReserved);
            return;
        }
        czrzForm->prepare();
        ui::showModal(*czrzForm);
    });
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
    main->setCommandAction(QStringLiteral("会员请假管理"), [this, panel] {
        hyqjForm->prepare();
        showThenReload(*hyqjForm, panel);
    });
    onMember(panel, QStringLiteral("BitBtn16"), [this](const members::Member& m) {
        hyqjlrForm->prepareFrontDesk(members::leaveMember(m));
        ui::showModal(*hyqjlrForm);
        return hyqjlrForm->saved();
    });
    onMember(
        panel, QStringLiteral("BitBtn18"),
        [this, &dm](const members::Member& m) { return hyxjForm->openFor(dm.ADOQ_hyqjhykh, members::leaveMember(m)); },
        NoMember::Ignore);
    onMember(
        panel, QStringLiteral("BitBtn17"),
        [&dm](const members::Member&) { return ThyqjForm::deleteSelected(dm, dm.ADOQ_hyqjhykh); },
        NoMember::Ignore);
    // Personal training: the management window and the panel's training tab.
    gmsjForm->setPicker(xzjsrForm);
    sjxfForm->setPicker(xzjsrForm);
    sjglForm->setWindows(gmsjForm, sjxfForm);
    main->setCommandAction(QStringLiteral("私教管理"), [this, panel] {
        sjglForm->prepare();
        showThenReload(*sjglForm, panel);
    });
    onMember(panel, QStringLiteral("BitBtn13"), [this](const members::Member& m) {
        gmsjForm->prepareFrontDesk(training::trainingMember(m));
        ui::showModal(*gmsjForm);
        return gmsjForm->saved();
    });
    onMember(panel, QStringLiteral("BitBtn15"), [this](const members::Member& m) {
        sjxfForm->prepareFrontDesk(training::trainingMember(m));
        ui::showModal(*sjxfForm);
        return sjxfForm->saved();
    });
    panel->setButtonAction(QStringLiteral("SpeedButton1"), [this, panel] {
        if (xzjlForm->openFor(panel->member() ? panel->member()->card : QString())) panel->reload();
    });
}

// Lockers: the catalogue and the management view from the menus; the member panel's
// locker button with its menu (renewal, return); member entry's locker picker.
void Windows::wireLockers(TtolvaDMForm& dm) {
    TmainForm* main = mainForm;
    frontdesk::MemberPanel* panel = main->panel();
    ygszForm->setEntryForm(zjygForm);
    main->setCommandAction(QStringLiteral("衣柜设置"), [this] {
        ygszForm->prepare();
        ui::showModal(*ygszForm);
    });
    czygForm->setMemberPicker(xzjsrForm);
    ygglForm->setWindows(czygForm, ygxfForm, hytgForm);
    main->setCommandAction(QStringLiteral("衣柜查询管理"), [this, panel] {
        ygglForm->prepare();
        showThenReload(*ygglForm, panel);
    });
    hyxxlrForm->setLockerPicker([this](const QString& card, const QString& name, const QString& type) {
        return xzygForm->openForNewMember({card, name, type});
    });

    onMember(panel, QStringLiteral("SpeedButton2"), [this, panel](const members::Member& m) {
        // A member who has a locker is offered its renewal and return.
        if (!m.locker.isEmpty()) {
            panel->PopupMenu2->popup(QCursor::pos());
            return false;
        }
        return xzygForm->openFromFrontDesk({m.card, m.name, m.type});
    });
    onMember(panel, QStringLiteral("N40"), [this, &dm](const members::Member& m) {
        const std::optional<lockers::RunningRental> r = lockers::rentalOfMember(dm, m.card, m.locker);
        if (!r) {
            ui::warning(lockers::kNoRental);
            return false;
        }
        ygxfForm->prepare(TygxfForm::FrontDesk, *r);
        ui::showModal(*ygxfForm);
        return ygxfForm->saved();
    });
    onMember(panel, QStringLiteral("N41"), [this, &dm](const members::Member& m) {
        const std::optional<lockers::RunningRental> r = lockers::rentalOfMember(dm, m.card, m.locker);
        if (!r) {
            ui::warning(lockers::kNoRentalToReturn);
            return false;
        }
        hytgForm->prepare(ThytgForm::FrontDesk, *r);
        ui::showModal(*hytgForm);
        return hytgForm->saved();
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
    // "点击这里设置" in the points-for-membership window opens the other settings.
    jfdhhjForm->setSettingsWindow([this] { return qtszForm->openFromPointsWindow().has_value(); });
    panel->setButtonAction(QStringLiteral("BitBtn11"), [this, panel] {
        if (dhspForm->openFor(panel->member())) panel->reload();
    });
    onMember(
        panel, QStringLiteral("BitBtn12"),
        [&dm](const members::Member&) { return TdhspForm::deleteSelected(dm, dm.ADOQ_dhsp); }, NoMember::Ignore);
}

// Statistics: the five windows from the menus and the side bar, and the hub on the tool
// bar whose buttons run those same commands (gate and preparation included).
void Windows::wireStatistics() {
    // Charts go to the printer as the document the reports print, their text readable.
    ui::BarChart::printDocument = reports::printPaintedPage;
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
