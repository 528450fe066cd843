/*
 * Edits one reminder, new or stored, and writes it when confirmed. prepareAdd() or prepareEdit()
 * must come before each showing: they set the id and the member, and fill() spreads the values
 * over the controls. On confirmation entry() gathers them again, the check either points to the
 * field at fault or lets the entry through, and the id decides between adding and updating. A
 * separate method deletes a listed reminder without using the dialog's controls.
 */
#include "reminders/tzjtxform.h"

#include "core/clock.h"
#include "core/session.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* timeMask(QWidget* parent, const char* name) {
    auto* e = ui::make<QLineEdit>(parent, name);
    // All eight positions are fixed, matching the HH:mm:ss text that nowTime() produces.
    e->setInputMask(QStringLiteral("99:99:99;_"));
    e->setFixedWidth(80);
    return e;
}

QComboBox* numbers(QWidget* parent, const char* name, int last) {
    auto* c = ui::make<QComboBox>(parent, name);
    // The number n sits at index n - 1; fill() and entry() convert in opposite directions.
    for (int i = 1; i <= last; ++i) c->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    c->setFixedWidth(56);
    return c;
}

QWidget* row(QWidget* parent, std::initializer_list<QWidget*> parts) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* p : parts) {
        // Takes the parts over from the group box, so that hiding the row hides them all.
        p->setParent(w);
        l->addWidget(p);
    }
    l->addStretch(1);
    return w;
}

QLabel* word(const QString& text) { return new QLabel(text); }

QString nowTime() { return core::now().time().toString(QStringLiteral("HH:mm:ss")); }

} // namespace

TzjtxForm::TzjtxForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TzjtxForm"));
    setWindowTitle(QStringLiteral("增加提醒"));
    auto* outer = new QVBoxLayout(this);

    auto* member = new QGroupBox(QStringLiteral("会员信息"), this);
    auto* mg = new QGridLayout(member);
    Label1 = ui::make<QLabel>(member, "Label1");
    Label2 = ui::make<QLabel>(member, "Label2");
    ui::addField(mg, 0, 0, QStringLiteral("会员卡号："), Label1);
    ui::addField(mg, 0, 2, QStringLiteral("会员姓名："), Label2);
    mg->setColumnStretch(1, 1);
    mg->setColumnStretch(3, 1);
    outer->addWidget(member);

    auto* box = new QGroupBox(QStringLiteral("提醒设置"), this);
    auto* g = new QGridLayout(box);
    ComboBox1 = ui::make<QComboBox>(box, "ComboBox1");
    // The index is the stored kind, 0 to 3. m_kindRows and timeBox() use the same order, so the
    // texts cannot be rearranged alone.
    ComboBox1->addItems({QStringLiteral("一次性"), QStringLiteral("每天"), QStringLiteral("每月"), QStringLiteral("每年")});
    ui::addField(g, 0, 0, QStringLiteral("提醒类型："), ComboBox1);

    DateEdit1 = ui::make<ui::DateEdit>(box, "DateEdit1");
    DateEdit1->setFixedWidth(110);
    MaskEdit1 = timeMask(box, "MaskEdit1");
    MaskEdit2 = timeMask(box, "MaskEdit2");
    ComboBox2 = numbers(box, "ComboBox2", 31);
    MaskEdit3 = timeMask(box, "MaskEdit3");
    ComboBox3 = numbers(box, "ComboBox3", 12);
    ComboBox4 = numbers(box, "ComboBox4", 31);
    MaskEdit4 = timeMask(box, "MaskEdit4");
    // Every kind has its own row with its own time box; ComboBox1Change() leaves one row visible.
    m_kindRows[0] = row(box, {DateEdit1, MaskEdit1});
    m_kindRows[1] = row(box, {MaskEdit2});
    m_kindRows[2] = row(box, {ComboBox2, word(QStringLiteral("号")), MaskEdit3});
    m_kindRows[3] = row(box, {ComboBox3, word(QStringLiteral("月")), ComboBox4, word(QStringLiteral("日")), MaskEdit4});
    auto* times = new QWidget(box);
    auto* tl = new QVBoxLayout(times);
    tl->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : m_kindRows) tl->addWidget(w);
    ui::addField(g, 1, 0, QStringLiteral("提醒时间："), times);
    Memo1 = ui::make<QPlainTextEdit>(box, "Memo1");
    Memo1->setMinimumHeight(90);
    QLabel* memoCaption = ui::addField(g, 2, 0, QStringLiteral("提醒内容："), Memo1);
    memoCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    g->setColumnStretch(1, 1);
    outer->addWidget(box, 1);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    resize(440, 330);
    ui::enterMovesFocus(this);

    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TzjtxForm::fill(const reminders::ReminderEntry& e) {
    Label1->setText(e.card);
    Label2->setText(e.name);
    ComboBox1->setCurrentIndex(e.kind);
    DateEdit1->setDate(e.date);
    // All four boxes first get the present time, then the one for the entry's kind gets the
    // entry's time. In the reverse order the stored time would be lost. Switching to another kind
    // thus offers the present time.
    for (QLineEdit* t : {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4}) t->setText(nowTime());
    timeBox(e.kind)->setText(e.time);
    // Both day lists are set, so the day carries over between the monthly and yearly rows. The day
    // must be 1 to 31: day 9 selects index 8, while 0 would select nothing.
    ComboBox2->setCurrentIndex(e.day - 1);
    ComboBox4->setCurrentIndex(e.day - 1);
    ComboBox3->setCurrentIndex(e.month - 1);
    Memo1->setPlainText(e.content);
    // Setting the index in code does not fire activated, so the rows are switched by hand.
    ComboBox1Change();
}

void TzjtxForm::prepareAdd(const QString& card, const QString& name, const QString& cardType) {
    // Zero marks a reminder not yet stored; BitBtn1Click() adds instead of updating because of it.
    m_id = 0;
    m_card = card;
    m_name = name;
    m_cardType = cardType;
    reminders::ReminderEntry e;
    e.card = card;
    e.name = name;
    e.date = core::today();
    e.day = e.date.day();
    e.month = e.date.month();
    e.time = nowTime();
    fill(e);
    Memo1->setFocus();
}

void TzjtxForm::prepareEdit(const reminders::StoredReminder& r) {
    m_id = r.id;
    m_card = r.card;
    m_name = r.name;
    m_cardType = r.cardType;
    // Today's date and the present time stand ready for whatever the stored time text does not
    // provide, so no control is left without a value.
    reminders::ReminderEntry defaults;
    defaults.card = r.card;
    defaults.name = r.name;
    defaults.date = core::today();
    defaults.day = defaults.date.day();
    defaults.month = defaults.date.month();
    defaults.time = nowTime();
    defaults.content = r.content;
    // A kind outside 0 to 3 has no row or list item and is shown as one-off: a stored 7 becomes 0.
    const int kind = r.kind >= 0 && r.kind <= 3 ? r.kind : 0;
    reminders::ReminderEntry e = reminders::entryFromStored(kind, r.when, defaults);
    // A day or month the lists do not hold shows today's instead.
    if (e.day < 1 || e.day > 31) e.day = defaults.day;
    // Must be settled before fill(), which subtracts 1 to get a list index.
    if (e.month < 1 || e.month > 12) e.month = defaults.month;
    fill(e);
    Memo1->setFocus();
}

QLineEdit* TzjtxForm::timeBox(int kind) const {
    switch (kind) {
    case 1: return MaskEdit2;
    case 2: return MaskEdit3;
    case 3: return MaskEdit4;
    // Covers the one-off kind and also an index of -1, so the result is never null.
    default: return MaskEdit1;
    }
}

void TzjtxForm::ComboBox1Change() {
    const int kind = ComboBox1->currentIndex();
    for (int i = 0; i < 4; ++i) m_kindRows[i]->setVisible(i == kind);
}

// The member comes from the fields set by the prepare methods, not from the labels. The day is
// taken from the yearly row's list for that kind and from the monthly row's list for the others.
reminders::ReminderEntry TzjtxForm::entry() const {
    reminders::ReminderEntry e;
    e.card = m_card;
    e.name = m_name;
    e.cardType = m_cardType;
    e.kind = ComboBox1->currentIndex();
    e.date = DateEdit1->date();
    e.day = (e.kind == reminders::Yearly ? ComboBox4 : ComboBox2)->currentIndex() + 1;
    e.month = ComboBox3->currentIndex() + 1;
    e.time = timeBox(e.kind)->text();
    e.content = Memo1->toPlainText();
    return e;
}

void TzjtxForm::focus(reminders::EntryField f) {
    const int kind = ComboBox1->currentIndex();
    switch (f) {
    case reminders::EntryField::Content: Memo1->setFocus(); break;
    case reminders::EntryField::Date: DateEdit1->setFocus(); break;
    case reminders::EntryField::Month: ComboBox3->setFocus(); break;
    // Makes the same choice of box as entry(), so the focus lands on the control the refused value
    // came from.
    case reminders::EntryField::Day: (kind == reminders::Yearly ? ComboBox4 : ComboBox2)->setFocus(); break;
    case reminders::EntryField::Time: timeBox(kind)->setFocus(); break;
    }
}

void TzjtxForm::BitBtn1Click() {
    ui::runHandler([&] {
        const reminders::ReminderEntry e = entry();
        // A refusal stores nothing and leaves the dialog open with the input intact.
        if (const auto refusal = reminders::checkEntry(e)) {
            ui::error(refusal->message);
            focus(refusal->field);
            return;
        }
        if (m_id == 0)
            reminders::addReminder(m_dm, e, core::session().operatorName, core::now());
        else
            reminders::updateReminder(m_dm, m_id, e, core::session().operatorName, core::now());
        // Reached after the store has returned, so an accepted result tells the caller that its
        // list needs reloading; an exception skips it.
        accept();
    });
}

void TzjtxForm::BitBtn2Click() { reject(); }

bool TzjtxForm::deleteListed(const QString& card, const QString& kindWord, const QString& when, const QString& content) {
    // Expiry rows are turned down before the confirmation question is asked.
    if (reminders::isExpiryRow(kindWord)) {
        ui::warning(QStringLiteral("该类型的提醒不能删除！"));
        return false;
    }
    if (!ui::confirmDelete()) return false;
    // The reminder is identified by card, time and content, not by a key. There is no handler
    // around this call: an exception goes on to the caller, and true means the deletion returned
    // normally.
    reminders::deleteMemberReminders(m_dm, card, when, content, core::session().operatorName, core::now());
    return true;
}
