/*
 * Edits one card type: its values, and an optional restriction to a daily time window or to chosen
 * weekdays. The caller first runs prepareAdd or prepareEdit, which fill the boxes and set m_adding
 * and m_id, and then shows the dialog; BitBtn1Click passes both to the save. Input is checked
 * before the list is closed or a row written, and a failed check leaves the dialog open with the
 * input kept. The list dataset shared with the caller is closed just before the save and not
 * reopened here, so the caller has to reopen it.
 */
#include "settings/tklxszform.h"

#include "core/clock.h"
#include "db/datamodule.h"
#include "settings/cardtypes.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TklxszForm::TklxszForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TklxszForm"));
    setWindowTitle(QStringLiteral("会员卡类型设置"));
    auto* outer = new QVBoxLayout(this);
    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("卡类型设置"));
    outer->addWidget(GroupBox1);
    auto* g = new QGridLayout(GroupBox1);
    g->setHorizontalSpacing(8);

    Edit1 = ui::make<QLineEdit>(GroupBox1, "Edit1");
    Edit2 = ui::make<QLineEdit>(GroupBox1, "Edit2");
    Edit3 = ui::make<QLineEdit>(GroupBox1, "Edit3");
    Edit4 = ui::make<QLineEdit>(GroupBox1, "Edit4");
    CurrencyEdit1 = ui::make<ui::CurrencyEdit>(GroupBox1, "CurrencyEdit1");
    Edit5 = ui::make<QLineEdit>(GroupBox1, "Edit5");
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    Edit3->setValidator(new QRegularExpressionValidator(digits, Edit3));
    Edit4->setValidator(new QRegularExpressionValidator(digits, Edit4));
    ui::acceptNumber(Edit5, 2, 4);
    ui::addField(g, 0, 0, QStringLiteral("类型编号："), Edit1);
    ui::addField(g, 0, 2, QStringLiteral("类型名称："), Edit2);
    ui::addField(g, 1, 0, QStringLiteral("有效次数："), Edit3);
    ui::addField(g, 1, 2, QStringLiteral("有效天数："), Edit4);
    ui::addField(g, 2, 0, QStringLiteral("售    价："), CurrencyEdit1);
    ui::addField(g, 2, 2, QStringLiteral("会员折扣："), Edit5);
    auto* note = new QLabel(QStringLiteral("有效次数或天数为0时为不限次数或天数.会员折扣是购买商品时打的折扣."), GroupBox1);
    note->setObjectName(QStringLiteral("Label7"));
    note->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    g->addWidget(note, 3, 0, 1, 4);

    CheckBox1 = ui::make<QCheckBox>(GroupBox1, "CheckBox1");
    CheckBox1->setText(QStringLiteral("使用时段"));
    RadioButton1 = ui::make<QRadioButton>(GroupBox1, "RadioButton1");
    RadioButton1->setText(QStringLiteral("按每天"));
    RadioButton2 = ui::make<QRadioButton>(GroupBox1, "RadioButton2");
    RadioButton2->setText(QStringLiteral("按每星期"));
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(CheckBox1);
    kinds->addSpacing(20);
    kinds->addWidget(RadioButton1);
    kinds->addWidget(RadioButton2);
    kinds->addStretch(1);
    g->addLayout(kinds, 4, 0, 1, 4);

    // The daily window and the weekdays share one place under the kind: one of them is
    // shown, the other takes no room.
    auto* restriction = new QVBoxLayout;
    restriction->setContentsMargins(20, 4, 0, 0);
    restriction->setSpacing(6);
    auto* daily = new QHBoxLayout;
    daily->setSpacing(6);
    Label8 = new QLabel(QStringLiteral("每天从"), GroupBox1);
    Label8->setObjectName(QStringLiteral("Label8"));
    MaskEdit1 = ui::make<ui::TimeEdit>(GroupBox1, "MaskEdit1");
    Label9 = new QLabel(QStringLiteral("至"), GroupBox1);
    Label9->setObjectName(QStringLiteral("Label9"));
    MaskEdit2 = ui::make<ui::TimeEdit>(GroupBox1, "MaskEdit2");
    MaskEdit1->setFixedWidth(60);
    MaskEdit2->setFixedWidth(60);
    daily->addWidget(Label8);
    daily->addWidget(MaskEdit1);
    daily->addWidget(Label9);
    daily->addWidget(MaskEdit2);
    daily->addStretch(1);
    restriction->addLayout(daily);
    Label10 = new QLabel(QStringLiteral("每天的这个时间段该类型的会员可以使用"), GroupBox1);
    Label10->setObjectName(QStringLiteral("Label10"));
    restriction->addWidget(Label10);

    const QString days[7] = {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                             QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                             QStringLiteral("星期日")};
    // Addresses of the members, so that the loop can create the boxes from Monday (index 0,
    // CheckBox2) to Sunday (index 6, CheckBox8); weekday() repeats this order and must match it.
    QCheckBox** boxes[7] = {&CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8};
    // Monday to Friday on the first line, Saturday and Sunday under Monday and Tuesday.
    auto* week = new QGridLayout;
    week->setHorizontalSpacing(12);
    for (int i = 0; i < 7; ++i) {
        *boxes[i] = new QCheckBox(days[i], GroupBox1);
        (*boxes[i])->setObjectName(QStringLiteral("CheckBox%1").arg(i + 2));
        // i = 4 (Friday) gives row 0, column 4; i = 5 (Saturday) gives row 1, column 0.
        week->addWidget(*boxes[i], i / 5, i % 5);
    }
    week->setColumnStretch(5, 1);
    restriction->addLayout(week);
    Label11 = new QLabel(QStringLiteral("每周的这些天该类型的会员可以使用"), GroupBox1);
    Label11->setObjectName(QStringLiteral("Label11"));
    restriction->addWidget(Label11);
    g->addLayout(restriction, 5, 0, 1, 4);
    g->setRowStretch(6, 1);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(470, 330);

    ui::enterMovesFocus(this);
    // clicked, unlike toggled, is not emitted by setChecked. These handlers therefore run for the
    // user's clicks, and prepareAdd and prepareEdit have to call showDaily or showWeekly
    // themselves.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// i must be 0 (Monday) to 6 (Sunday) and is not checked. The same index is the position in the
// stored mask and in CardTypeEntry::weekdays.
QCheckBox* TklxszForm::weekday(int i) const {
    QCheckBox* const boxes[7] = {CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8};
    return boxes[i];
}

// Changes visibility alone, as showWeekly does: the times and ticks of the hidden group are kept,
// so switching the kind back and forth loses no input. Hiding comes first, so that the layout does
// not have to hold both groups at once.
void TklxszForm::showDaily() {
    for (int i = 0; i < 7; ++i) weekday(i)->hide();
    Label11->hide();
    for (QWidget* w : {static_cast<QWidget*>(Label8), static_cast<QWidget*>(MaskEdit1), static_cast<QWidget*>(Label9),
                       static_cast<QWidget*>(MaskEdit2), static_cast<QWidget*>(Label10)})
        w->show();
}

void TklxszForm::showWeekly() {
    for (QWidget* w : {static_cast<QWidget*>(Label8), static_cast<QWidget*>(MaskEdit1), static_cast<QWidget*>(Label9),
                       static_cast<QWidget*>(MaskEdit2), static_cast<QWidget*>(Label10)})
        w->hide();
    for (int i = 0; i < 7; ++i) weekday(i)->show();
    Label11->show();
}

void TklxszForm::setCurrentTime() {
    const QTime t = core::now().time();
    // Rebuilt from hour and minute to drop the seconds: 09:41:37 becomes 09:41 in both boxes.
    MaskEdit1->setTime(QTime(t.hour(), t.minute()));
    MaskEdit2->setTime(QTime(t.hour(), t.minute()));
}

void TklxszForm::prepareAdd() {
    showDaily();
    CheckBox1->setChecked(false);
    // The two radio buttons share a parent, which makes them exclusive in Qt: checking this one
    // unchecks RadioButton2.
    RadioButton1->setChecked(true);
    for (int i = 0; i < 7; ++i) weekday(i)->setChecked(false);
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    Edit5->setText(QStringLiteral("1.00"));
    CurrencyEdit1->setMoney(core::Money());
    setCurrentTime();
    // Undoes prepareEdit, which disables both boxes. This has to come before setFocus below, as a
    // disabled widget takes no focus.
    Edit1->setEnabled(true);
    Edit2->setEnabled(true);
    m_adding = true;
    m_id = 0;
    Edit1->setFocus();
}

// Fills the plain values from the given row and takes the restriction from the stored type, looked
// up by name. The list must still be open, since the row's current record is read throughout.
void TklxszForm::prepareEdit(const db::Dataset& row) {
    Edit1->setText(row.text(QStringLiteral("类型编号")));
    Edit2->setText(row.text(QStringLiteral("类型名称")));
    Edit3->setText(QString::number(row.integer(QStringLiteral("有效次数"))));
    Edit4->setText(QString::number(row.integer(QStringLiteral("有效天数"))));
    Edit5->setText(QString::number(row.number(QStringLiteral("折扣率"))));
    CurrencyEdit1->setMoney(row.money(QStringLiteral("售价")));
    // Starts from no restriction and the current time, so that a type without one, or one not
    // found by name below, shows nothing left over from an earlier entry.
    setCurrentTime();
    for (int i = 0; i < 7; ++i) weekday(i)->setChecked(false);
    CheckBox1->setChecked(false);
    RadioButton1->setChecked(true);
    showDaily();

    if (const std::optional<settings::CardType> t = settings::findCardType(m_dm, row.text(QStringLiteral("类型名称")))) {
        CheckBox1->setChecked(t->hasSlot);
        if (t->hasSlot) {
            if (t->slotKind == settings::kWeekdaySlot) {
                showWeekly();
                RadioButton2->setChecked(true);
                const QString& mask = t->time3;
                // Position i is day i: "1010100" ticks Monday, Wednesday and Friday. The size test
                // comes first, so days past the end of a short or empty mask stay unticked instead
                // of being read outside the string.
                for (int i = 0; i < 7; ++i) weekday(i)->setChecked(i < mask.size() && mask.at(i) == QLatin1Char('1'));
            } else {
                showDaily();
                RadioButton1->setChecked(true);
                MaskEdit1->setText(t->time1);
                MaskEdit2->setText(t->time2);
            }
        }
    }

    // The update goes by this number. Code and name are locked below because an update keeps both
    // as stored, and members refer to their type by its name.
    m_id = row.integer(QStringLiteral("编号"));
    Edit1->setEnabled(false);
    Edit2->setEnabled(false);
    m_adding = false;
    Edit3->setFocus();
}

// Unticking hides nothing: the times or days stay in view, but BitBtn1Click then passes useSlot as
// false.
void TklxszForm::CheckBox1Click() {
    // Ticking shows the controls of the kind already chosen.
    if (CheckBox1->isChecked()) RadioButton2->isChecked() ? showWeekly() : showDaily();
}

// Without the tick in CheckBox1 the click changes only the choice itself, here and in
// RadioButton2Click; CheckBox1Click shows the matching controls once the box is ticked.
void TklxszForm::RadioButton1Click() {
    if (CheckBox1->isChecked()) showDaily();
}

void TklxszForm::RadioButton2Click() {
    if (CheckBox1->isChecked()) showWeekly();
}

void TklxszForm::BitBtn1Click() {
    settings::CardTypeEntry e;
    e.code = Edit1->text();
    e.name = Edit2->text();
    e.visits = Edit3->text();
    e.days = Edit4->text();
    e.price = CurrencyEdit1->money();
    e.discount = Edit5->text();
    e.useSlot = CheckBox1->isChecked();
    e.weekly = RadioButton2->isChecked();
    e.from = MaskEdit1->text();
    e.to = MaskEdit2->text();
    for (int i = 0; i < 7; ++i) e.weekdays[static_cast<size_t>(i)] = weekday(i)->isChecked();
    ui::runHandler([&] {
        const settings::CardTypeProblem p = settings::checkCardType(m_dm, e, m_adding);
        if (p != settings::CardTypeProblem::None) {
            ui::error(settings::problemText(p));
            (p == settings::CardTypeProblem::EmptyName || p == settings::CardTypeProblem::NameExists ? Edit2 : Edit1)
                ->setFocus();
            return;
        }
        // A box that holds no number or no time stops here, before anything changes.
        if (e.useSlot && !e.weekly) {
            for (ui::TimeEdit* box : {MaskEdit1, MaskEdit2}) {
                if (!settings::isTimeOfDay(box->text())) {
                    ui::error(settings::notATime(box->text()));
                    box->setFocus();
                    return;
                }
            }
        }
        // Called for its exception, with the result dropped: a discount of "." throws here, while
        // the list is still open and nothing has been written.
        settings::storedValues(e);
        // If the save below throws, the dialog stays open with the list closed;
        // ThydjszForm::runEntry opens it again even when the user then cancels.
        m_dm.ADODS_hyklx.close();
        settings::saveCardType(m_dm, e, m_adding, m_id);
        accept();
    });
}

void TklxszForm::BitBtn2Click() { reject(); }
