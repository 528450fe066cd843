/*
 * Shows one member at the front desk: a card box, nineteen captioned values and eight grids over
 * datasets of the data module, with the buttons that act on the member. m_member holds the loaded
 * member; fill looks it up, renders the values and refreshes the tabs, reload repeats that for the
 * held card, and clear empties everything but the card box. Database work started by a click or a
 * swipe runs through act, which also says how to bring the panel back to a known state. Buttons
 * served from elsewhere start disabled and are enabled when setButtonAction installs their action.
 */
#include "frontdesk/memberpanel.h"

#include "core/clock.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "frontdesk/cardlookup.h"
#include "frontdesk/checkin.h"
#include "frontdesk/duereminders.h"
#include "frontdesk/thydjform.h"
#include "members/picture.h"
#include "ui/dbgrid.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/gate.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <algorithm>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace frontdesk {
namespace {

const QString kNoMember = QStringLiteral("请首先选择会员！");
// The value columns of the panel: the least width of a value and the gap before a caption.
constexpr int kValueWidth = 120;
constexpr int kColumnGap = 8;
// Shared by BitBtn5Click and unattendedCheckIn, so that both ask for the same right.
const QString kCheckInFunction = QStringLiteral("健身登记");
const QString kCheckInDenial = QStringLiteral("对不起，您无权进行健身登记操作！");

// The buttons whose windows other parts of the program provide: their permission gate
// (empty: none) and denial.
struct LaterButton {
    // The object name, by which the constructor finds the button or menu entry and setButtonAction
    // addresses it.
    const char* name;
    const char* function;
    const char* denial;
};
// The names must match the object names given in buildValues and buildTabs. The constructor passes
// over a name it cannot find, and setButtonAction then ignores it too.
const LaterButton kLaterButtons[] = {
    {"BitBtn6", "增加消费", "对不起，您无权进行增加消费操作！"},
    {"BitBtn19", "会员退货", "对不起，您无权进行会员退货操作！"},
    {"BitBtn7", "增加交费", "对不起，您无权进行增加交费操作！"},
    {"BitBtn8", "", ""},
    {"BitBtn9", "增加提醒", "对不起，您无权进行增加提醒操作！"},
    {"BitBtn10", "删除提醒", "对不起，您无权进行删除提醒操作！"},
    {"BitBtn11", "增加兑换商品", "对不起，您无权进行增加兑换商品操作！"},
    {"BitBtn12", "删除兑换商品", "对不起，您无权进行删除兑换商品操作！"},
    {"BitBtn13", "购买私教", "对不起，您无权进行购买私教操作！"},
    {"BitBtn15", "", ""},
    {"BitBtn16", "会员请假", "对不起，您无权进行会员请假操作！"},
    {"BitBtn17", "删除请假", "对不起，您无权进行删除请假操作！"},
    {"BitBtn18", "会员销假", "对不起，您无权进行会员销假操作！"},
    {"SpeedButton1", "", ""},
    {"SpeedButton2", "", ""},
    {"N40", "", ""},
    {"N41", "", ""},
    {"N45", "", ""}, // 补打小票 of a payment
    {"N46", "", ""}, // 补打小票 of a sale or return
};

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    QPushButton* b = ui::button(parent, name, caption);
    b->setMinimumWidth(80);
    return b;
}

// A row of buttons above one grid, filling `box`.
template <class Box> Box* withButtonsAndGrid(Box* box, std::initializer_list<QPushButton*> buttons, ui::DBGrid* grid) {
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons) {
        // The buttons were created as children of the panel and the grid as a child of the tab
        // widget; from here on `box` owns them.
        b->setParent(box);
        row->addWidget(b);
    }
    row->addStretch(1);
    l->addLayout(row);
    grid->setParent(box);
    l->addWidget(grid, 1);
    return box;
}

// A tab page: a row of buttons above one grid.
QWidget* gridPage(QWidget* parent, std::initializer_list<QPushButton*> buttons, ui::DBGrid* grid) {
    return withButtonsAndGrid(new QWidget(parent), buttons, grid);
}

// A captioned half of a tab page.
QGroupBox* gridGroup(QWidget* parent, const QString& caption, std::initializer_list<QPushButton*> buttons,
                     ui::DBGrid* grid) {
    return withButtonsAndGrid(new QGroupBox(caption, parent), buttons, grid);
}

} // namespace

// The values and tabs are built before anything is connected, because the connections need the
// buttons and N42, and the last loop searches the finished widget tree by object name.
MemberPanel::MemberPanel(db::DataModule& dm, QWidget* parent) : QWidget(parent), m_dm(dm) {
    setObjectName(QStringLiteral("MemberPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    auto* top = new QGroupBox(this);
    top->setObjectName(QStringLiteral("GroupBox1"));
    auto* tl = new QVBoxLayout(top);
    auto* cardRow = new QHBoxLayout;
    Edit1 = ui::make<QLineEdit>(top, "Edit1");
    Edit1->setFixedWidth(200);
    ui::keepEnter(Edit1);
    // The filter sees Enter before the line edit does and starts the lookup from there.
    Edit1->installEventFilter(this);
    BitBtn1 = button(top, "BitBtn1", QStringLiteral("浏览会员"));
    BitBtn2 = button(top, "BitBtn2", QStringLiteral("添加会员"));
    BitBtn3 = button(top, "BitBtn3", QStringLiteral("修改会员"));
    BitBtn4 = button(top, "BitBtn4", QStringLiteral("清除信息"));
    BitBtn14 = button(top, "BitBtn14", QStringLiteral("会员照片"));
    cardRow->addWidget(Edit1);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn14}) cardRow->addWidget(b);
    cardRow->addStretch(1);
    tl->addLayout(cardRow);
    buildValues(top);
    outer->addWidget(top);

    buildTabs();
    outer->addWidget(PageControl1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn14, &QPushButton::clicked, this, [this] { BitBtn14Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(N42, &QAction::triggered, this, [this] { N42Click(); });

    for (const LaterButton& b : kLaterButtons) {
        const QString name = QString::fromLatin1(b.name);
        // QAbstractButton covers both the push buttons and the two tool buttons. Menu entries are
        // actions, not widgets, so they need the second search.
        QObject* o = findChild<QAbstractButton*>(name);
        if (!o) o = findChild<QAction*>(name);
        if (!o) continue;
        m_laterButtons.insert(name, o);
        if (auto* a = qobject_cast<QAction*>(o)) {
            a->setEnabled(false);
            // The connection carries the name and not the action, so runAction finds whatever is
            // installed at the time of the click and setButtonAction never has to reconnect.
            connect(a, &QAction::triggered, this, [this, name] { runAction(name); });
        } else if (auto* btn = qobject_cast<QAbstractButton*>(o)) {
            btn->setEnabled(false);
            connect(btn, &QAbstractButton::clicked, this, [this, name] { runAction(name); });
        }
    }
}

void MemberPanel::buildValues(QWidget* box) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    // The cast relies on the caller having given `box` a QVBoxLayout, as the constructor does.
    static_cast<QVBoxLayout*>(box->layout())->addLayout(grid);
    // Index i stands for Label(25 + i) in both arrays. valueLabel and the texts from panelTexts
    // follow the same order, so a value inserted in the middle has to be inserted in all of them.
    const QString captions[19] = {
        QStringLiteral("会员卡号："), QStringLiteral("会员名称："), QStringLiteral("会员类型："),
        QStringLiteral("会员状态："), QStringLiteral("累计刷卡："), QStringLiteral("卡内余额："),
        QStringLiteral("会员积分："), QStringLiteral("剩余次数："), QStringLiteral("开卡日期："),
        QStringLiteral("到期日期："), QStringLiteral("有效时段："), QStringLiteral("上次来访："),
        QStringLiteral("健身教练："), QStringLiteral("会籍顾问："), QStringLiteral("衣柜编号："),
        QStringLiteral("衣柜效期："), QStringLiteral("移动电话："), QStringLiteral("固定电话："),
        QStringLiteral("提示信息：")};
    QLabel** values[19] = {&Label25, &Label26, &Label27, &Label28, &Label29, &Label30, &Label31,
                           &Label32, &Label33, &Label34, &Label35, &Label36, &Label37, &Label38,
                           &Label39, &Label40, &Label41, &Label42, &Label43};
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < 19; ++i) {
        // Four columns of five, filled top to bottom; the hint takes the last two rows
        // of the fourth column so that it can wrap.
        const int col = i / 5;
        // Each column takes two grid columns, the caption and then the value. Index 7 (Label32)
        // gives column 1, row 2, so its caption goes into grid column 2 and its value into 3.
        const int row = i % 5;
        auto* caption = new QLabel(captions[i], box);
        caption->setObjectName(QStringLiteral("Caption%1").arg(25 + i));
        caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // A gap between the columns, so that a picker button stays with its own value.
        if (col > 0) caption->setContentsMargins(kColumnGap, 0, 0, 0);
        auto* value = new QLabel(box);
        value->setObjectName(QStringLiteral("Label%1").arg(25 + i));
        // Names and remarks are shown as typed, never read as markup.
        value->setTextFormat(Qt::PlainText);
        value->setFont(bold);
        QPalette pal = value->palette();
        pal.setColor(QPalette::WindowText, i < 2 ? QColor(255, 0, 0) : QColor(0, 0, 255));
        value->setPalette(pal);
        // As wide as the longest value a card shows (a last-visit time, a phone number);
        // the hint wraps within whatever its place gives it.
        value->setMinimumWidth(i == 18 ? 0 : kValueWidth);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        *values[i] = value;
        if (i == 18) {
            // The hint wraps inside its place and never pushes the panel taller, so the
            // grids below stay where they are from one card to the next.
            value->setWordWrap(true);
            value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            m_hintCaption = caption;
            continue; // placed by placeHint
        }
        grid->addWidget(caption, row, col * 2);
        if (i == 12 || i == 14) {
            // The coach and the locker carry their pickers beside the value.
            auto* cell = new QHBoxLayout;
            cell->setSpacing(2);
            auto* pick = ui::make<QToolButton>(box, i == 12 ? "SpeedButton1" : "SpeedButton2");
            pick->setText(QStringLiteral("…"));
            pick->setToolTip(i == 12 ? QStringLiteral("选择教练") : QStringLiteral("选择衣柜"));
            pick->setFixedSize(20, 18);
            (i == 12 ? SpeedButton1 : SpeedButton2) = pick;
            cell->addWidget(value);
            cell->addWidget(pick);
            cell->addStretch(1);
            grid->addLayout(cell, row, col * 2 + 1);
        } else {
            grid->addWidget(value, row, col * 2 + 1);
        }
    }
    // Grid column 7 holds the values of the fourth column and takes the spare width, which gives
    // the hint room.
    grid->setColumnStretch(7, 1);
    // Rows tall enough that the hint's two rows hold three lines of text.
    const int line = QFontMetrics(bold).lineSpacing();
    // Two rows and the spacing between them must hold three lines; the + 1 rounds up. With a line
    // of 17 and a spacing of 6, (51 - 6 + 1) / 2 = 23, and 23 + 6 + 23 = 52 covers the 51 needed.
    for (int r = 0; r < 5; ++r) grid->setRowMinimumHeight(r, (3 * line - grid->verticalSpacing() + 1) / 2);
    // placeHint works on m_values, so the member is set before the call.
    m_values = grid;
    placeHint(true);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    N40 = PopupMenu2->addAction(QStringLiteral("衣柜续费"));
    N40->setObjectName(QStringLiteral("N40"));
    N41 = PopupMenu2->addAction(QStringLiteral("会员退柜"));
    N41->setObjectName(QStringLiteral("N41"));
    // Label39 is the locker number, index 14, hence the rental entries in its menu.
    Label39->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Label39, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(Label39->mapToGlobal(p)); });
}

// Moves the hint and its caption between two places of the same grid. Both are taken out first;
// for a widget not yet in the grid, as on the call from buildValues, removeWidget does nothing.
void MemberPanel::placeHint(bool beside) {
    m_values->removeWidget(m_hintCaption);
    m_values->removeWidget(Label43);
    const int line = QFontMetrics(Label43->font()).lineSpacing();
    if (beside) {
        // The last two rows of the fourth column.
        m_values->addWidget(m_hintCaption, 3, 6);
        m_values->addWidget(Label43, 3, 7, 2, 1);
        // Without the reset the emptied row would keep the height it was given for the hint.
        m_values->setRowMinimumHeight(5, 0);
        m_hintCaption->setContentsMargins(kColumnGap, 0, 0, 0);
    } else {
        // A row of its own under the four columns, two lines high.
        m_values->addWidget(m_hintCaption, 5, 0);
        m_values->addWidget(Label43, 5, 1, 1, 7);
        m_values->setRowMinimumHeight(5, 2 * line);
        m_hintCaption->setContentsMargins(0, 0, 0, 0);
    }
    m_hintBeside = beside;
}

void MemberPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Zero means not measured yet. The width is taken once, while the hint still stands beside the
    // values as buildValues put it. The other values of its column already reserve kValueWidth, so
    // only the excess is added: with a minimum of 900 and a sentence of 200, the hint stays beside
    // from 900 + 80 = 980 pixels on and moves below at 979.
    if (m_besideWidth == 0) {
        // Beside the values the hint wants room for a sentence on a line.
        const int besideHint = QFontMetrics(Label43->font()).horizontalAdvance(QStringLiteral("该会员快要到期，请即时续费。"));
        m_besideWidth = minimumSizeHint().width() + std::max(0, besideHint - kValueWidth);
    }
    const bool beside = width() >= m_besideWidth;
    if (beside != m_hintBeside) placeHint(beside);
}

void MemberPanel::buildTabs() {
    PageControl1 = ui::make<QTabWidget>(this, "PageControl1");
    ui::DBGrid** grids[8] = {&DBGrid1, &DBGrid2, &DBGrid3, &DBGrid4, &DBGrid5, &DBGrid6, &DBGrid7, &DBGrid8};
    // Paired with `grids` by index: DBGrid1 shows the first dataset, DBGrid8 the last.
    db::Dataset* sets[8] = {&m_dm.ADODS_tmphydj, &m_dm.ADOQ_hyxf,  &m_dm.ADOQ_hyczjl, &m_dm.ADODS_hytx,
                            &m_dm.ADOQ_dhsp,     &m_dm.ADOQ_sjhzjl, &m_dm.ADOQ_xfsjjl, &m_dm.ADOQ_hyqjhykh};
    for (int i = 0; i < 8; ++i) {
        auto* g = new ui::DBGrid(PageControl1);
        g->setObjectName(QStringLiteral("DBGrid%1").arg(i + 1));
        g->setRowSelect(true);
        g->setDataset(sets[i]);
        *grids[i] = g;
    }
    for (const char* c : {"折后价", "总金额"}) DBGrid2->setMoneyColumn(QString::fromUtf8(c));
    for (const char* c : {"充值金额", "优惠金额"}) DBGrid3->setMoneyColumn(QString::fromUtf8(c));
    // Columns that hold a day without a time of day show as "yyyy-mm-dd".
    DBGrid5->setDateColumn(QStringLiteral("兑换日期"));
    DBGrid7->setDateColumn(QStringLiteral("消费日期"));
    for (const char* c : {"登记日期", "开始日期", "结束日期"}) DBGrid8->setDateColumn(QString::fromUtf8(c));
    // A sale's time of day does not fit the 65 px column: the day alone reads better than
    // a cut-off date.
    DBGrid2->setDateColumn(QStringLiteral("消费日期"));

    BitBtn5 = button(this, "BitBtn5", QStringLiteral("健身登记"));
    BitBtn6 = button(this, "BitBtn6", QStringLiteral("增加消费"));
    BitBtn19 = button(this, "BitBtn19", QStringLiteral("会员退货"));
    BitBtn7 = button(this, "BitBtn7", QStringLiteral("增加交费"));
    BitBtn8 = button(this, "BitBtn8", QStringLiteral("打印"));
    BitBtn9 = button(this, "BitBtn9", QStringLiteral("增加提醒"));
    BitBtn10 = button(this, "BitBtn10", QStringLiteral("删除提醒"));
    BitBtn11 = button(this, "BitBtn11", QStringLiteral("增加商品"));
    BitBtn12 = button(this, "BitBtn12", QStringLiteral("删除商品"));
    BitBtn13 = button(this, "BitBtn13", QStringLiteral("购买私教"));
    BitBtn15 = button(this, "BitBtn15", QStringLiteral("增加消费"));
    BitBtn16 = button(this, "BitBtn16", QStringLiteral("会员请假"));
    BitBtn18 = button(this, "BitBtn18", QStringLiteral("会员销假"));
    BitBtn17 = button(this, "BitBtn17", QStringLiteral("删除请假"));

    auto* first = new QWidget(PageControl1);
    first->setObjectName(QStringLiteral("TabSheet1"));
    auto* fl = new QHBoxLayout(first);
    fl->setContentsMargins(4, 4, 4, 4);
    fl->addWidget(gridGroup(first, QStringLiteral("会员健身记录"), {BitBtn5}, DBGrid1), 2);
    fl->addWidget(gridGroup(first, QStringLiteral("会员商品消费记录"), {BitBtn6, BitBtn19}, DBGrid2), 3);
    PageControl1->addTab(first, QStringLiteral("会员消费记录"));

    QWidget* pages[3] = {gridPage(PageControl1, {BitBtn7, BitBtn8}, DBGrid3),
                         gridPage(PageControl1, {BitBtn9, BitBtn10}, DBGrid4),
                         gridPage(PageControl1, {BitBtn11, BitBtn12}, DBGrid5)};
    PageControl1->addTab(pages[0], QStringLiteral("会员交费记录"));
    PageControl1->addTab(pages[1], QStringLiteral("会员提醒记录"));
    PageControl1->addTab(pages[2], QStringLiteral("兑换商品记录"));

    auto* training = new QWidget(PageControl1);
    auto* trl = new QHBoxLayout(training);
    trl->setContentsMargins(4, 4, 4, 4);
    trl->addWidget(gridGroup(training, QStringLiteral("会员私教记录"), {BitBtn13}, DBGrid6), 1);
    trl->addWidget(gridGroup(training, QStringLiteral("会员私教消费记录"), {BitBtn15}, DBGrid7), 2);
    PageControl1->addTab(training, QStringLiteral("私教管理"));
    PageControl1->addTab(gridPage(PageControl1, {BitBtn16, BitBtn18, BitBtn17}, DBGrid8), QStringLiteral("会员请假"));
    // The names follow the tab order, so a page inserted in the middle renames those after it.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->widget(i)->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N42 = PopupMenu1->addAction(QStringLiteral("删除登记"));
    N42->setObjectName(QStringLiteral("N42"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scrolling view reports the point in coordinates of its viewport, so it is mapped to the
    // screen from there; mapping from the grid would shift the menu by the headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // 补打小票 on a row of the payments and of the goods-consumption tab.
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    N45 = PopupMenu3->addAction(QStringLiteral("补打小票"));
    N45->setObjectName(QStringLiteral("N45"));
    DBGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu3->popup(DBGrid3->viewport()->mapToGlobal(p)); });
    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    N46 = PopupMenu4->addAction(QStringLiteral("补打小票"));
    N46->setObjectName(QStringLiteral("N46"));
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu4->popup(DBGrid2->viewport()->mapToGlobal(p)); });
    // A double click on the leave grid is 会员销假.
    connect(DBGrid8, &QAbstractItemView::doubleClicked, this, [this] {
        // Going through runAction puts the double click behind the same permission gate as the
        // button.
        if (m_actions.contains(QStringLiteral("BitBtn18"))) runAction(QStringLiteral("BitBtn18"));
    });
}

// Takes Return and the keypad's Enter away from the card box and hands them to Edit1KeyPress;
// returning true stops the key there. Other keys and events go on as usual.
bool MemberPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit1KeyPress(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Changes nothing on the loaded member; the flag is read at the next Enter in the card box.
void MemberPanel::setUnattended(bool on) {
    m_unattended = on;
    Edit1->setToolTip(on ? QStringLiteral("无人值守状态，会员刷卡后自动登记！") : QStringLiteral("回车键确认会员卡号！"));
}

// Installs, replaces or, with an empty function, removes the action of a button listed in
// kLaterButtons, and enables or disables it to match. Any other name is ignored.
void MemberPanel::setButtonAction(const QString& name, std::function<void()> action) {
    QObject* o = m_laterButtons.value(name);
    if (!o) return;
    // Tested before the move below, after which `action` can no longer tell whether it was set.
    const bool on = static_cast<bool>(action);
    if (on)
        m_actions.insert(name, std::move(action));
    else
        m_actions.remove(name);
    if (auto* a = qobject_cast<QAction*>(o)) a->setEnabled(on);
    if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setEnabled(on);
}

// Runs the installed action once its gate is passed. The gate comes from the entry of
// kLaterButtons with the same name; an entry with an empty function asks for none. A refusal
// leaves the whole body, so the action does not start.
void MemberPanel::runAction(const QString& name) {
    const auto it = m_actions.constFind(name);
    if (it == m_actions.constEnd()) return;
    act([&] {
        for (const LaterButton& b : kLaterButtons) {
            if (name != QString::fromLatin1(b.name) || !*b.function) continue;
            if (!ui::passGate(m_dm, QString::fromUtf8(b.function), QString::fromUtf8(b.denial))) return;
        }
        (*it)();
    });
}

// Gives ui::runHandler the work and a second function that restores the panel: a loaded member is
// read again from the database, otherwise everything is emptied. The handlers pass lambdas that
// capture locals by reference, so the body has to run before act returns.
void MemberPanel::act(const std::function<void()>& body) {
    ui::runHandler(body, [this] {
        if (m_member)
            reload();
        else
            clear();
    });
}

// Maps a label number to its label, 39 to index 14 for example; a number outside 25 to 43 gives
// nullptr.
QLabel* MemberPanel::valueLabel(int n) const {
    QLabel* const all[19] = {Label25, Label26, Label27, Label28, Label29, Label30, Label31, Label32, Label33, Label34,
                             Label35, Label36, Label37, Label38, Label39, Label40, Label41, Label42, Label43};
    return n >= 25 && n <= 43 ? all[n - 25] : nullptr;
}

void MemberPanel::clearValues() {
    // Dropped together with the texts, so that blank values go with no member and the handlers'
    // checks of m_member hold.
    m_member.reset();
    for (int n = 25; n <= 43; ++n) valueLabel(n)->clear();
    Label43->setToolTip(QString());
}

// Called after the datasets behind the grids have been refilled or emptied. Widths and most hidden
// columns go by position, so they depend on the order of the fields in each dataset.
void MemberPanel::layoutGrids() {
    for (ui::DBGrid* g : {DBGrid1, DBGrid2, DBGrid3, DBGrid4, DBGrid5, DBGrid6, DBGrid7, DBGrid8}) g->centreTitles();
    DBGrid1->setWidths({45, 135, 80});
    DBGrid1->hideColumn(3);
    DBGrid2->setWidths({65, 65, 90, 50, 50, 50, 50, 60});
    DBGrid3->setWidths({120, 100, 100, 120, 100, 260});
    DBGrid4->setWidths({200, 200, 400});
    DBGrid4->hideColumn(QStringLiteral("编号")); // the row's key
    DBGrid5->hideColumn(0);
    // Column 0 is hidden, so the widths start at column 1.
    DBGrid5->setWidthsFrom(1, {100, 140, 100, 100, 100, 260});
    DBGrid6->setWidths({130, 130});
    DBGrid7->setWidths({80, 80, 80, 160, 80});
    DBGrid8->hideColumn(0);
    DBGrid8->setWidthsFrom(1, {120, 120, 120, 320, 120});
}

void MemberPanel::FormCreate() {
    Edit1->clear();
    clear();
    PageControl1->setCurrentIndex(0);
    // The card reader types into whatever has the focus: start in the card box.
    Edit1->setFocus();
}

// Leaves the card box as it is; callers that want it empty clear Edit1 themselves.
void MemberPanel::clear() {
    clearValues();
    emptyTabs(m_dm);
    layoutGrids();
}

// Needs a loaded member. It shows what m_member holds without looking the member up again, so code
// that changes m_member calls it afterwards.
void MemberPanel::render() {
    const std::vector<QString> texts = panelTexts(*m_member, core::today());
    for (int i = 0; i < 19; ++i) valueLabel(25 + i)->setText(texts[static_cast<size_t>(i)]);
    // A hint longer than its rows can still be read in full.
    Label43->setToolTip(texts[18]);
}

// Makes the member of `card` the loaded one. The lookup comes before any change, so an unknown
// card returns false with the former member still loaded and shown; the caller decides what to do
// about it. A caller passing Visits::Leave has to see to the visits tab itself.
bool MemberPanel::fill(const QString& card, Visits visits) {
    const QDate today = core::today();
    std::optional<members::Member> m = members::lookupMember(m_dm, card, today);
    if (!m) return false;
    // When reload calls, `card` refers to the card inside m_member, so it must not be read after
    // this assignment.
    m_member = std::move(m);
    render();
    refreshTabs(m_dm, *m_member, today, visits);
    layoutGrids();
    return true;
}

// Loads without a check-in even in unattended mode, which acts in Edit1KeyPress alone.
bool MemberPanel::loadMember(const QString& card) { return fill(card); }

void MemberPanel::reload() {
    // A member who is no longer found empties the panel, without a message.
    if (!m_member || !fill(m_member->card)) clear();
}

void MemberPanel::Edit1KeyPress(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    const QString card = Edit1->text().trimmed();
    if (card.isEmpty()) return;
    act([&] {
        // An unattended check-in rebuilds the visits itself: once per swipe.
        if (!fill(card, m_unattended ? Visits::Leave : Visits::Rebuild)) {
            // The box is emptied for the next number, while the member loaded before stays on the
            // panel.
            ui::warning(QStringLiteral("会员卡号不存在！"));
            Edit1->clear();
            Edit1->setFocus();
            return;
        }
        // Outside unattended mode the right side is not evaluated: the member is just shown and
        // the box made ready for the next card.
        if (m_unattended && !unattendedCheckIn()) {
            // The refused number stays in sight, selected, so that the next swipe
            // replaces it instead of being appended to it.
            Edit1->setFocus();
            Edit1->selectAll();
            return;
        }
        Edit1->clear();
        Edit1->setFocus();
    });
}

// Checks the loaded member in without the confirmation window and tells whether a visit was
// recorded. It expects fill to have left the visits tab alone: recordVisit rebuilds the tab on
// success, and the refused paths rebuild it here.
bool MemberPanel::unattendedCheckIn() {
    bool done = false;
    if (ui::passGate(m_dm, kCheckInFunction, kCheckInDenial)) {
        const Admission a = admit(*m_member, core::now());
        if (!a.admitted()) {
            ui::warning(a.refusal);
        } else {
            applyVisit(recordVisit(m_dm, *m_member, a, core::session().operatorName, core::now()));
            done = true;
        }
    }
    if (!done) rebuildVisits(m_dm, m_member->card);
    layoutGrids();
    return done;
}

// Takes over the values recordVisit returned instead of looking the member up again. The dates are
// among them because a first visit can activate the card and so set them.
void MemberPanel::applyVisit(const VisitResult& v) {
    m_member->opened = v.opened;
    m_member->expires = v.expires;
    m_member->visits = v.visits;
    m_member->remaining = v.remaining;
    render();
}

// Check-in with a confirmation: gate, fresh lookup, reminders and admission, then the window, and
// the recording only after a yes. A refused member still gets the window, whose memo shows the
// refusal.
void MemberPanel::BitBtn5Click() {
    act([&] {
        if (!ui::passGate(m_dm, kCheckInFunction, kCheckInDenial)) return;
        if (!m_member) {
            ui::warning(kNoMember);
            return;
        }
        // The window shows the member and the reminders as the database has them now.
        const QDateTime now = core::now();
        std::optional<members::Member> m = members::lookupMember(m_dm, m_member->card, now.date());
        if (!m) {
            clear();
            ui::warning(QStringLiteral("会员卡号不存在！"));
            return;
        }
        m_member = std::move(m);
        render();
        const QString reminders =
            checkInReminderText(dueReminders(*m_member, now.date(), ReminderPlace::CheckIn), now.date());
        const Admission a = admit(*m_member, now);
        // With no window installed nothing is recorded, though the panel already shows the fresh
        // lookup.
        if (!m_checkin) return;
        m_checkin->prepare(memoText(reminders, a, m_member->activated()), members::loadPicture(m_member->photo));
        // The same window object serves each check-in, so an earlier answer is wiped first; a
        // Result still 0 afterwards means not confirmed.
        m_checkin->Result = 0;
        ui::showModal(*m_checkin);
        // Whatever the answer, the next card swipe goes into the card box again.
        Edit1->setFocus();
        if (m_checkin->Result == 0) return;
        // Confirming does not override a refusal: it is repeated as a warning and no visit is
        // written.
        if (!a.admitted()) {
            ui::warning(a.refusal.isEmpty() ? QStringLiteral("会员状态为不可用，请重新输入！") : a.refusal);
            return;
        }
        // The time is read anew because the window may have stood open for a while since `now`.
        applyVisit(recordVisit(m_dm, *m_member, a, core::session().operatorName, core::now()));
        layoutGrids();
        ui::information(QStringLiteral("登记成功，欢迎光临！"));
    });
}

void MemberPanel::N42Click() {
    db::Dataset& visits = m_dm.ADODS_tmphydj;
    // Without a loaded member or a current row in the visits tab there is nothing to delete.
    if (!m_member || !visits.isOpen() || visits.isEmpty() || visits.eof()) return;
    act([&] {
        // The visit is the one the dataset stands on, identified by its 编号. The two returned
        // counters are copied into the held member, so the values match without another lookup.
        const VisitTakenBack r = takeBackVisit(m_dm, m_member->card, m_member->type, visits.integer(QStringLiteral("编号")));
        m_member->visits = r.visits;
        m_member->remaining = r.remaining;
        render();
        layoutGrids();
    });
}

// Reads the row the reminders dataset stands on; nullopt when no member is loaded or there is no
// current row.
std::optional<MemberPanel::ListedReminder> MemberPanel::listedReminder() const {
    const db::Dataset& list = m_dm.ADODS_hytx;
    if (!m_member || !list.isOpen() || list.isEmpty() || list.eof()) return std::nullopt;
    return ListedReminder{list.text(QStringLiteral("提醒类型")), list.text(QStringLiteral("提醒时间")),
                          list.text(QStringLiteral("提醒内容"))};
}

// Acts on the same current row that listedReminder reads, so the dataset must not move between the
// two calls.
void MemberPanel::dropReminderRow() {
    // A birthday row, which no stored reminder matches, comes back when the member's list
    // is next built.
    m_dm.ADODS_hytx.deleteCurrent();
}

void MemberPanel::BitBtn4Click() {
    act([&] {
        Edit1->clear();
        clear();
        Edit1->setFocus();
    });
}

void MemberPanel::BitBtn1Click() {
    // The callback may be unset, as those of the add and modify buttons may, and the click then
    // does nothing.
    if (!m_pickMember) return;
    act([&] {
        const QString card = m_pickMember();
        // An empty card means no choice was made; panel and card box stay as they are.
        if (card.isEmpty()) return;
        // As if the card were typed, but without a check-in.
        loadMember(card.trimmed());
        Edit1->clear();
    });
}

void MemberPanel::BitBtn2Click() {
    if (!m_addMember) return;
    act([&] {
        if (!ui::passGate(m_dm, QStringLiteral("添加会员"), QStringLiteral("对不起，您无权进行添加会员操作！"))) return;
        // The new member may name the loaded one as introducer, whose points then grow.
        if (m_addMember()) reload();
    });
}

void MemberPanel::BitBtn3Click() {
    if (!m_modifyMember) return;
    act([&] {
        if (!ui::passGate(m_dm, QStringLiteral("修改会员"), QStringLiteral("对不起，您无权进行修改会员操作！"))) return;
        if (!m_member) {
            ui::warning(kNoMember);
            return;
        }
        // On true the member is looked up again, so that values and tabs both follow the edit.
        if (m_modifyMember(*m_member)) reload();
    });
}

void MemberPanel::BitBtn14Click() {
    if (!m_member) {
        ui::warning(kNoMember);
        Edit1->setFocus();
        return;
    }
    act([&] {
        // A picture that cannot be had comes back as a null image and ends in the warning, so
        // m_showPhoto is handed a real picture.
        const QImage picture = members::loadPicture(m_member->photo);
        if (picture.isNull()) {
            ui::warning(QStringLiteral("该会员照片不存在！"));
            return;
        }
        if (m_showPhoto) m_showPhoto(picture);
    });
}

} // namespace frontdesk
