/*
 * Fills a window from one leave record and writes a new end date for it. openFor runs prepare,
 * shows the window, then rereads the caller's list after a save. prepare loads the leave, refuses
 * one that can't be ended and leaves it in m_leave, which BitBtn1Click later checks the date
 * against and saves. So the window must not be shown before prepare has returned true.
 */
#include "members/thyxjform.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "db/datamodule.h"
#include "members/thyqjlrform.h"
#include "ui/edits.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ThyxjForm::ThyxjForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("ThyxjForm"));
    setWindowTitle(QStringLiteral("会员销假"));
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    Label9 = ui::valueLabel(this, "Label9", 110);
    Label11 = ui::valueLabel(this, "Label11", 110);
    Label12 = ui::valueLabel(this, "Label12", 110);
    Label13 = ui::valueLabel(this, "Label13", 110);
    Label14 = ui::valueLabel(this, "Label14", 110);
    Label15 = ui::valueLabel(this, "Label15", 110);
    Label16 = ui::valueLabel(this, "Label16", 110);
    Label17 = ui::valueLabel(this, "Label17", 110);
    DateEdit1 = ui::make<ui::DateEdit>(this, "DateEdit1");
    ui::addField(g, 0, 0, QStringLiteral("会员卡号："), Label9);
    ui::addField(g, 0, 2, QStringLiteral("会员姓名："), Label11);
    ui::addField(g, 1, 0, QStringLiteral("会员类型："), Label12);
    ui::addField(g, 1, 2, QStringLiteral("开卡日期："), Label13);
    ui::addField(g, 2, 0, QStringLiteral("到期日期："), Label14);
    ui::addField(g, 2, 2, QStringLiteral("会员状态："), Label15);
    ui::addField(g, 3, 0, QStringLiteral("开始时间："), Label16);
    ui::addField(g, 3, 2, QStringLiteral("结束时间："), Label17);
    ui::addField(g, 4, 0, QStringLiteral("销假时间："), DateEdit1);
    auto* note = new QLabel(QStringLiteral("销假时间是会员假期结束的时间"), this);
    note->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
    g->addWidget(note, 4, 2, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    outer->addLayout(g);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(480, 210);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// ok turns true on the last step inside the handler, so a missing leave, a refusal or a failed
// read gives false. m_saved is cleared first because the window can be opened again and would
// otherwise still report the previous save.
bool ThyxjForm::prepare(db::Dataset& list, const std::optional<members::LeaveMember>& member) {
    m_saved = false;
    if (!list.isOpen() || list.isEmpty() || list.eof()) return false;
    bool ok = false;
    ui::runHandler([&] {
        // The list supplies just the number; the leave itself is read again, so the check below
        // works on stored dates and not on what the grid shows.
        const std::optional<members::LeaveRow> row = members::readLeave(m_dm, list.integer(QStringLiteral("编号")));
        if (!row) return;
        const QString refusal = members::earlyEndRefusal(*row, core::today());
        if (!refusal.isEmpty()) {
            ui::warning(refusal);
            return;
        }
        members::LeaveMember m;
        // The caller's member wins, then the one read by the leave's card. When neither exists the
        // window still opens with the card number alone and the other member labels blank.
        if (member)
            m = *member;
        else if (auto read = members::readLeaveMember(m_dm, row->card))
            m = *read;
        else
            m.card = row->card;
        // Set after the refusals, so a refused leave doesn't replace the one held from an earlier
        // call.
        m_leave = *row;
        Label9->setText(m.card);
        Label11->setText(m.name);
        Label12->setText(m.type);
        Label13->setText(core::dateText(m.opened));
        Label14->setText(core::dateText(m.expiry));
        Label15->setText(m.status);
        Label16->setText(core::dateText(row->from));
        Label17->setText(core::dateText(row->to));
        DateEdit1->setDate(core::today());
        DateEdit1->setFocus();
        ok = true;
    });
    return ok;
}

bool ThyxjForm::openFor(db::Dataset& list, const std::optional<members::LeaveMember>& member) {
    if (!prepare(list, member)) return false;
    ui::showModal(*this);
    // The reread has its own handler: if it fails, the leave is still saved and the result stays
    // true.
    if (m_saved) ui::runHandler([&] { list.reopen(); });
    return m_saved;
}

void ThyxjForm::BitBtn1Click() {
    const QDate day = DateEdit1->date();
    if (!day.isValid()) {
        ui::warning(QStringLiteral("请输入有效的日期！"));
        DateEdit1->setFocus();
        return;
    }
    // The date is checked against the leave held in m_leave. A refusal keeps the window open with
    // the focus back on the date.
    const QString refusal = members::earlyEndDateRefusal(m_leave, day);
    if (!refusal.isEmpty()) {
        ui::warning(refusal);
        DateEdit1->setFocus();
        return;
    }
    // When saving fails, m_saved stays false and the window stays open with the chosen date, so
    // the user can try again or leave.
    if (!ui::runHandler([&] { members::endLeaveEarly(m_dm, m_leave.id, day, core::today()); })) return;
    m_saved = true;
    accept();
}

void ThyxjForm::BitBtn2Click() { reject(); }
