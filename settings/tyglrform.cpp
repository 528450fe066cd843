/*
 * Edits one employee and reports the outcome through saved() and savedId(). prepareAdd() or
 * prepareEdit() must run before a showing: they set the id to save under, clear the previous
 * outcome and refill the position list. Saving collects the boxes into a StaffMember, has it
 * checked, stores it and closes the window. A refusal or a failed save keeps the window open with
 * its entries.
 */
#include "settings/tyglrform.h"

#include "core/errors.h"
#include "settings/tzwlrform.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TyglrForm::TyglrForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TyglrForm"));
    setWindowTitle(QStringLiteral("员工信息"));
    auto* outer = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("员工信息"), this);
    auto* g = new QGridLayout(group);
    g->setHorizontalSpacing(8);
    Edit1 = ui::make<QLineEdit>(group, "Edit1");
    ComboBox1 = ui::make<QComboBox>(group, "ComboBox1");
    SpeedButton1 = ui::make<QToolButton>(group, "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("…"));
    SpeedButton1->setToolTip(QStringLiteral("职务"));
    // The position box and its button share one grid cell, so they are wrapped in a widget without
    // margins that lines up with the other fields.
    auto* position = new QWidget(group);
    auto* pr = new QHBoxLayout(position);
    pr->setContentsMargins(0, 0, 0, 0);
    pr->addWidget(ComboBox1, 1);
    pr->addWidget(SpeedButton1);
    Edit2 = ui::make<QLineEdit>(group, "Edit2");
    ComboBox2 = ui::make<QComboBox>(group, "ComboBox2");
    // The first entry matters: add mode selects index 0, and edit mode falls back to it for an
    // unknown state.
    ComboBox2->addItems({QStringLiteral("正常"), QStringLiteral("离职"), QStringLiteral("其它")});
    Edit3 = ui::make<QLineEdit>(group, "Edit3");
    Edit4 = ui::make<QLineEdit>(group, "Edit4");
    ui::addField(g, 0, 0, QStringLiteral("员工姓名："), Edit1);
    ui::addField(g, 0, 2, QStringLiteral("所任职务："), position);
    ui::addField(g, 1, 0, QStringLiteral("联系电话："), Edit2);
    ui::addField(g, 1, 2, QStringLiteral("员工状态："), ComboBox2);
    ui::addField(g, 2, 0, QStringLiteral("联系地址："), Edit3, 3);
    ui::addField(g, 3, 0, QStringLiteral("备    注："), Edit4, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    outer->addWidget(group);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(480, 230);

    ui::enterMovesFocus(this);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// Filling an empty combo box selects its first entry, so the index is set back to -1 to keep a
// position from being chosen unasked. Callers must therefore select a position after this call,
// not before it.
void TyglrForm::fillPositions() {
    ComboBox1->clear();
    ui::runHandler([&] { ComboBox1->addItems(settings::positionNames(m_dm)); });
    ComboBox1->setCurrentIndex(-1);
}

void TyglrForm::prepareAdd() {
    // Id 0 stands for an employee that is not stored yet; prepareEdit() puts the existing id here
    // instead.
    m_id = 0;
    m_saved = false;
    m_savedId = 0;
    fillPositions();
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->clear();
    ComboBox2->setCurrentIndex(0);
    Edit1->setFocus();
}

void TyglrForm::prepareEdit(const settings::StaffMember& s) {
    m_id = s.id;
    m_saved = false;
    m_savedId = 0;
    fillPositions();
    Edit1->setText(s.name);
    Edit2->setText(s.phone);
    Edit3->setText(s.address);
    Edit4->setText(s.remark);
    // A position missing from the list gives -1, which leaves the box without a choice.
    ComboBox1->setCurrentIndex(ComboBox1->findText(s.position));
    // A state outside the three entries gives -1, which max() turns into 0, so "正常" is shown. "离职"
    // gives 1 and stays 1.
    ComboBox2->setCurrentIndex(std::max(0, ComboBox2->findText(s.status)));
    Edit1->setFocus();
}

void TyglrForm::SpeedButton1Click() {
    // The position window is supplied through setPositionForm(); until then the button does
    // nothing.
    if (!m_positions) return;
    m_positions->prepare();
    if (ui::showModal(*m_positions) != QDialog::Accepted) return;
    // A position typed in the list just now joins the box.
    const QString chosen = m_positions->chosen();
    // The refill drops the current choice, so the chosen position is looked up and selected
    // afterwards.
    fillPositions();
    ComboBox1->setCurrentIndex(ComboBox1->findText(chosen));
}

void TyglrForm::BitBtn1Click() {
    settings::StaffMember s;
    s.id = m_id;
    s.name = Edit1->text();
    s.position = ComboBox1->currentIndex() < 0 ? QString() : ComboBox1->currentText();
    s.phone = Edit2->text();
    s.address = Edit3->text();
    s.status = ComboBox2->currentText();
    s.remark = Edit4->text();
    const settings::StaffRefusal refusal = settings::checkStaff(s);
    // The focus goes to the name box for a missing name and to the position box for any other
    // refusal.
    if (refusal != settings::StaffRefusal::None) {
        ui::error(settings::refusalText(refusal));
        (refusal == settings::StaffRefusal::NoName ? static_cast<QWidget*>(Edit1) : ComboBox1)->setFocus();
        return;
    }
    long long id = 0;
    // A failed save returns here with m_saved still false, so the caller sees no save and the user
    // can try again.
    if (!ui::runHandler([&] { id = settings::saveStaff(m_dm, s); })) return;
    m_saved = true;
    m_savedId = id;
    accept();
}

void TyglrForm::BitBtn2Click() { reject(); }
