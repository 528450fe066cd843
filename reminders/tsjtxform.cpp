/*
 * Runs a two-page window over three datasets of the data module. The query page gathers a range
 * for the chosen kind, refills the result table and prints it; the setup page filters the members
 * and narrows the reminder list to the current member. prepare() has to run before each showing,
 * because done() takes the filters off and closes the lists. Adding and changing go through a
 * separate entry form, which setEntryForm() must supply first; until then those two buttons do
 * nothing.
 */
#include "reminders/tsjtxform.h"

#include "core/clock.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "reminders/eventreminders.h"
#include "reminders/tzjtxform.h"
#include "reports/layouts.h"
#include "reports/tvornpreview.h"
#include "settings/cardtypes.h"
#include "settings/othersettings.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The validator admits zero to four digits, so 0 to 9999 but also an empty box; BitBtn5Click()
// therefore still has to check the text.
QLineEdit* daysBox(QWidget* parent, const char* name) {
    auto* e = ui::make<QLineEdit>(parent, name);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), e));
    e->setFixedWidth(50);
    return e;
}

// Items run from 01 upwards without gaps, so the item at index i stands for i + 1: index 6 reads
// "07". dayOf() and the "- 1" in prepare() depend on this.
QComboBox* numbers(QWidget* parent, const char* name, int last) {
    auto* c = ui::make<QComboBox>(parent, name);
    for (int i = 1; i <= last; ++i) c->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    c->setFixedWidth(56);
    return c;
}

// Each 9 takes one digit and blanks show as an underscore. text() leaves the blanks out, so an
// untouched empty box reads "::", not an empty string. The mask checks digits, not whether they
// form a time of day.
QLineEdit* timeMask(QWidget* parent, const char* name) {
    auto* e = ui::make<QLineEdit>(parent, name);
    e->setInputMask(QStringLiteral("99:99:99;_"));
    e->setFixedWidth(80);
    return e;
}

// One line of range controls: captions and controls side by side.
QWidget* line(QWidget* parent, std::initializer_list<QWidget*> parts) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* p : parts) {
        // Captions arrive without a parent and the boxes belong to the page. Under w they are
        // owned by the line, and hiding w hides the whole range at once.
        p->setParent(w);
        l->addWidget(p);
    }
    l->addStretch(1);
    return w;
}

// Has no parent yet; line() gives it one.
QLabel* word(const QString& text) { return new QLabel(text); }

// Turns a position in a numbers() list back into its number, for months as well as days. With
// nothing selected the index is -1 and the result 0.
int dayOf(const QComboBox* c) { return c->currentIndex() + 1; }

} // namespace

TsjtxForm::TsjtxForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TsjtxForm"));
    setWindowTitle(QStringLiteral("事件提醒"));
    auto* outer = new QVBoxLayout(this);
    PageControl1 = ui::make<QTabWidget>(this, "PageControl1");
    auto* query = new QWidget(PageControl1);
    auto* setup = new QWidget(PageControl1);
    PageControl1->addTab(query, QStringLiteral("提醒查询"));
    PageControl1->addTab(setup, QStringLiteral("提醒设置"));
    outer->addWidget(PageControl1);
    buildQueryPage(query);
    buildSettingsPage(setup);
    resize(900, 580);
}

void TsjtxForm::buildQueryPage(QWidget* page) {
    auto* l = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    ComboBox1 = ui::make<QComboBox>(page, "ComboBox1");
    // The position in this list is the numeric value of the query kind: BitBtn5Click() casts the
    // index straight back. Reordering one means reordering the other, and m_ranges too.
    for (int k = 0; k < 8; ++k) ComboBox1->addItem(reminders::queryKindText(static_cast<reminders::QueryKind>(k)));
    top->addWidget(new QLabel(QStringLiteral("提醒类型："), page));
    top->addWidget(ComboBox1);
    top->addSpacing(12);

    Edit2 = daysBox(page, "Edit2");
    Edit3 = daysBox(page, "Edit3");
    Edit4 = daysBox(page, "Edit4");
    DateEdit3 = ui::make<ui::DateEdit>(page, "DateEdit3");
    DateEdit4 = ui::make<ui::DateEdit>(page, "DateEdit4");
    DateEdit3->setFixedWidth(110);
    DateEdit4->setFixedWidth(110);
    MaskEdit1 = timeMask(page, "MaskEdit1");
    MaskEdit2 = timeMask(page, "MaskEdit2");
    ComboBox2 = numbers(page, "ComboBox2", 31);
    ComboBox3 = numbers(page, "ComboBox3", 31);
    ComboBox4 = numbers(page, "ComboBox4", 12);
    ComboBox5 = numbers(page, "ComboBox5", 31);
    ComboBox6 = numbers(page, "ComboBox6", 12);
    ComboBox7 = numbers(page, "ComboBox7", 31);
    // "所有提醒" lists every event reminder whatever its date and the others by the lead
    // times of 其它设置: it has no range to choose.
    m_ranges[0] = line(page, {word(QStringLiteral("按其它设置的提前天数列出生日、会员到期、衣柜到期及全部事件提醒"))});
    // The array index is the position in ComboBox1, which is how ComboBox1Change() finds the line
    // to show.
    m_ranges[1] = line(page, {word(QStringLiteral("近")), Edit2, word(QStringLiteral("天内过生日的会员"))});
    m_ranges[2] = line(page, {word(QStringLiteral("近")), Edit3, word(QStringLiteral("天内到期的会员"))});
    m_ranges[3] = line(page, {word(QStringLiteral("近")), Edit4, word(QStringLiteral("天内衣柜到期的会员"))});
    m_ranges[4] = line(page, {word(QStringLiteral("提醒时间：")), DateEdit3, word(QStringLiteral("至")), DateEdit4});
    m_ranges[5] = line(page, {word(QStringLiteral("提醒时间：")), MaskEdit1, word(QStringLiteral("至")), MaskEdit2});
    m_ranges[6] = line(page, {word(QStringLiteral("提醒时间：")), ComboBox2, word(QStringLiteral("号  至")), ComboBox3,
                              word(QStringLiteral("号"))});
    m_ranges[7] = line(page, {word(QStringLiteral("提醒时间：")), ComboBox4, word(QStringLiteral("月")), ComboBox5,
                              word(QStringLiteral("日 至")), ComboBox6, word(QStringLiteral("月")), ComboBox7,
                              word(QStringLiteral("日"))});
    for (QWidget* w : m_ranges) top->addWidget(w);
    // Has to follow the filling of m_ranges, since it dereferences all eight entries.
    ComboBox1Change(); // one range line at a time, from the start: the row is as wide as it
    top->addStretch(1);
    BitBtn5 = ui::button(page, "BitBtn5", QStringLiteral("查询"));
    BitBtn6 = ui::button(page, "BitBtn6", QStringLiteral("打印"));
    BitBtn7 = ui::button(page, "BitBtn7", QStringLiteral("退出"));
    for (QPushButton* b : {BitBtn5, BitBtn6, BitBtn7}) top->addWidget(b);
    l->addLayout(top);
    DBGrid3 = ui::make<ui::DBGrid>(page, "DBGrid3");
    DBGrid3->setRowSelect(true);
    DBGrid3->setDataset(&m_dm.ADODS_tmpsjtx);
    l->addWidget(DBGrid3, 1);

    // activated fires on a choice by the user, not on setCurrentIndex(); code that sets the index
    // must call ComboBox1Change() itself, as prepare() does.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
}

void TsjtxForm::buildSettingsPage(QWidget* page) {
    auto* l = new QHBoxLayout(page);
    TreeView1 = ui::make<QTreeWidget>(page, "TreeView1");
    TreeView1->setHeaderLabel(QStringLiteral("会员等级"));
    TreeView1->setFixedWidth(150);
    l->addWidget(TreeView1);

    auto* right = new QVBoxLayout;
    auto* search = new QHBoxLayout;
    Edit1 = ui::make<QLineEdit>(page, "Edit1");
    BitBtn1 = ui::button(page, "BitBtn1", QStringLiteral("查询"));
    SpeedButton1 = ui::make<QToolButton>(page, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("高级查询"));
    // Stays off until setAdvancedQuery() hands over a function to call.
    SpeedButton1->setEnabled(false);
    SpeedButton3 = ui::make<QToolButton>(page, "SpeedButton3");
    SpeedButton3->setText(QStringLiteral("退出"));
    search->addWidget(new QLabel(QStringLiteral("输入会员卡号或姓名："), page));
    search->addWidget(Edit1, 1);
    search->addWidget(BitBtn1);
    search->addWidget(SpeedButton1);
    search->addWidget(SpeedButton3);
    right->addLayout(search);
    DBGrid1 = ui::make<ui::DBGrid>(page, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADODS_hyxx);
    for (const char* c : {"加入时间", "开卡日期", "到期日期"}) DBGrid1->setDateColumn(QString::fromUtf8(c));
    right->addWidget(DBGrid1, 3);

    auto* box = new QGroupBox(QStringLiteral("事件提醒"), page);
    auto* bl = new QVBoxLayout(box);
    auto* buttons = new QHBoxLayout;
    BitBtn2 = ui::button(box, "BitBtn2", QStringLiteral("添加提醒"));
    BitBtn3 = ui::button(box, "BitBtn3", QStringLiteral("修改提醒"));
    BitBtn4 = ui::button(box, "BitBtn4", QStringLiteral("删除提醒"));
    for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4}) buttons->addWidget(b);
    buttons->addStretch(1);
    bl->addLayout(buttons);
    DBGrid2 = ui::make<ui::DBGrid>(box, "DBGrid2");
    DBGrid2->setRowSelect(true);
    DBGrid2->setDataset(&m_dm.ADODS_sjtx);
    bl->addWidget(DBGrid2, 1);
    right->addWidget(box, 2);
    l->addLayout(right, 1);

    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) { TreeView1Click(it); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Follows the current member when it changes by other means than a click, such as the
    // keyboard. The visibility test keeps the reopening in prepare(), before the window is shown,
    // from filtering the reminders to one member.
    connect(&m_dm.ADODS_hyxx, &db::Dataset::currentChanged, this, [this] {
        if (isVisible()) DBGrid1Click();
    });
    // A click on the row that is already current changes no current row, so it needs a connection
    // of its own. This is also how the first member's reminders can be picked after opening.
    connect(DBGrid1, &ui::DBGrid::cellClicked, this, [this] { DBGrid1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

void TsjtxForm::setAdvancedQuery(AdvancedQuery ask) {
    m_advanced = std::move(ask);
    // Tests the member, not the parameter, which has just been moved from. Passing an empty
    // function switches the button off again.
    SpeedButton1->setEnabled(static_cast<bool>(m_advanced));
}

// Puts everything back to the opening state, so the window can be used again and again. Each list
// is freed of its filter, reopened and then laid out, in that order.
void TsjtxForm::prepare() {
    // Without this a second call would add the grades again below the old ones.
    TreeView1->clear();
    // The top node stands for no restriction: TreeView1Click() recognises it by its having no
    // parent, so the card types must stay its children.
    auto* root = new QTreeWidgetItem(TreeView1, {QStringLiteral("所有等级")});
    for (const QString& name : settings::cardTypeNames(m_dm)) new QTreeWidgetItem(root, {name});
    root->setExpanded(true);

    m_dm.ADODS_hyxx.clearFilter();
    m_dm.ADODS_hyxx.reopen();
    // Goes through the dataset's columns, so it comes after the reopening.
    layoutMembers();
    m_dm.ADODS_sjtx.clearFilter();
    m_dm.ADODS_sjtx.reopen();
    layoutReminders();
    // An empty result, so that rows from an earlier showing do not come back.
    reminders::fillQueryTable(m_dm, {});
    layoutResults();

    const QDate today = core::today();
    const QString now = core::now().time().toString(QStringLiteral("HH:mm:ss"));
    ComboBox1->setCurrentIndex(0);
    // Keeps the printout's heading in step with the list just emptied, should the user print
    // before querying.
    m_queried = ComboBox1->currentText();
    Edit1->clear();
    for (QLineEdit* e : {Edit2, Edit3, Edit4}) e->setText(QStringLiteral("0"));
    // Day 15 gives index 14, which reads "15". Both ends of each range start at today, so a first
    // query covers a single day.
    for (QComboBox* c : {ComboBox2, ComboBox3, ComboBox5, ComboBox7}) c->setCurrentIndex(today.day() - 1);
    for (QComboBox* c : {ComboBox4, ComboBox6}) c->setCurrentIndex(today.month() - 1);
    DateEdit3->setDate(today);
    DateEdit4->setDate(today);
    MaskEdit1->setText(now);
    MaskEdit2->setText(now);
    // Setting the index above does not fire activated, so the range line of the previous showing
    // would otherwise stay visible.
    ComboBox1Change();
    PageControl1->setCurrentIndex(0);
}

void TsjtxForm::layoutMembers() {
    DBGrid1->centreTitles();
    for (const QString& c : m_dm.ADODS_hyxx.columns()) DBGrid1->setColumnWidth(c, 80);
    // The password hash, the photo's path and the remark are of no use here.
    for (const char* c : {"会员密码", "会员照片", "备注说明"}) DBGrid1->hideColumn(QString::fromUtf8(c));
    DBGrid1->hideColumn(QStringLiteral("编号")); // the row's key
}

void TsjtxForm::layoutReminders() {
    DBGrid2->centreTitles();
    // Hidden from view but still needed: changing and deleting read this key from the current row
    // of the dataset.
    DBGrid2->hideColumn(QStringLiteral("编号"));
    DBGrid2->hideColumn(QStringLiteral("提醒类型"));
    DBGrid2->setWidthsByName({{QStringLiteral("会员卡号"), 90},
                              {QStringLiteral("会员姓名"), 90},
                              {QStringLiteral("会员类型"), 90},
                              {QStringLiteral("提醒时间"), 120},
                              {QStringLiteral("提醒内容"), 160}});
}

void TsjtxForm::layoutResults() {
    DBGrid3->centreTitles();
    // By position, unlike the widths of the reminder list, which go by column name. The six
    // figures must follow the order of the result table's columns.
    DBGrid3->setWidths({100, 100, 100, 100, 120, 190});
}

void TsjtxForm::ComboBox1Change() {
    const int kind = ComboBox1->currentIndex();
    // Exactly one line is visible for an index from 0 to 7; with no selection (-1) all are hidden.
    for (int i = 0; i < 8; ++i) m_ranges[i]->setVisible(i == kind);
}

// Collects the ranges into one query object, runs it and replaces the result table. Each early
// return comes before the table is touched, so after a refused input the previous result and its
// heading still match.
void TsjtxForm::BitBtn5Click() {
    ui::runHandler(
        [&] {
            reminders::ReminderQuery q;
            q.kind = static_cast<reminders::QueryKind>(ComboBox1->currentIndex());
            QLineEdit* days = q.kind == reminders::QueryKind::Birthday     ? Edit2
                              : q.kind == reminders::QueryKind::CardExpiry ? Edit3
                                                                           : Edit4;
            const std::optional<int> n = settings::wholeNumber(days->text());
            if (!n) {
                ui::error(QStringLiteral("天数只能是整数！"));
                days->setFocus();
                return;
            }
            q.leadDays = *n;
            // Dates are read for the one-off kind alone; other kinds leave from and to at their
            // defaults. The second date is not read when the first one fails.
            if (q.kind == reminders::QueryKind::OneOff &&
                (!ui::readDate(DateEdit3, &q.from) || !ui::readDate(DateEdit4, &q.to)))
                return;
            q.timeFrom = MaskEdit1->text();
            q.timeTo = MaskEdit2->text();
            // The remaining ranges are copied whether or not their line is showing; kind travels
            // with them in q. Here "05" sits at index 4 and becomes 5.
            q.dayFrom = dayOf(ComboBox2);
            q.dayTo = dayOf(ComboBox3);
            q.monthFrom = dayOf(ComboBox4);
            q.dayOfMonthFrom = dayOf(ComboBox5);
            q.monthTo = dayOf(ComboBox6);
            q.dayOfMonthTo = dayOf(ComboBox7);
            // The query is evaluated before the table is filled: if it throws, fillQueryTable() is
            // not entered.
            reminders::fillQueryTable(m_dm, reminders::queryReminders(m_dm, q, core::today()));
            // Set after the fill has succeeded. The user may pick another kind without querying
            // again, and the printout must name the kind of the rows it holds.
            m_queried = ComboBox1->currentText();
            layoutResults();
        },
        [&] {
            // Opens the table again as it stands, without repeating the query; m_queried is left
            // as it was.
            m_dm.ADODS_tmpsjtx.reopen();
            layoutResults();
        });
}

void TsjtxForm::BitBtn6Click() {
    ui::runHandler([&] {
        // Prints the result table as last filled and runs no query of its own, so controls changed
        // since then have no effect on paper.
        reports::preview(reports::layouts::TsjtxreportForm(), m_dm.ADODS_tmpsjtx,
                         reports::criteriaLabels(QStringLiteral("查询类型：") + m_queried));
    });
}

void TsjtxForm::BitBtn7Click() { reject(); }

void TsjtxForm::TreeView1Click(QTreeWidgetItem* node) {
    db::Dataset& ds = m_dm.ADODS_hyxx;
    ds.clearFilter();
    // Clicking a card type replaces a search or advanced filter rather than adding to it. The top
    // node, or no node, leaves the list unfiltered.
    if (node && node->parent()) ds.setFilter(db::Filter::equals(QStringLiteral("会员类型"), node->text(0)));
}

void TsjtxForm::BitBtn1Click() {
    db::Dataset& ds = m_dm.ADODS_hyxx;
    // The search covers all members, not just those of the grade clicked in the tree. An empty
    // text therefore ends with the full list.
    ds.clearFilter();
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty()) return;
    // A match anywhere in either column is enough: "12" finds card 0012 as well as card A123.
    ds.setFilter(db::Filter::contains(QStringLiteral("会员卡号"), text) ||
                 db::Filter::contains(QStringLiteral("会员姓名"), text));
}

void TsjtxForm::DBGrid1Click() {
    const db::Dataset& members = m_dm.ADODS_hyxx;
    // With no member to stand on, the reminder list keeps the filter it has.
    if (!members.isOpen() || members.isEmpty() || members.eof()) return;
    // Filters by card number rather than by name, as two members can share a name.
    m_dm.ADODS_sjtx.setFilter(db::Filter::equals(QStringLiteral("会员卡号"), members.text(QStringLiteral("会员卡号"))));
}

void TsjtxForm::reopenReminders() {
    m_dm.ADODS_sjtx.reopen();
    layoutReminders();
}

void TsjtxForm::runEntry() {
    // The entry form accepts after it has stored the reminder, so a cancelled form needs no
    // reload. Callers must have checked m_entry and prepared the form.
    if (ui::showModal(*m_entry) == QDialog::Accepted) reopenReminders();
}

void TsjtxForm::BitBtn2Click() {
    const db::Dataset& members = m_dm.ADODS_hyxx;
    // A reminder belongs to a member, so there must be a current row to take card, name and type
    // from.
    if (!m_entry || !members.isOpen() || members.isEmpty() || members.eof()) return;
    ui::runHandler([&] {
        m_entry->prepareAdd(members.text(QStringLiteral("会员卡号")), members.text(QStringLiteral("会员姓名")),
                            members.text(QStringLiteral("会员类型")));
        runEntry();
    }, [&] { reopenReminders(); });
}

void TsjtxForm::BitBtn3Click() {
    const db::Dataset& ds = m_dm.ADODS_sjtx;
    if (!m_entry || !ds.isOpen() || ds.isEmpty() || ds.eof()) return;
    ui::runHandler([&] {
        // Read afresh by its key instead of from the grid, whose rows may be out of date. If the
        // reminder has gone in the meantime, the list is reloaded and no form opens.
        const std::optional<reminders::StoredReminder> r = reminders::findReminder(m_dm, ds.integer(QStringLiteral("编号")));
        if (!r) {
            reopenReminders();
            return;
        }
        m_entry->prepareEdit(*r);
        runEntry();
    }, [&] { reopenReminders(); });
}

void TsjtxForm::BitBtn4Click() {
    const db::Dataset& ds = m_dm.ADODS_sjtx;
    // The row is checked before the question, so the user is not asked to confirm a deletion of
    // nothing.
    if (!ds.isOpen() || ds.isEmpty() || ds.eof()) return;
    if (!ui::confirmDelete()) return;
    ui::runHandler([&] {
        reminders::deleteReminder(m_dm, ds.integer(QStringLiteral("编号")), core::session().operatorName, core::now());
        reopenReminders();
    }, [&] { reopenReminders(); });
}

void TsjtxForm::SpeedButton1Click() {
    if (!m_advanced) return;
    ui::runHandler([&] {
        // A cancelled query answers nullopt and leaves the present filter in place; a chosen one
        // replaces it.
        if (const std::optional<db::Filter> f = m_advanced()) m_dm.ADODS_hyxx.setFilter(*f);
    });
}

void TsjtxForm::SpeedButton3Click() { reject(); }

// Both exit buttons call reject(), which ends here, as does closing the window. The datasets
// belong to the data module and outlive this showing, so a filter left on would still be there for
// their next use.
void TsjtxForm::done(int r) {
    m_dm.ADODS_hyxx.clearFilter();
    // Comes after the member filter is cleared: the window is still visible then, and a change of
    // current member would filter the reminders again through DBGrid1Click().
    m_dm.ADODS_sjtx.clearFilter();
    m_dm.ADODS_hyxx.close();
    m_dm.ADODS_sjtx.close();
    m_dm.ADODS_tmpsjtx.close();
    QDialog::done(r);
}
