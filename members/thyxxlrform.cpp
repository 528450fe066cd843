/*
 * Collects one member's data for adding or modifying and hands it to the members functions to be
 * checked and stored. One of the prepare methods must run before the window is shown: it sets
 * m_mode, refills the choice lists and puts values in the boxes. The photo's path and the
 * introducer's card number have no box of their own; they live in m_photoPath and m_introducerCard
 * and must be reset or loaded together with the boxes. BitBtn1Click gathers all of this into a
 * MemberEntry, has it checked, and saves according to m_mode. The caller sees an accepted dialog
 * after a successful save.
 */
#include "members/thyxxlrform.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/errors.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "members/memberentry.h"
#include "members/picture.h"
#include "members/tphotoform.h"
#include "members/txzjsrform.h"
#include "members/member.h"
#include "settings/staff.h"
#include "settings/cardtypes.h"
#include "ui/choosers.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kPickerHint = QStringLiteral("请点击后面按钮进行查询选择");

// Returns a bold copy of the font. The red comes from the style sheet set where this is used.
QFont redBold(QFont f) {
    f.setBold(true);
    return f;
}

} // namespace

ThyxxlrForm::ThyxxlrForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("ThyxxlrForm"));
    setWindowTitle(QStringLiteral("会员信息录入"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(6);
    top->addLayout(g, 1);

    // Created in the tab order of the window.
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    Edit2 = ui::make<QLineEdit>(this, "Edit2");
    ComboBox1 = ui::make<QComboBox>(this, "ComboBox1");
    Edit3 = ui::make<QLineEdit>(this, "Edit3");
    Edit4 = ui::make<QLineEdit>(this, "Edit4");
    DateEdit1 = ui::make<ui::DateEdit>(this, "DateEdit1");
    Edit5 = ui::make<QLineEdit>(this, "Edit5");
    Edit6 = ui::make<QLineEdit>(this, "Edit6");
    CurrencyEdit1 = ui::make<ui::CurrencyEdit>(this, "CurrencyEdit1");
    Edit7 = ui::make<QLineEdit>(this, "Edit7");
    Edit8 = ui::make<QLineEdit>(this, "Edit8");
    Edit9 = ui::make<QLineEdit>(this, "Edit9");
    Edit10 = ui::make<QLineEdit>(this, "Edit10");
    ComboBox2 = ui::make<QComboBox>(this, "ComboBox2");
    ComboBox3 = ui::make<QComboBox>(this, "ComboBox3");
    Edit11 = ui::make<QLineEdit>(this, "Edit11");
    SpeedButton1 = ui::make<QToolButton>(this, "SpeedButton1");
    ComboBox4 = ui::make<QComboBox>(this, "ComboBox4");
    Edit12 = ui::make<QLineEdit>(this, "Edit12");
    Edit13 = ui::make<QLineEdit>(this, "Edit13");
    SpeedButton2 = ui::make<QToolButton>(this, "SpeedButton2");
    Memo1 = ui::make<QPlainTextEdit>(this, "Memo1");

    const QFont bold = redBold(font());
    // The cast gives the braced list one element type, without which the loop would not compile.
    // These three boxes are read-only because their values follow the card type chosen in
    // ComboBox1 or come from the stored member.
    for (QLineEdit* e : {Edit5, Edit6, static_cast<QLineEdit*>(CurrencyEdit1)}) {
        e->setReadOnly(true);
        e->setFont(bold);
        e->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
    }
    ui::passwordEcho(Edit7);
    ui::passwordEcho(Edit8);
    // Stops anything but digits from being typed, but allows an empty box and numbers such as 99.
    // Whether month and day make a birthday is left to checkEntry.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    Edit9->setValidator(new QRegularExpressionValidator(digits, Edit9));
    Edit10->setValidator(new QRegularExpressionValidator(digits, Edit10));
    Edit9->setFixedWidth(36);
    Edit10->setFixedWidth(36);
    ComboBox2->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // Editable with NoInsert: a name that is not in the list can be typed and saved without being
    // added to the choices. ComboBox1 is left out, so a card type can't be typed freely.
    for (QComboBox* c : {ComboBox2, ComboBox3, ComboBox4}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    Edit11->setReadOnly(true);
    Edit13->setReadOnly(true);
    Edit11->setToolTip(kPickerHint);
    Edit13->setToolTip(kPickerHint);
    SpeedButton1->setText(QStringLiteral("…"));
    SpeedButton2->setText(QStringLiteral("…"));
    SpeedButton1->setEnabled(false); // until the locker picker is given
    Memo1->setFixedHeight(60);

    ui::addField(g, 0, 0, QStringLiteral("会员卡号："), Edit1);
    ui::addField(g, 0, 2, QStringLiteral("会员姓名："), Edit2);
    ui::addField(g, 1, 0, QStringLiteral("会员类型："), ComboBox1);
    ui::addField(g, 1, 2, QStringLiteral("移动电话："), Edit3);
    ui::addField(g, 2, 0, QStringLiteral("固定电话："), Edit4);
    ui::addField(g, 2, 2, QStringLiteral("加入时间："), DateEdit1);
    ui::addField(g, 3, 0, QStringLiteral("有效次数："), Edit5);
    ui::addField(g, 3, 2, QStringLiteral("有效天数："), Edit6);
    ui::addField(g, 4, 0, QStringLiteral("售    价："), CurrencyEdit1);
    ui::addField(g, 4, 2, QStringLiteral("卡内密码："), Edit7);
    ui::addField(g, 5, 0, QStringLiteral("确定密码："), Edit8);
    // Month and day share one grid cell through a small container widget; the locker and
    // introducer boxes with their buttons are grouped the same way.
    auto* birthday = new QWidget(this);
    auto* bl = new QHBoxLayout(birthday);
    bl->setContentsMargins(0, 0, 0, 0);
    Edit9->setParent(birthday);
    Edit10->setParent(birthday);
    bl->addWidget(Edit9);
    bl->addWidget(new QLabel(QStringLiteral("月"), birthday));
    bl->addWidget(Edit10);
    bl->addWidget(new QLabel(QStringLiteral("日"), birthday));
    bl->addStretch(1);
    ui::addField(g, 5, 2, QStringLiteral("会员生日："), birthday);
    ui::addField(g, 6, 0, QStringLiteral("会员性别："), ComboBox2);
    ui::addField(g, 6, 2, QStringLiteral("健身教练："), ComboBox3);
    auto* locker = new QWidget(this);
    auto* ll = new QHBoxLayout(locker);
    ll->setContentsMargins(0, 0, 0, 0);
    Edit11->setParent(locker);
    SpeedButton1->setParent(locker);
    ll->addWidget(Edit11);
    ll->addWidget(SpeedButton1);
    ll->addStretch(1);
    ui::addField(g, 7, 0, QStringLiteral("衣柜编号："), locker);
    ui::addField(g, 7, 2, QStringLiteral("会籍顾问："), ComboBox4);
    ui::addField(g, 8, 0, QStringLiteral("健身需求："), Edit12);
    auto* intro = new QWidget(this);
    auto* il = new QHBoxLayout(intro);
    il->setContentsMargins(0, 0, 0, 0);
    Edit13->setParent(intro);
    SpeedButton2->setParent(intro);
    il->addWidget(Edit13);
    il->addWidget(SpeedButton2);
    il->addStretch(1);
    ui::addField(g, 8, 2, QStringLiteral("介 绍 人："), intro);
    ui::addField(g, 9, 0, QStringLiteral("备注信息："), Memo1, 3);
    for (int c : {1, 3}) g->setColumnMinimumWidth(c, 130);

    // The panel's caption shows through while there is no picture; a picture covers it.
    Panel1 = ui::make<QFrame>(this, "Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setFixedSize(150, 190);
    auto* pl = new QStackedLayout(Panel1);
    // StackAll keeps both labels visible at once, where the default mode would show just the
    // current one. Image1 is raised so that its picture lies over the caption.
    pl->setStackingMode(QStackedLayout::StackAll);
    pl->setContentsMargins(2, 2, 2, 2);
    Panel1Caption = new QLabel(QStringLiteral("（会员照片）"), Panel1);
    Panel1Caption->setAlignment(Qt::AlignCenter);
    Image1 = ui::make<QLabel>(Panel1, "Image1");
    // The picture is stretched to the label's size, whatever its proportions.
    Image1->setScaledContents(true);
    Image1->setToolTip(QStringLiteral("点击右键对会员照片进行操作"));
    // QLabel has no signals for a right click or a double click, so eventFilter picks these events
    // up.
    Image1->installEventFilter(this);
    pl->addWidget(Panel1Caption);
    pl->addWidget(Image1);
    Image1->raise();
    auto* side = new QVBoxLayout;
    side->addWidget(Panel1);
    side->addStretch(1);
    top->addLayout(side);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("选择照片"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(QStringLiteral("放大照片"));
    N2->setObjectName(QStringLiteral("N2"));
    N3 = PopupMenu1->addAction(QStringLiteral("清除照片"));
    N3->setObjectName(QStringLiteral("N3"));

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));

    ui::enterMovesFocus(this);
    // Fires on changes made by code too, not just by the user. That is why the lists and values of
    // ComboBox1 are set below with its signals blocked.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// Handles two mouse events of the picture and returns true so that they go no further. Everything
// else, including events of other widgets, is passed to QDialog, which the normal handling depends
// on.
bool ThyxxlrForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            PopupMenu1->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            Image1DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The button follows the picker: passing an empty function disables it again.
void ThyxxlrForm::setLockerPicker(LockerPicker picker) {
    m_lockerPicker = std::move(picker);
    SpeedButton1->setEnabled(static_cast<bool>(m_lockerPicker));
}

// Clearing and filling ComboBox1 changes its index. With signals on, that would run
// ComboBox1Change and put the first type's visits, days and price in the boxes. ComboBox3 and
// ComboBox4 have no such handler. Filling an empty box also selects its first name, so the callers
// must set or clear these two afterwards.
void ThyxxlrForm::fillLists() {
    ComboBox1->blockSignals(true);
    ComboBox1->clear();
    ComboBox1->addItems(settings::cardTypeNames(m_dm));
    ComboBox1->blockSignals(false);
    ComboBox3->clear();
    ComboBox3->addItems(settings::coachNames(m_dm));
    ComboBox4->clear();
    ComboBox4->addItems(settings::consultantNames(m_dm));
}

// Switches between the two modes. When modifying, the card, card type, locker and introducer can't
// be changed here, the two picker buttons disappear and their boxes grow from 97 to 120 to use
// part of the space.
void ThyxxlrForm::setPickerEdits(bool adding) {
    for (QLineEdit* e : {Edit11, Edit13}) {
        e->setFixedWidth(adding ? 97 : 120);
        e->setEnabled(adding);
    }
    SpeedButton1->setVisible(adding);
    SpeedButton2->setVisible(adding);
    Edit1->setEnabled(adding);
    ComboBox1->setEnabled(adding);
}

// Shows a stored text even when the list no longer has it. A coach missing from the list appears
// as typed text with index -1. A missing card type is appended to ComboBox1, which isn't editable
// and could not show it otherwise. An empty text leaves nothing selected.
void ThyxxlrForm::selectText(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    if (i >= 0) {
        box->setCurrentIndex(i);
    } else if (box->isEditable()) {
        // The index goes first: setting it to -1 clears the edit text, so the reverse order would
        // leave the box blank.
        box->setCurrentIndex(-1);
        box->setEditText(text);
    } else if (!text.isEmpty()) {
        box->addItem(text);
        box->setCurrentIndex(box->count() - 1);
    } else {
        box->setCurrentIndex(-1);
    }
}

// An empty path, a missing file and an unreadable picture all clear the label, and the caption
// shows through. m_photoPath is left as it is, so saving a member whose file can't be found at the
// moment keeps the stored path.
void ThyxxlrForm::showPhoto() {
    const QImage img = QFileInfo::exists(m_photoPath) ? members::loadPicture(m_photoPath) : QImage();
    if (img.isNull())
        Image1->clear();
    else
        Image1->setPixmap(QPixmap::fromImage(img));
}

// Resets everything the previous use of the window may have left behind, as the same window serves
// one member after another.
void ThyxxlrForm::prepareAdd(Caller caller) {
    m_mode = AddMode;
    m_caller = caller;
    fillLists();
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit7, Edit8, Edit11, Edit12, Edit13}) e->clear();
    for (QLineEdit* e : {Edit5, Edit6, Edit9, Edit10}) e->setText(QStringLiteral("0"));
    DateEdit1->setDate(core::today());
    CurrencyEdit1->setMoney(core::Money());
    Memo1->clear();
    // These two have no box that would show a leftover value; without the reset the last member's
    // photo and introducer card would be saved with the new one.
    m_photoPath.clear();
    m_introducerCard.clear();
    Image1->clear();
    ComboBox2->setCurrentIndex(0);
    // fillLists has left the first coach and consultant selected. Both are emptied, so that no one
    // is saved by default.
    ComboBox3->setCurrentIndex(-1);
    ComboBox3->setEditText(QString());
    ComboBox4->setCurrentIndex(-1);
    ComboBox4->setEditText(QString());
    // After fillLists the index is usually 0 already, and setting it again would send no signal.
    // So the signal is blocked and ComboBox1Change called directly, which loads the first type's
    // values exactly once. With no card types the index is -1 and the zeros set above remain.
    ComboBox1->blockSignals(true);
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    ComboBox1->blockSignals(false);
    if (ComboBox1->currentIndex() >= 0) ComboBox1Change();
    setPickerEdits(true);
    Edit1->setFocus();
}

// Copies a member record into the boxes. With personalOnly the card, names, phones, locker, type
// and staff are skipped, because prepareModify has already taken them from the panel.
void ThyxxlrForm::fillFromRow(const db::Dataset& row, bool personalOnly) {
    if (!personalOnly) {
        Edit1->setText(row.text(QStringLiteral("会员卡号")));
        Edit2->setText(row.text(QStringLiteral("会员姓名")));
        Edit3->setText(row.text(QStringLiteral("移动电话")));
        Edit4->setText(row.text(QStringLiteral("固定电话")));
        Edit11->setText(row.text(QStringLiteral("衣柜编号")));
        // Blocked so that choosing the type doesn't overwrite the member's own visits, days and
        // price with the type's standard ones.
        ComboBox1->blockSignals(true);
        selectText(ComboBox1, row.text(QStringLiteral("会员类型")));
        ComboBox1->blockSignals(false);
        selectText(ComboBox3, row.text(QStringLiteral("健身教练")));
        selectText(ComboBox4, row.text(QStringLiteral("会籍顾问")));
    }
    Edit5->setText(QString::number(row.integer(QStringLiteral("有效次数"))));
    Edit6->setText(QString::number(row.integer(QStringLiteral("有效天数"))));
    // Two characters from position 0 and two from position 3, skipping the separator: "03-15"
    // gives "03" and "15". An empty birthday leaves both boxes empty, since mid past the end
    // returns an empty string.
    const QString birthday = row.text(QStringLiteral("会员生日"));
    Edit9->setText(birthday.mid(0, 2));
    Edit10->setText(birthday.mid(3, 2));
    Edit12->setText(row.text(QStringLiteral("健身需求")));
    Edit13->setText(row.text(QStringLiteral("介绍人")));
    selectText(ComboBox2, row.text(QStringLiteral("性别")));
    DateEdit1->setDate(core::parseDate(row.text(QStringLiteral("加入时间"))));
    CurrencyEdit1->setMoney(row.money(QStringLiteral("售价")));
    Memo1->setPlainText(row.text(QStringLiteral("备注说明")));
    m_photoPath = row.text(QStringLiteral("会员照片"));
    m_introducerCard = row.text(QStringLiteral("介绍人卡号"));
}

// Works from two sources: the front desk panel for the fields it holds and the database row for
// the rest. fillLists has to come first, because selectText looks the values up in the lists.
void ThyxxlrForm::prepareModify(const members::Member& panel) {
    m_mode = ModifyMode;
    m_caller = FrontDesk;
    fillLists();
    Edit1->setText(panel.card);
    Edit2->setText(panel.name);
    Edit3->setText(panel.mobile);
    Edit4->setText(panel.phone);
    Edit11->setText(panel.locker);
    ComboBox1->blockSignals(true);
    selectText(ComboBox1, panel.type);
    ComboBox1->blockSignals(false);
    selectText(ComboBox3, panel.coach);
    selectText(ComboBox4, panel.consultant);
    // The password boxes start empty here and in prepareModifyFromRow; the stored password is not
    // shown.
    Edit7->clear();
    Edit8->clear();
    db::Dataset& row = members::memberRow(m_dm, panel.card);
    fillFromRow(row, true);
    // Closed after the copy, since fillFromRow reads straight from this dataset. showPhoto below
    // needs no row, just the path already copied to m_photoPath.
    row.close();
    setPickerEdits(false);
    showPhoto();
    Edit2->setFocus();
}

// Takes every field from the list's current record. The dataset belongs to the caller, so unlike
// in prepareModify it is read and left open.
void ThyxxlrForm::prepareModifyFromRow(const db::Dataset& row) {
    m_mode = ModifyMode;
    m_caller = MemberList;
    fillLists();
    Edit7->clear();
    Edit8->clear();
    fillFromRow(row, false);
    setPickerEdits(false);
    showPhoto();
    Edit2->setFocus();
}

// Copies the visits, days and price of the chosen type into the read-only boxes. A type that isn't
// found leaves the former values standing.
void ThyxxlrForm::ComboBox1Change() {
    ui::runHandler([&] {
        const std::optional<settings::CardType> t = settings::findCardType(m_dm, ComboBox1->currentText());
        if (!t) return;
        Edit5->setText(QString::number(t->visits));
        Edit6->setText(QString::number(t->days));
        CurrencyEdit1->setMoney(t->price);
    });
}

void ThyxxlrForm::SpeedButton1Click() {
    if (!m_lockerPicker) return;
    ui::runHandler([&] {
        // The picker gets the member as typed so far, which need not be saved yet. An empty answer
        // keeps the locker already shown.
        const QString locker = m_lockerPicker(Edit1->text().trimmed(), Edit2->text().trimmed(), ComboBox1->currentText());
        if (!locker.isEmpty()) Edit11->setText(locker);
    });
}

void ThyxxlrForm::SpeedButton2Click() {
    if (!m_picker) return;
    ui::runHandler([&] {
        m_picker->prepare(TxzjsrForm::Introducer);
        // The return leaves the lambda, not the method. A cancelled choice or one without a card
        // changes nothing, so the shown name and the hidden card number always come from the same
        // pick.
        if (ui::showModal(*m_picker) != QDialog::Accepted || m_picker->chosen().card.isEmpty()) return;
        Edit13->setText(m_picker->chosen().name);
        m_introducerCard = m_picker->chosen().card;
    });
}

void ThyxxlrForm::N1Click() {
    // The documents folder; the home folder where there is none (the dialog would
    // otherwise take the missing folder's name for a file name).
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(folder).exists()) folder = QDir::homePath();
    const QString file = ui::chooseOpenFile(QStringLiteral("选择照片"), members::pictureFilter(), folder);
    if (file.isEmpty()) return;
    // Stored as an absolute path, so that it doesn't depend on the program's working directory.
    // The path is what gets passed on for saving, not the picture.
    m_photoPath = QFileInfo(file).absoluteFilePath();
    showPhoto();
}

void ThyxxlrForm::N2Click() {
    // Loaded again from the file, because the label shows the picture squeezed to the panel's
    // size. An empty path, a missing file and an unreadable one lead to the same warning.
    const QImage img = QFileInfo::exists(m_photoPath) ? members::loadPicture(m_photoPath) : QImage();
    if (m_photoPath.isEmpty() || img.isNull()) {
        ui::warning(QStringLiteral("该会员照片不存在！"));
        return;
    }
    if (!m_photo) return;
    m_photo->loadPicture(img);
    ui::showModal(*m_photo);
}

// Drops the path and the display; the picture file itself isn't touched here. The change reaches
// the member's record when the entry is saved.
void ThyxxlrForm::N3Click() {
    m_photoPath.clear();
    Image1->clear();
}

// The path decides, not the picture on view: a member whose file is missing gets the warning of
// N2Click instead of the file dialog.
void ThyxxlrForm::Image1DblClick() { m_photoPath.isEmpty() ? N1Click() : N2Click(); }

// Runs in a fixed order: gather the boxes, check the entry, show a refusal, read the date, save. A
// stop at any of these steps leaves the window open with what was typed.
void ThyxxlrForm::BitBtn1Click() {
    members::MemberEntry e;
    e.card = Edit1->text();
    e.name = Edit2->text();
    e.type = ComboBox1->currentText();
    e.mobile = Edit3->text();
    e.phone = Edit4->text();
    e.joined = DateEdit1->date();
    // toInt gives 0 for an empty or non-numeric text, so a blank box counts as no visits or days.
    e.visits = Edit5->text().toInt();
    e.days = Edit6->text().toInt();
    e.price = CurrencyEdit1->money();
    e.password = Edit7->text();
    e.confirm = Edit8->text();
    e.month = Edit9->text();
    e.day = Edit10->text();
    e.sex = ComboBox2->currentText();
    e.coach = ComboBox3->currentText();
    e.locker = Edit11->text();
    e.consultant = ComboBox4->currentText();
    e.needs = Edit12->text();
    e.introducer = Edit13->text();
    e.introducerCard = m_introducerCard;
    e.remark = Memo1->toPlainText();
    e.photo = m_photoPath;
    const bool adding = m_mode == AddMode;
    members::Refusal r;
    // A failed check, for example on a database error, ends here; r would still hold its initial
    // state and could pass for an accepted entry.
    if (!ui::runHandler([&] { r = members::checkEntry(m_dm, e, adding); })) return;
    // Once the birthday is reached, empty boxes count as 0 and show it.
    if (!r.refused() || r.focus == members::Field::Month || r.focus == members::Field::Day) {
        // Changes the boxes for display; e was filled earlier and keeps the empty texts. With an
        // empty month and a refusal on the day, the month box shows 0. With a refusal on the card
        // number both boxes stay as they were.
        if (Edit9->text().trimmed().isEmpty()) Edit9->setText(QStringLiteral("0"));
        if (Edit10->text().trimmed().isEmpty()) Edit10->setText(QStringLiteral("0"));
    }
    if (r.refused()) {
        r.warning ? ui::warning(r.message) : ui::error(r.message);
        // Comes after the zeros are filled in, so a birthday that is to be cleared ends up empty
        // and not as 0.
        if (r.clearBirthday) {
            Edit9->clear();
            Edit10->clear();
        }
        // Puts the cursor in the box the refusal is about. The order of the checks lies in
        // checkEntry; None leaves the focus where it is.
        switch (r.focus) {
        case members::Field::Card: Edit1->setFocus(); break;
        case members::Field::Name: Edit2->setFocus(); break;
        case members::Field::Type: ComboBox1->setFocus(); break;
        case members::Field::Password: Edit7->setFocus(); break;
        case members::Field::Month: Edit9->setFocus(); break;
        case members::Field::Day: Edit10->setFocus(); break;
        case members::Field::None: break;
        }
        return;
    }
    // Reads the joining date once more, this time with a check, and writes it into e before
    // saving. When it fails, nothing is saved.
    if (!ui::readDate(DateEdit1, &e.joined)) return;
    // Adding also passes the operator and the current time; modifying passes the entry alone. On
    // failure the return skips accept, so the callers don't reload as if something had been saved.
    if (!ui::runHandler([&] {
            if (adding)
                members::addMember(m_dm, e, core::session().operatorName, core::now());
            else
                members::modifyMember(m_dm, e);
        }))
        return;
    accept();
}

void ThyxxlrForm::BitBtn2Click() { reject(); }
