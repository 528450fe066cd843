/*
 * Records a new leave for one member. The two prepare methods set the mode and the member and then
 * call refill, which resets dates, remark and m_saved. In management mode the member starts empty
 * and comes from the picker through loadPickedMember. BitBtn1Click has the request checked and
 * then saved, both from m_member and not from the labels. The caller shows the window after
 * preparing it and asks saved() afterwards.
 */
#include "members/thyqjlrform.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "core/session.h"
#include "members/txzjsrform.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ThyqjlrForm::ThyqjlrForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("ThyqjlrForm"));
    setWindowTitle(QStringLiteral("会员请假"));
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    SpeedButton2 = ui::make<QToolButton>(this, "SpeedButton2");
    QWidget* card = ui::cardPickerRow(this, Edit1, SpeedButton2);
    Label11 = ui::valueLabel(this, "Label11", 110);
    Label12 = ui::valueLabel(this, "Label12", 110);
    Label13 = ui::valueLabel(this, "Label13", 110);
    Label14 = ui::valueLabel(this, "Label14", 110);
    Label15 = ui::valueLabel(this, "Label15", 110);
    DateEdit1 = ui::make<ui::DateEdit>(this, "DateEdit1");
    DateEdit2 = ui::make<ui::DateEdit>(this, "DateEdit2");
    Label16 = ui::valueLabel(this, "Label16", 110);
    Edit2 = ui::make<QLineEdit>(this, "Edit2");
    ui::addField(g, 0, 0, QStringLiteral("会员卡号："), card);
    ui::addField(g, 0, 2, QStringLiteral("会员姓名："), Label11);
    ui::addField(g, 1, 0, QStringLiteral("会员类型："), Label12);
    ui::addField(g, 1, 2, QStringLiteral("开卡日期："), Label13);
    ui::addField(g, 2, 0, QStringLiteral("到期日期："), Label14);
    ui::addField(g, 2, 2, QStringLiteral("会员状态："), Label15);
    ui::addField(g, 3, 0, QStringLiteral("开始时间："), DateEdit1);
    ui::addField(g, 3, 2, QStringLiteral("结束时间："), DateEdit2);
    ui::addField(g, 4, 0, QStringLiteral("请假天数："), Label16);
    ui::addField(g, 5, 0, QStringLiteral("备注信息："), Edit2, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    outer->addLayout(g);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(480, 260);

    ui::enterMovesFocus(this);
    connect(DateEdit1, &ui::DateEdit::dateChanged, this, [this] { DateEditChange(); });
    connect(DateEdit2, &ui::DateEdit::dateChanged, this, [this] { DateEditChange(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void ThyqjlrForm::prepareFrontDesk(const members::LeaveMember& m) {
    m_mode = Caller::FrontDesk;
    m_member = m;
    refill();
}

// Any member from an earlier showing is dropped, so a leave cannot be entered by accident for the
// person handled last.
void ThyqjlrForm::prepareManagement() {
    m_mode = Caller::Management;
    m_member = {};
    refill();
}

// Proposes a leave from today to 30 days later, for example 1 March to 31 March. DateEditChange is
// called directly, so the day count is right even if setting the dates sent no change signal.
void ThyqjlrForm::refill() {
    m_saved = false;
    SpeedButton2->setVisible(m_mode == Caller::Management);
    const QDate today = core::today();
    DateEdit1->setDate(today);
    DateEdit2->setDate(today.addDays(30));
    DateEditChange();
    Edit2->clear();
    showMember();
    DateEdit1->setFocus();
}

void ThyqjlrForm::showMember() {
    Edit1->setText(m_member.card);
    Label11->setText(m_member.name);
    Label12->setText(m_member.type);
    Label13->setText(core::dateText(m_member.opened));
    Label14->setText(core::dateText(m_member.expiry));
    Label15->setText(m_member.status);
}

// An unknown card keeps the earlier member. Dates and remark are not touched in either case, so
// the user can pick the member after filling them in.
void ThyqjlrForm::loadPickedMember(const QString& card) {
    ui::runHandler([&] {
        const std::optional<members::LeaveMember> m = members::readLeaveMember(m_dm, card);
        if (!m) {
            ui::warning(QStringLiteral("会员卡号不存在！"));
            return;
        }
        m_member = *m;
        showMember();
    });
}

// While either box holds no valid date the day count is blank, so no stale number stays beside a
// half-typed date.
void ThyqjlrForm::DateEditChange() {
    const QDate from = DateEdit1->date();
    const QDate to = DateEdit2->date();
    Label16->setText(from.isValid() && to.isValid() ? members::leaveDaysText(from, to) : QString());
}

// The picker is optional and does nothing while unset. Its Leave mode must be set before it is
// shown, and the member changes only when it is accepted with a card number.
void ThyqjlrForm::SpeedButton2Click() {
    if (!m_picker) return;
    m_picker->prepare(TxzjsrForm::Leave);
    if (ui::showModal(*m_picker) != QDialog::Accepted) return;
    if (!m_picker->chosen().card.isEmpty()) loadPickedMember(m_picker->chosen().card);
}

void ThyqjlrForm::BitBtn1Click() {
    // One copy of the input serves both the check and the save, so both see the same values. The
    // braces fill the fields by position, so this order must match LeaveRequest.
    members::LeaveRequest r{m_member, DateEdit1->date(), DateEdit2->date(), Edit2->text()};
    // Focus goes to the first box that is wrong. If both are, that is DateEdit1.
    if (!r.from.isValid() || !r.to.isValid()) {
        ui::warning(QStringLiteral("请输入有效的日期！"));
        (r.from.isValid() ? DateEdit2 : DateEdit1)->setFocus();
        return;
    }
    // A return inside the lambda leaves only the lambda, and runHandler would still report
    // success. The flag carries the refusal out, so that neither a refusal nor an error goes on to
    // the save.
    bool refused = false;
    if (!ui::runHandler([&] {
            const members::LeaveCheck c = members::checkLeave(m_dm, r);
            if (c.refusal == members::LeaveRefusal::None) return;
            refused = true;
            ui::warning(c.text());
            // A missing member cannot be cured by changing a date, so in that case the focus stays
            // where it is.
            if (c.refusal != members::LeaveRefusal::NoMember) DateEdit1->setFocus();
        }) ||
        refused)
        return;
    // A failed save returns with the window open and the input kept, so the user can try again.
    if (!ui::runHandler([&] { members::saveLeave(m_dm, r, core::session().operatorName, core::today()); })) return;
    // Must be set before accept, because the caller reads saved() as soon as the modal showing
    // ends.
    m_saved = true;
    accept();
}

void ThyqjlrForm::BitBtn2Click() { reject(); }
