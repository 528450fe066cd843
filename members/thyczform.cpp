/*
 * Runs the payment statistics window around one dataset, ADOQ_hycz, which belongs to the data
 * module: loadList() fills it, the grid displays it, printing and exporting read it, and done()
 * closes it. prepare() resets the inputs and loads the first list; the query button and a payment
 * saved from here go through loadList() as well. printPaymentHistory() stands apart from the
 * window and prints a different dataset, ADOQ_hyczjl.
 */
#include "members/thyczform.h"

#include "core/clock.h"
#include "core/errors.h"
#include "db/datamodule.h"
#include "members/paymentstats.h"
#include "members/thyjfform.h"
#include "reports/gridexport.h"
#include "reports/layouts.h"
#include "reports/reportlayout.h"
#include "reports/tvornpreview.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/toolbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

ThyczForm::ThyczForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("ThyczForm"));
    setWindowTitle(QStringLiteral("会员交费统计"));
    auto* outer = new QVBoxLayout(this);

    auto* tools = new QHBoxLayout;
    SpeedButton1 = ui::toolButton(this, "SpeedButton1", QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView);
    SpeedButton2 = ui::toolButton(this, "SpeedButton2", QStringLiteral("会员交费"), QStyle::SP_FileDialogNewFolder);
    SpeedButton4 = ui::toolButton(this, "SpeedButton4", QStringLiteral("导出"), QStyle::SP_DialogSaveButton);
    SpeedButton3 = ui::toolButton(this, "SpeedButton3", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton4, SpeedButton3}) tools->addWidget(b);
    tools->addStretch(1);
    outer->addLayout(tools);

    auto* query = new QHBoxLayout;
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    DateEdit1 = ui::make<ui::DateEdit>(this, "DateEdit1");
    DateEdit2 = ui::make<ui::DateEdit>(this, "DateEdit2");
    DateEdit1->setFixedWidth(110);
    DateEdit2->setFixedWidth(110);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("查询"));
    query->addWidget(new QLabel(QStringLiteral("会员卡号或姓名："), this));
    query->addWidget(Edit1);
    query->addSpacing(12);
    query->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    query->addWidget(DateEdit1);
    query->addWidget(new QLabel(QStringLiteral("至"), this));
    query->addWidget(DateEdit2);
    query->addWidget(BitBtn1);
    query->addStretch(1);
    outer->addLayout(query);

    DBGrid1 = ui::make<ui::DBGrid>(this, "DBGrid1");
    // Bound once, to the dataset object itself; loadList() reopens that same object, so the grid
    // needs no new binding after a query.
    DBGrid1->setDataset(&m_dm.ADOQ_hycz);
    DBGrid1->setMoneyColumn(QStringLiteral("充值金额"));
    DBGrid1->setMoneyColumn(QStringLiteral("优惠金额"));
    outer->addWidget(DBGrid1, 1);
    resize(800, 520);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
}

// The pointer is only stored; this class does not delete it. Until it is set, the payment button
// does nothing.
void ThyczForm::setPaymentWindow(ThyjfForm* payment) { m_payment = payment; }

void ThyczForm::prepare() {
    const QDate today = core::today();
    DateEdit1->setDate(today);
    DateEdit2->setDate(today);
    Edit1->clear();
    // Comes after the inputs are reset because it reads the dates and the text from them.
    loadList();
    Edit1->setFocus();
}

bool ThyczForm::loadList() {
    QDate from, to;
    // The second date is read only when the first is good, so one click complains about one box at
    // most. On failure the query is not reached and the list keeps its rows.
    if (!ui::readDate(DateEdit1, &from) || !ui::readDate(DateEdit2, &to)) return false;
    if (!ui::runHandler([&] { members::loadPayments(m_dm, from, to, Edit1->text()); })) return false;
    // Follows the load so that widths and the hidden key column apply to the columns of the opened
    // dataset.
    layoutGrid();
    return true;
}

void ThyczForm::layoutGrid() {
    DBGrid1->centreTitles();
    DBGrid1->setWidths({120, 80, 80, 60, 60, 110, 80, 110});
    DBGrid1->hideColumn(QStringLiteral("编号")); // the row's key
}

void ThyczForm::BitBtn1Click() { loadList(); }

void ThyczForm::SpeedButton1Click() {
    ui::runHandler([&] {
        // Prints the dataset as last loaded, without querying again.
        reports::preview(reports::layouts::ThyczreportForm(), m_dm.ADOQ_hycz,
                         members::paymentReportLabels(DateEdit1->text(), DateEdit2->text(), core::now()));
    });
}

void ThyczForm::SpeedButton2Click() {
    if (!m_payment) return;
    // The payment window is reused, so it is prepared before each showing, and saved() is asked
    // only after the modal call has returned.
    m_payment->preparePaymentStatistics();
    ui::showModal(*m_payment);
    // A payment saved from here shows in the list for the dates and text as they stand.
    if (m_payment->saved()) loadList();
}

void ThyczForm::SpeedButton3Click() { reject(); }

void ThyczForm::SpeedButton4Click() {
    // What the grid shows, under its titles; money and dates keep their kinds.
    const reports::ReportLayout layout = reports::layouts::ThyczreportForm();
    // The layout is passed by address, so it is kept in a named local that lives through the call.
    reports::exportGrid(*DBGrid1, m_dm.ADOQ_hycz, QStringLiteral("会员交费统计.xlsx"), &layout);
}

// accept() and reject() both end here, as do Escape and the close box, so the cleanup sits in one
// place. The dataset outlives the window, which is why its filter is removed and not just left
// behind.
void ThyczForm::done(int r) {
    m_dm.ADOQ_hycz.clearFilter();
    m_dm.ADOQ_hycz.close();
    QDialog::done(r);
}

namespace members {

void printPaymentHistory(db::DataModule& dm, const QString& cardNo, const QString& memberName) {
    ui::runHandler([&] {
        reports::preview(reports::layouts::ThyczjlreportForm(), dm.ADOQ_hyczjl,
                         paymentHistoryLabels(cardNo, memberName, core::now()));
    });
}

} // namespace members
