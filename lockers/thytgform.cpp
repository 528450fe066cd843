/*
 * Shows a running rental and, on confirmation, ends it through lockers::returnLocker(). The caller
 * passes the rental to prepare(), shows the dialog and then reads saved(), which becomes true once
 * returnLocker() has come back without throwing. The labels are for display; the return itself
 * works from the stored copy of the rental.
 */
#include "lockers/thytgform.h"

#include "core/clock.h"
#include "db/datamodule.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ThytgForm::ThytgForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("ThytgForm"));
    setWindowTitle(QStringLiteral("会员衣柜退柜"));
    auto* outer = new QVBoxLayout(this);
    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("衣柜信息"));
    auto* g = new QGridLayout(GroupBox1);
    Label6 = ui::valueLabel(GroupBox1, "Label6", 120);
    Label7 = ui::valueLabel(GroupBox1, "Label7", 120);
    Label8 = ui::valueLabel(GroupBox1, "Label8", 120);
    Label9 = ui::valueLabel(GroupBox1, "Label9", 120);
    Label10 = ui::valueLabel(GroupBox1, "Label10", 120);
    // The window has a fixed size, so a long remark wraps instead of asking for more width.
    Label10->setWordWrap(true);
    ui::addField(g, 0, 0, QStringLiteral("衣柜编号："), Label6);
    ui::addField(g, 0, 2, QStringLiteral("衣柜名称："), Label7);
    ui::addField(g, 1, 0, QStringLiteral("衣柜押金："), Label8);
    ui::addField(g, 1, 2, QStringLiteral("租用会员："), Label9);
    ui::addField(g, 2, 0, QStringLiteral("备注信息："), Label10, 3);
    outer->addWidget(GroupBox1);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("退柜"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(420, 190);

    ui::enterMovesFocus(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void ThytgForm::prepare(Mode mode, const lockers::RunningRental& rental) {
    m_mode = mode;
    // Kept whole because returnLocker() takes the complete rental, of which the labels show a
    // part.
    m_rental = rental;
    m_saved = false;
    Label6->setText(rental.locker.code);
    Label7->setText(rental.locker.name);
    // This is the deposit recorded with the rental, not the one in its locker record.
    Label8->setText(rental.deposit.labelText());
    Label9->setText(rental.name);
    Label10->setText(rental.remark);
    BitBtn1->setFocus();
}

void ThytgForm::BitBtn1Click() {
    ui::runHandler([&] {
        lockers::returnLocker(m_dm, m_rental, core::today());
        // Comes after the return, so an exception there leaves the dialog open and saved() false.
        m_saved = true;
        accept();
    });
}

void ThytgForm::BitBtn2Click() { reject(); }
