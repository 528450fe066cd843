/*
 * Builds the main window and sends clicks on the menu, tool bar and side bar to one dispatcher,
 * runCommand. The controls are created first and carry only a command name; setCommandAction
 * registers the actions later, and refreshEnabled then switches the controls to match m_actions. A
 * click looks the name up again, passes the gate if the command has one, and runs the action.
 * Leaving goes through closeEvent, which asks, backs up and then calls the close callback, in that
 * order.
 */
#include "app/tmainform.h"

#include "app/commands.h"
#include "app/pictures.h"
#include "db/datamodule.h"
#include "core/clock.h"
#include "core/paths.h"
#include "core/settings.h"
#include "frontdesk/memberpanel.h"
#include "maintenance/exitbackup.h"
#include "maintenance/filecheck.h"
#include "ui/choosers.h"
#include "ui/gate.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

namespace {

struct MenuItem {
    const char* name;
    const char* caption;
};
struct Menu {
    const char* name;
    const char* caption;
    std::vector<MenuItem> items; // empty: an item of the bar itself
};

// The item names, not the captions, lead to the commands: N30 and N36 share the caption 会员来访统计 but
// are looked up separately. The table is built on the first call and lives until the program ends,
// so references to it stay valid.
const std::vector<Menu>& menus() {
    static const std::vector<Menu> all = {
        {"N2", "会员管理",
         {{"N31", "会员管理"}, {"N32", "会员交费统计"}, {"N33", "事件提醒"}, {"N34", "会员请假管理"},
          {"N35", "私教管理"}, {"N36", "会员来访统计"}}},
        {"N3", "统计报表",
         {{"N25", "会员消费统计"}, {"N26", "营业报表"}, {"N27", "衣柜查询管理"}, {"N28", "会籍顾问业绩"},
          {"N29", "兑换商品统计"}, {"N30", "会员来访统计"}}},
        {"N37", "商品设置",
         {{"N5", "商品基本信息"}, {"N19", "商品库存查询"}, {"N20", "商品进货"}, {"N21", "商品退货"},
          {"N22", "商品采购查询"}, {"N23", "商品消费查询"}}},
        {"N4", "系统设置", {{"N10", "会员类型设置"}, {"N24", "衣柜设置"}, {"N38", "员工设置"}, {"N39", "其它设置"}}},
        {"N6", "系统维护",
         {{"N11", "操作权限"}, {"N12", "数据备份"}, {"N13", "数据恢复"}, {"N14", "数据压缩"}, {"N15", "数据清理"}, {"N44", "操作日志"}}},
        {"N7", "版权注册", {{"N16", "版权信息"}, {"N18", "系统介绍"}}},
        {"N8", "设置输入法", {}},
        {"N1", "操作手册", {}},
        {"N9", "退出系统", {}},
    };
    return all;
}

// The command a menu item runs.
QString commandOfMenuItem(const char* item) {
    // The first row that lists the item wins; an item in no row gives an empty name.
    for (const app::CommandEntry& c : app::commandTable())
        for (const char* m : c.menuItems)
            if (qstrcmp(m, item) == 0) return QString::fromUtf8(c.name);
    return {};
}

// Group and item count from 1, as in the table, so the third item of the second group is (2, 3).
QString commandOfSideItem(int group, int item) {
    for (const app::CommandEntry& c : app::commandTable())
        for (const auto& s : c.sideItems)
            if (s.first == group && s.second == item) return QString::fromUtf8(c.name);
    return {};
}

// A role above Qt::UserRole cannot collide with Qt's own item data. It holds the command name that
// both the click handler and refreshEnabled read back.
constexpr int kCommandRole = Qt::UserRole + 1;

} // namespace

// The window keeps a reference to dm, so the data module must outlive it.
TmainForm::TmainForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("mainForm"));
    setWindowTitle(QStringLiteral("朴岸健身房管理系统V1.0版本"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    setFont(f);
    buildMenus();
    buildToolBar();

    auto* centre = new QWidget(this);
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    // The side bar has to exist before the first setCommandAction below, because refreshEnabled
    // walks m_side without testing it for null.
    buildSideBar();
    row->addWidget(m_side);
    m_panel = new frontdesk::MemberPanel(dm, centre);
    row->addWidget(m_panel, 1);
    setCentralWidget(centre);
    buildStatusBar();

    // Built-in commands of the main window itself.
    setCommandAction(QStringLiteral("操作手册"), [this] { N1Click(); });
    setCommandAction(QStringLiteral("退出系统"), [this] { N9Click(); });
}

void TmainForm::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const Menu& m : menus()) {
        if (m.items.empty()) {
            QAction* a = bar->addAction(QString::fromUtf8(m.caption));
            a->setObjectName(QString::fromLatin1(m.name));
            // The name is resolved once, here, and the handler captures the name rather than the
            // action. That lets the action be registered or replaced after the menu is built.
            const QString cmd = commandOfMenuItem(m.name);
            connect(a, &QAction::triggered, this, [this, cmd] { runCommand(cmd); });
            m_menuItems.insert(a->objectName(), a);
            continue;
        }
        QMenu* sub = bar->addMenu(QString::fromUtf8(m.caption));
        sub->setObjectName(QString::fromLatin1(m.name));
        // The drop-down's own action gets the same name and enters the map, so menuItem("N2")
        // finds the head of a menu as well as its items.
        sub->menuAction()->setObjectName(QString::fromLatin1(m.name));
        m_menuItems.insert(QString::fromLatin1(m.name), sub->menuAction());
        for (const MenuItem& it : m.items) {
            QAction* a = sub->addAction(QString::fromUtf8(it.caption));
            a->setObjectName(QString::fromLatin1(it.name));
            const QString cmd = commandOfMenuItem(it.name);
            connect(a, &QAction::triggered, this, [this, cmd] { runCommand(cmd); });
            m_menuItems.insert(a->objectName(), a);
        }
    }
}

void TmainForm::buildToolBar() {
    QToolBar* tb = addToolBar(QStringLiteral("ToolBar1"));
    tb->setObjectName(QStringLiteral("ToolBar1"));
    tb->setMovable(false);
    tb->setIconSize(QSize(70, 40));
    tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The pair without a name marks the separator between ToolButton5 and ToolButton6.
    const QList<QPair<QString, QString>> buttons = {
        {QStringLiteral("ToolButton1"), QStringLiteral("会员管理")}, {QStringLiteral("ToolButton2"), QStringLiteral("每日提醒")},
        {QStringLiteral("ToolButton3"), QStringLiteral("会员请假")}, {QStringLiteral("ToolButton4"), QStringLiteral("统计报表")},
        {QStringLiteral("ToolButton5"), QStringLiteral("其它设置")}, {QString(), QString()},
        {QStringLiteral("ToolButton6"), QStringLiteral("更改密码")}, {QStringLiteral("ToolButton7"), QStringLiteral("用户信息")},
        {QStringLiteral("ToolButton9"), QStringLiteral("换班登录")}, {QStringLiteral("ToolButton10"), QStringLiteral("退出系统")},
    };
    for (const auto& b : buttons) {
        if (b.first.isEmpty()) {
            tb->addSeparator();
            continue;
        }
        // The button is matched by its object name, so its caption may differ from the command's
        // name. The loop does not stop at a match: the last row naming the button decides.
        QString cmd;
        for (const app::CommandEntry& c : app::commandTable())
            if (QString::fromLatin1(c.toolButton) == b.first) cmd = QString::fromUtf8(c.name);
        auto* btn = new QToolButton(tb);
        btn->setObjectName(b.first);
        btn->setText(b.second);
        btn->setIcon(QIcon(app::commandPicture(b.second, QSize(70, 40))));
        btn->setIconSize(QSize(70, 40));
        btn->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        btn->setAutoRaise(true);
        connect(btn, &QToolButton::clicked, this, [this, cmd] { runCommand(cmd); });
        tb->addWidget(btn);
        m_toolButtons.insert(b.first, btn);
    }
}

void TmainForm::buildSideBar() {
    m_side = new QToolBox(this);
    m_side->setObjectName(QStringLiteral("SideBar1"));
    m_side->setFixedWidth(150);
    // Both counters are raised before use, so they start at 1 as commandOfSideItem expects.
    int g = 0;
    for (const app::SideGroup& group : app::sideGroups()) {
        ++g;
        auto* list = new QListWidget(m_side);
        list->setObjectName(QStringLiteral("SideGroup%1").arg(g));
        list->setViewMode(QListView::IconMode);
        list->setIconSize(QSize(32, 32));
        list->setFlow(QListView::TopToBottom);
        list->setMovement(QListView::Static);
        list->setGridSize(QSize(130, 62));
        list->setWrapping(false);
        int i = 0;
        for (const char* caption : group.items) {
            ++i;
            // Passing the list to the constructor appends the item and makes the list its owner.
            auto* item = new QListWidgetItem(QIcon(app::commandPicture(QString::fromUtf8(caption), QSize(32, 32))),
                                             QString::fromUtf8(caption), list);
            item->setData(kCommandRole, commandOfSideItem(g, i));
            // Each item fills its cell, picture and caption centred in the bar.
            item->setSizeHint(list->gridSize());
            item->setTextAlignment(Qt::AlignHCenter);
        }
        // A click on an item runs its command at once.
        connect(list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* it) { runCommand(it->data(kCommandRole).toString()); });
        m_side->addItem(list, QString::fromUtf8(group.caption));
    }
}

// The first panel keeps its fixed text; the second (operator) and third (club) stay blank until
// sign-in. Object names count from 1, the array from 0: StatusPanel2 is m_status[1].
void TmainForm::buildStatusBar() {
    QStatusBar* sb = statusBar();
    sb->setObjectName(QStringLiteral("StatusBar1"));
    const int widths[3] = {400, 160, 300};
    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(sb);
        m_status[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        m_status[i]->setFixedWidth(widths[i]);
        m_status[i]->setFrameShape(QFrame::Panel);
        m_status[i]->setFrameShadow(QFrame::Sunken);
        sb->addWidget(m_status[i]);
    }
    m_status[0]->setText(QStringLiteral(" 朴岸健身房管理系统：刷卡登记、会员交费、商品消费一体化管理"));
}

void TmainForm::FormCreate() {
    m_panel->FormCreate();
    m_dm.ADODS_qtsz.reopen();
    // Any value other than 0 switches unattended mode on. The data set is open only for this one
    // read.
    m_panel->setUnattended(m_dm.ADODS_qtsz.integer(QStringLiteral("无人值守")) != 0);
    m_dm.ADODS_qtsz.close();
}

// A second call with the same name replaces the earlier action. Every call updates all controls,
// so the order of registration does not matter.
void TmainForm::setCommandAction(const QString& name, std::function<void()> action) {
    m_actions.insert(name, std::move(action));
    refreshEnabled();
}

// A control is enabled exactly when its command has an action. Menu items and buttons are found
// through the table, side items through the name stored on them; a name without a control is
// skipped.
void TmainForm::refreshEnabled() {
    for (const app::CommandEntry& c : app::commandTable()) {
        const bool on = m_actions.contains(QString::fromUtf8(c.name));
        for (const char* m : c.menuItems)
            if (QAction* a = m_menuItems.value(QString::fromLatin1(m))) a->setEnabled(on);
        if (QToolButton* b = m_toolButtons.value(QString::fromLatin1(c.toolButton))) b->setEnabled(on);
    }
    for (int g = 0; g < m_side->count(); ++g) {
        // The cast holds because buildSideBar puts nothing but QListWidgets into the tool box.
        auto* list = static_cast<QListWidget*>(m_side->widget(g));
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* it = list->item(i);
            const bool on = m_actions.contains(it->data(kCommandRole).toString());
            it->setFlags(on ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags);
        }
    }
}

// A name missing from the table or without an action is ignored silently. The gate and the action
// both run inside ui::runHandler.
void TmainForm::runCommand(const QString& name) {
    const app::CommandEntry* entry = app::findCommand(name);
    auto action = m_actions.constFind(name);
    if (!entry || action == m_actions.constEnd()) return;
    ui::runHandler([&] {
        // An empty function name has the terminating zero as its first character, which skips the
        // gate. A refusal leaves the lambda before the action starts.
        if (*entry->function &&
            !ui::passGate(m_dm, QString::fromUtf8(entry->function), QString::fromUtf8(entry->denial)))
            return;
        (*action)();
    });
}

// An unknown name gives a null pointer, here and in toolButton.
QAction* TmainForm::menuItem(const QString& name) const { return m_menuItems.value(name); }

QToolButton* TmainForm::toolButton(const QString& name) const { return m_toolButtons.value(name); }

// Both numbers count from 1 and must name an existing item, since the pointers are used untested:
// (1, 1) is row 0 of page 0. The group is opened even when the item is disabled.
void TmainForm::clickSideItem(int group, int item) {
    auto* list = static_cast<QListWidget*>(m_side->widget(group - 1));
    m_side->setCurrentIndex(group - 1);
    QListWidgetItem* it = list->item(item - 1);
    // Emitting the list's own signal takes the same connection as a mouse click.
    if (it->flags() & Qt::ItemIsEnabled) Q_EMIT list->itemClicked(it);
}

// The caption shows the club, not the operator, and replaces the one set by the constructor. The
// operator's panel has its own setter so that it can change alone.
void TmainForm::showSignedIn(const QString& operatorName, const QString& clubName) {
    setWindowTitle(QStringLiteral("朴岸健身房管理系统5.2版     用户名称：") + clubName);
    m_status[2]->setText(QStringLiteral(" 本软件使用单位：") + clubName);
    setOperatorPanel(operatorName);
}

void TmainForm::setOperatorPanel(const QString& operatorName) {
    m_status[1]->setText(QStringLiteral(" 操作人员：") + operatorName);
}

void TmainForm::N1Click() {
    // The manual is installed beside the program file; a program folder moved elsewhere
    // (TOLVA_HOME) may hold its own copy, which is preferred.
    QString manual = core::manualFile();
    if (!QFileInfo::exists(manual))
        manual = QCoreApplication::applicationDirPath() + QStringLiteral("/readme.htm");
    if (!QFileInfo::exists(manual)) {
        ui::error(QStringLiteral("操作手册不存在！"));
        return;
    }
    // Without a viewer for web pages the system opens nothing and says nothing: tell the
    // operator where the file is instead.
    if (!ui::openDocument(manual))
        ui::error(QStringLiteral("无法打开操作手册，请用浏览器打开文件：") + QDir::toNativeSeparators(manual));
}

// Goes through closeEvent, so the menu, the tool button and the window's own close button all ask
// the same question.
void TmainForm::N9Click() { close(); }

void TmainForm::exitBackup() {
    const maintenance::ExitBackupResult r = maintenance::closeAndBackUp(
        m_dm, core::Settings(core::settingsFile()).backupFolder(), core::today());
    // A damaged file replaces no copy; the operator learns it now, not at the next restore.
    if (!r.problems.isEmpty())
        ui::warning(maintenance::damagedDatabaseNotice(r.problems,
                                                       maintenance::newestBackups(maintenance::backupFolders(), 3)));
}

// A refusal leaves m_exitConfirmed false, so the next attempt asks again.
void TmainForm::closeEvent(QCloseEvent* e) {
    if (m_exitConfirmed) {
        e->accept();
        return;
    }
    if (!ui::ask(QStringLiteral("您确定退出本系统吗？"))) {
        e->ignore();
        return;
    }
    // Set before the backup and the callback, so that a further close event is accepted at once,
    // without a second question or a second backup.
    m_exitConfirmed = true;
    e->accept();
    exitBackup();
    // The application does not quit with its last window, so accepting the event only closes this
    // one; ending the program is left to the callback. It comes after the backup, and is tested
    // because calling an empty std::function throws.
    if (m_closeProgram) m_closeProgram();
}
