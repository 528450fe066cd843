/*
 * Builds the advanced search window and turns its inputs into an AdvancedQuery. Each criterion is
 * a tick box with one or more inputs; signals connected in the constructor keep the tick in step
 * with the inputs, and query() takes only the ticked ones. prepare() has to run before each
 * showing, because the same window object keeps its old values otherwise. The drop-down lists are
 * filled by refillList, both from prepare() and whenever a list opens. The confirm button checks
 * the dates and accepts, after which the opener can call filter().
 */
#include "members/tgjcxform.h"

#include "settings/cardtypes.h"
#include "settings/staff.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <functional>

namespace {

// A drop-down list that reads its items afresh each time it opens.
class DropList : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> refill;
    void showPopup() override {
        // Runs before the base call, so the popup opens with the new items already in place.
        // refill is empty until the constructor of the form sets it.
        if (refill) refill();
        QComboBox::showPopup();
    }
};

QComboBox* dropList(QWidget* parent, const char* name) {
    auto* b = new DropList(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(120);
    return b;
}

QLineEdit* digitsBox(QWidget* parent, const char* name) {
    QLineEdit* e = ui::make<QLineEdit>(parent, name);
    // The pattern also matches an empty text, so the box can be cleared. Together with the length
    // limit, number() yields 0 to 99 for what is typed here.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setMaxLength(2);
    e->setFixedWidth(36);
    return e;
}

// Replaces the items but keeps the selection by its text, as positions may shift. If the old text
// is no longer listed, indexOf gives -1 and nothing is selected.
void setItems(QComboBox* box, const QStringList& items) {
    const QString keep = box->currentText();
    // clear() would otherwise report index -1, and the handler connected in the constructor would
    // untick the criterion each time its list opens.
    box->blockSignals(true);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(static_cast<int>(items.indexOf(keep)));
    box->blockSignals(false);
}

// An empty box gives 0, because toInt() returns 0 when there is no number to read.
int number(const QLineEdit* e) { return e->text().trimmed().toInt(); }

// A date box shows its mask's dashes even when empty.
bool filledIn(const QLineEdit* e) {
    const auto* date = qobject_cast<const ui::DateEdit*>(e);
    return date ? !date->isEmpty() : !e->text().isEmpty();
}

} // namespace

TgjcxForm::TgjcxForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TgjcxForm"));
    setWindowTitle(QStringLiteral("高级查询"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    outer->addLayout(grid);

    // Holds the addresses of the member pointers, so the loop below can create each box and store
    // it in its field. Position i fixes the caption, the object name CheckBox(i + 1) and the grid
    // row i, so these arrays and the rows used for the inputs must keep the same order.
    QCheckBox** ticks[16] = {&CheckBox1,  &CheckBox2,  &CheckBox3,  &CheckBox4,  &CheckBox5,  &CheckBox6,
                             &CheckBox7,  &CheckBox8,  &CheckBox9,  &CheckBox10, &CheckBox11, &CheckBox12,
                             &CheckBox13, &CheckBox14, &CheckBox15, &CheckBox16};
    const char* captions[16] = {"会员卡号", "会员姓名", "会员类型", "会员状态", "移动电话", "固定电话",
                                "加入时间", "开卡日期", "到期日期", "会员生日", "会员性别", "健身教练",
                                "衣柜编号", "会籍顾问", "健身需求", "备注信息"};
    for (int i = 0; i < 16; ++i) {
        *ticks[i] = ui::make<QCheckBox>(this, QStringLiteral("CheckBox%1").arg(i + 1).toLatin1().constData());
        (*ticks[i])->setText(QString::fromUtf8(captions[i]));
        grid->addWidget(*ticks[i], i, 0);
    }
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    Edit2 = ui::make<QLineEdit>(this, "Edit2");
    ComboBox1 = dropList(this, "ComboBox1");
    ComboBox2 = dropList(this, "ComboBox2");
    Edit3 = ui::make<QLineEdit>(this, "Edit3");
    Edit4 = ui::make<QLineEdit>(this, "Edit4");
    grid->addWidget(Edit1, 0, 1, 1, 4);
    grid->addWidget(Edit2, 1, 1, 1, 4);
    grid->addWidget(ComboBox1, 2, 1, 1, 4);
    grid->addWidget(ComboBox2, 3, 1, 1, 4);
    grid->addWidget(Edit3, 4, 1, 1, 4);
    grid->addWidget(Edit4, 5, 1, 1, 4);

    ui::DateEdit** dates[6] = {&DateEdit1, &DateEdit2, &DateEdit3, &DateEdit4, &DateEdit5, &DateEdit6};
    for (int i = 0; i < 6; ++i) {
        *dates[i] = ui::make<ui::DateEdit>(this, QStringLiteral("DateEdit%1").arg(i + 1).toLatin1().constData());
        (*dates[i])->setAllowEmpty(true);
        // Two date boxes share a row: i = 0 and 1 give row 6, 2 and 3 give row 7, 4 and 5 give row
        // 8. The even one starts the range, the odd one ends it.
        const int row = 6 + i / 2;
        if (i % 2 == 0) {
            grid->addWidget(*dates[i], row, 1, 1, 2);
            grid->addWidget(new QLabel(QStringLiteral("至"), this), row, 3);
        } else {
            grid->addWidget(*dates[i], row, 4);
        }
    }
    Edit5 = digitsBox(this, "Edit5");
    Edit6 = digitsBox(this, "Edit6");
    Edit7 = digitsBox(this, "Edit7");
    Edit8 = digitsBox(this, "Edit8");
    auto* birthday = new QHBoxLayout;
    birthday->addWidget(Edit5);
    birthday->addWidget(new QLabel(QStringLiteral("月"), this));
    birthday->addWidget(Edit6);
    birthday->addWidget(new QLabel(QStringLiteral("日"), this));
    birthday->addWidget(new QLabel(QStringLiteral("至"), this));
    birthday->addWidget(Edit7);
    birthday->addWidget(new QLabel(QStringLiteral("月"), this));
    birthday->addWidget(Edit8);
    birthday->addWidget(new QLabel(QStringLiteral("日"), this));
    birthday->addStretch(1);
    // The four small boxes sit in a layout of their own, so the birthday takes a single grid row,
    // the one of CheckBox10.
    grid->addLayout(birthday, 9, 1, 1, 4);
    ComboBox3 = dropList(this, "ComboBox3");
    ComboBox4 = dropList(this, "ComboBox4");
    ComboBox5 = dropList(this, "ComboBox5");
    ComboBox6 = dropList(this, "ComboBox6");
    Edit9 = ui::make<QLineEdit>(this, "Edit9");
    Edit10 = ui::make<QLineEdit>(this, "Edit10");
    grid->addWidget(ComboBox3, 10, 1, 1, 4);
    grid->addWidget(ComboBox4, 11, 1, 1, 4);
    grid->addWidget(ComboBox5, 12, 1, 1, 4);
    grid->addWidget(ComboBox6, 13, 1, 1, 4);
    grid->addWidget(Edit9, 14, 1, 1, 4);
    grid->addWidget(Edit10, 15, 1, 1, 4);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(440, 560);

    // Typing ticks a criterion, emptying its box (both boxes of a pair) unticks it.
    auto follow = [this](QCheckBox* tick, std::vector<QLineEdit*> boxes) {
        for (QLineEdit* b : boxes)
            connect(b, &QLineEdit::textChanged, this, [tick, boxes] {
                bool any = false;
                for (QLineEdit* e : boxes) any = any || filledIn(e);
                tick->setChecked(any);
            });
    };
    follow(CheckBox1, {Edit1});
    follow(CheckBox2, {Edit2});
    follow(CheckBox5, {Edit3});
    follow(CheckBox6, {Edit4});
    follow(CheckBox7, {DateEdit1, DateEdit2});
    follow(CheckBox8, {DateEdit3, DateEdit4});
    follow(CheckBox9, {DateEdit5, DateEdit6});
    follow(CheckBox10, {Edit5, Edit6, Edit7, Edit8});
    follow(CheckBox15, {Edit9});
    follow(CheckBox16, {Edit10});
    // The numbers do not run in parallel: ComboBox1 and ComboBox2 belong to CheckBox3 and
    // CheckBox4, but ComboBox3 to ComboBox6 belong to CheckBox11 to CheckBox14.
    const std::pair<QComboBox*, QCheckBox*> lists[] = {{ComboBox1, CheckBox3}, {ComboBox2, CheckBox4},
                                                      {ComboBox3, CheckBox11}, {ComboBox4, CheckBox12},
                                                      {ComboBox5, CheckBox13}, {ComboBox6, CheckBox14}};
    for (const auto& [box, tick] : lists) {
        connect(box, &QComboBox::currentIndexChanged, this, [box, tick] { tick->setChecked(box->currentIndex() >= 0); });
        // The cast holds because all six lists come from dropList(), which creates DropList
        // objects. A plain QComboBox added to this table would break it.
        static_cast<DropList*>(box)->refill = [this, box] { refillList(box); };
    }
    ui::enterMovesFocus(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// Finds the source by comparing the pointer with the six lists: status and sex have fixed items,
// the others are read through m_dm. Any other box is left as it is.
void TgjcxForm::refillList(QComboBox* box) {
    ui::runHandler([&] {
        if (box == ComboBox1) setItems(box, settings::cardTypeNames(m_dm));
        if (box == ComboBox2) setItems(box, {members::kActive, members::kCancelled});
        if (box == ComboBox3) setItems(box, {QStringLiteral("男"), QStringLiteral("女")});
        if (box == ComboBox4) setItems(box, settings::coachNames(m_dm));
        if (box == ComboBox5) setItems(box, members::lockerCodes(m_dm));
        if (box == ComboBox6) setItems(box, settings::consultantNames(m_dm));
    });
}

void TgjcxForm::prepare() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10}) e->clear();
    // A null date empties the box, which the constructor permits with setAllowEmpty(true).
    for (ui::DateEdit* d : {DateEdit1, DateEdit2, DateEdit3, DateEdit4, DateEdit5, DateEdit6}) d->setDate(QDate());
    for (QComboBox* b : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6}) {
        // The items are filled first because setItems restores the former selection, which the
        // next line then drops. Filling here also lets the keyboard pick an item without opening
        // the list.
        refillList(b);
        b->setCurrentIndex(-1);
    }
    // Clearing the inputs is not enough: a criterion ticked by hand over an empty box causes no
    // change signal above and would stay ticked.
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8,
                         CheckBox9, CheckBox10, CheckBox11, CheckBox12, CheckBox13, CheckBox14, CheckBox15, CheckBox16})
        c->setChecked(false);
    Edit1->setFocus();
}

// An unticked criterion stays nullopt. A ticked one with an empty box becomes an empty string
// instead, so the two cases remain distinct in the result.
members::AdvancedQuery TgjcxForm::query() const {
    members::AdvancedQuery q;
    auto text = [](const QCheckBox* tick, const QString& t) { return tick->isChecked() ? std::optional<QString>(t) : std::nullopt; };
    // Both ends travel under one tick, so a range with only one end filled is still passed on.
    auto dates = [](const QCheckBox* tick, const ui::DateEdit* from, const ui::DateEdit* to) {
        return tick->isChecked() ? std::optional<members::AdvancedQuery::Dates>({from->date(), to->date()}) : std::nullopt;
    };
    q.card = text(CheckBox1, Edit1->text());
    q.name = text(CheckBox2, Edit2->text());
    q.type = text(CheckBox3, ComboBox1->currentText());
    q.status = text(CheckBox4, ComboBox2->currentText());
    q.mobile = text(CheckBox5, Edit3->text());
    q.phone = text(CheckBox6, Edit4->text());
    q.joined = dates(CheckBox7, DateEdit1, DateEdit2);
    q.opened = dates(CheckBox8, DateEdit3, DateEdit4);
    q.expires = dates(CheckBox9, DateEdit5, DateEdit6);
    // For example, boxes holding 3, 05, 4 and nothing give {3, 5, 4, 0}.
    if (CheckBox10->isChecked()) q.birthday = {number(Edit5), number(Edit6), number(Edit7), number(Edit8)};
    q.sex = text(CheckBox11, ComboBox3->currentText());
    q.coach = text(CheckBox12, ComboBox4->currentText());
    q.locker = text(CheckBox13, ComboBox5->currentText());
    q.consultant = text(CheckBox14, ComboBox6->currentText());
    q.needs = text(CheckBox15, Edit9->text());
    q.remark = text(CheckBox16, Edit10->text());
    return q;
}

void TgjcxForm::BitBtn1Click() {
    // A date typed into a ticked criterion must be a date: the query never drops it unsaid.
    const std::pair<const QCheckBox*, ui::DateEdit*> dates[] = {{CheckBox7, DateEdit1}, {CheckBox7, DateEdit2},
                                                                {CheckBox8, DateEdit3}, {CheckBox8, DateEdit4},
                                                                {CheckBox9, DateEdit5}, {CheckBox9, DateEdit6}};
    for (const auto& [tick, box] : dates) {
        QDate d;
        // Empty boxes and unticked criteria are passed over. The first unreadable date ends the
        // handler before accept(), so the window stays open with its input; the parsed value is
        // not kept, since query() reads the boxes again.
        if (tick->isChecked() && !box->isEmpty() && !ui::readDate(box, &d)) return;
    }
    accept();
}
void TgjcxForm::BitBtn2Click() { reject(); }
