/*
 * Renews one running rental: prepare() takes the rental and fills the window, and BitBtn1Click
 * hands the new end date, fee and remark to lockers::renewLocker. prepare() has to run before each
 * showing, as it also clears the inputs and the result of the previous use. Afterwards saved()
 * tells the caller whether the renewal went through. The mode is only stored for the caller to
 * read back and changes nothing in here.
 */
#include "lockers/tygxfform.h"

#include "core/clock.h"
#include "core/datetext.h"
#include "db/datamodule.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TygxfForm::TygxfForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TygxfForm"));
    setWindowTitle(QStringLiteral("衣柜续费"));
    auto* outer = new QVBoxLayout(this);
    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("衣柜信息"));
    auto* g = new QGridLayout(GroupBox1);
    Label6 = ui::valueLabel(GroupBox1, "Label6", 120);
    Label7 = ui::valueLabel(GroupBox1, "Label7", 120);
    Label8 = ui::valueLabel(GroupBox1, "Label8", 120);
    Label9 = ui::valueLabel(GroupBox1, "Label9", 120);
    Label10 = ui::valueLabel(GroupBox1, "Label10", 120);
    ui::addField(g, 0, 0, QStringLiteral("衣柜编号："), Label6);
    ui::addField(g, 0, 2, QStringLiteral("衣柜名称："), Label7);
    ui::addField(g, 1, 0, QStringLiteral("租用会员："), Label8);
    ui::addField(g, 1, 2, QStringLiteral("衣柜押金："), Label9);
    ui::addField(g, 2, 0, QStringLiteral("到期日期："), Label10);
    outer->addWidget(GroupBox1);

    GroupBox2 = ui::make<QGroupBox>(this, "GroupBox2");
    GroupBox2->setTitle(QStringLiteral("衣柜续费交费"));
    auto* f = new QGridLayout(GroupBox2);
    DateEdit1 = ui::make<ui::DateEdit>(GroupBox2, "DateEdit1");
    CurrencyEdit1 = ui::make<ui::CurrencyEdit>(GroupBox2, "CurrencyEdit1");
    Edit1 = ui::make<QLineEdit>(GroupBox2, "Edit1");
    ui::addField(f, 0, 0, QStringLiteral("截止日期："), DateEdit1);
    ui::addField(f, 0, 2, QStringLiteral("续费金额："), CurrencyEdit1);
    ui::addField(f, 1, 0, QStringLiteral("备注信息："), Edit1, 3);
    outer->addWidget(GroupBox2);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(440, 270);

    ui::enterMovesFocus(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TygxfForm::prepare(Mode mode, const lockers::RunningRental& rental) {
    m_mode = mode;
    // The window keeps its own copy, and this copy is what BitBtn1Click renews; the labels are for
    // display only.
    m_rental = rental;
    // Without this reset, cancelling after an earlier successful renewal would still report
    // saved() as true.
    m_saved = false;
    Label6->setText(rental.locker.code);
    Label7->setText(rental.locker.name);
    Label8->setText(rental.name);
    Label9->setText(rental.deposit.labelText());
    Label10->setText(core::dateText(rental.ends));
    // The proposal counts from the current end, so renewing early loses no days: with 10 days left
    // and a 90-day step it lies 100 days ahead. Today is the base only when the rental has no
    // valid end date.
    const QDate from = rental.ends.isValid() ? rental.ends : core::today();
    DateEdit1->setDate(from.addDays(lockers::kRenewalDays));
    CurrencyEdit1->setMoney(core::Money());
    Edit1->clear();
    DateEdit1->setFocus();
}

void TygxfForm::BitBtn1Click() {
    QDate end;
    // An unreadable date stops here with the window still open, so renewLocker is not called
    // without an end date.
    if (!ui::readDate(DateEdit1, &end)) {
        DateEdit1->setFocus();
        return;
    }
    // The order inside matters: if renewLocker throws, m_saved stays false and accept() is not
    // reached. The window then remains open with its inputs, and the focus returns to the date.
    const bool renewed = ui::runHandler([&] {
        lockers::renewLocker(m_dm, m_rental, end, CurrencyEdit1->money(), Edit1->text(), core::today());
        m_saved = true;
        accept();
    });
    if (!renewed) DateEdit1->setFocus();
}

void TygxfForm::BitBtn2Click() { reject(); }
