/*
 * Serves two jobs with one set of boxes, told apart by m_mode. In BatchMode Edit1 and Edit2 hold
 * the first and last number of a run and Edit3 its prefix; in EditMode they hold the code and name
 * of the locker m_id. prepareAdd() or prepareEdit() must run before the window is shown, since
 * they set the mode, captions, validators and visible fields together. BitBtn1Click reads the
 * boxes by that mode, and the answer of the catalogue function decides whether the window closes
 * or stays for a correction.
 */
#include "lockers/tzjygform.h"

#include "db/datamodule.h"
#include "lockers/catalogue.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TzjygForm::TzjygForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TzjygForm"));
    setWindowTitle(QStringLiteral("衣柜信息"));
    auto* outer = new QVBoxLayout(this);
    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("衣柜设置"));
    outer->addWidget(GroupBox1);
    auto* g = new QGridLayout(GroupBox1);
    g->setHorizontalSpacing(8);

    Edit1 = ui::make<QLineEdit>(GroupBox1, "Edit1");
    Edit2 = ui::make<QLineEdit>(GroupBox1, "Edit2");
    Edit3 = ui::make<QLineEdit>(GroupBox1, "Edit3");
    CurrencyEdit1 = ui::make<ui::CurrencyEdit>(GroupBox1, "CurrencyEdit1");
    ComboBox1 = ui::make<QComboBox>(GroupBox1, "ComboBox1");
    // Filled once for the window's lifetime. prepareEdit() looks up the row's state in this list
    // by its text, and saving passes the selected text on.
    ComboBox1->addItems(lockers::lockerStates());
    Memo1 = ui::make<QPlainTextEdit>(GroupBox1, "Memo1");
    // Otherwise Tab would insert a tab character into the remark instead of moving to the next
    // control.
    Memo1->setTabChangesFocus(true);
    Memo1->setFixedHeight(60);
    // addField returns the caption label; it is kept because both prepare methods reword it.
    Label1 = ui::addField(g, 0, 0, QStringLiteral("起始编号："), Edit1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = ui::addField(g, 1, 0, QStringLiteral("结束编号："), Edit2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = ui::addField(g, 2, 0, QStringLiteral("编号前缀："), Edit3);
    Label3->setObjectName(QStringLiteral("Label3"));
    ui::addField(g, 3, 0, QStringLiteral("押    金："), CurrencyEdit1);
    Label5 = ui::addField(g, 4, 0, QStringLiteral("状    态："), ComboBox1);
    Label5->setObjectName(QStringLiteral("Label5"));
    QLabel* remark = ui::addField(g, 5, 0, QStringLiteral("备    注："), Memo1);
    remark->setAlignment(Qt::AlignRight | Qt::AlignTop);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(330, 330);

    ui::enterMovesFocus(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// Numbers are enforced for a batch only, as a locker's code and name may be free text. The pattern
// also accepts an empty box, so an empty start or end can still reach addLockers.
void TzjygForm::setDigitsOnly(bool on) {
    for (QLineEdit* box : {Edit1, Edit2}) {
        // setValidator does not take ownership, so the old validator would otherwise stay a child
        // of the box and one more would pile up with each batch. Deleting a null pointer is
        // harmless.
        delete box->validator();
        // Nine digits at most: every number of the run fits a whole number.
        box->setValidator(on ? new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), box)
                             : nullptr);
    }
}

void TzjygForm::prepareAdd() {
    m_mode = BatchMode;
    m_id = 0;
    Label1->setText(QStringLiteral("起始编号："));
    Label2->setText(QStringLiteral("结束编号："));
    setDigitsOnly(true);
    Edit1->setText(QStringLiteral("0"));
    Edit2->setText(QStringLiteral("0"));
    Edit3->clear();
    CurrencyEdit1->setMoney(core::Money());
    Memo1->clear();
    // The state box is hidden in this mode and its value is not part of the batch.
    ComboBox1->setCurrentIndex(0);
    for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Edit3)}) w->show();
    for (QWidget* w : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(ComboBox1)}) w->hide();
    Edit1->setFocus();
    Edit1->selectAll();
}

// The dataset must stand on the row to edit. Its values are copied into the boxes and the dataset
// itself is not kept, so saving does not depend on its later position.
void TzjygForm::prepareEdit(const db::Dataset& row) {
    m_mode = EditMode;
    Label1->setText(QStringLiteral("衣柜编号："));
    Label2->setText(QStringLiteral("衣柜名称："));
    setDigitsOnly(false);
    Edit1->setText(row.text(QStringLiteral("衣柜编号")));
    Edit2->setText(row.text(QStringLiteral("衣柜名称")));
    Edit3->clear();
    // findText returns -1 for a state missing from the list; max turns that into 0, so the first
    // state is selected instead of none.
    ComboBox1->setCurrentIndex(std::max(0, ComboBox1->findText(row.text(QStringLiteral("状态")))));
    CurrencyEdit1->setMoney(row.money(QStringLiteral("押金")));
    Memo1->setPlainText(row.text(QStringLiteral("备注")));
    // The key identifies the locker when saving, because the code in Edit1 can itself be changed.
    m_id = row.integer(QStringLiteral("编号"));
    for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Edit3)}) w->hide();
    for (QWidget* w : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(ComboBox1)}) w->show();
    Edit1->setFocus();
}

void TzjygForm::BitBtn1Click() {
    if (m_mode == BatchMode) {
        // The numbers travel as the typed text, for example prefix "A", start "1" and end "20".
        // Whatever addLockers objects to comes back in its result.
        const lockers::Batch b{Edit3->text(), Edit1->text(), Edit2->text(), CurrencyEdit1->money(), Memo1->toPlainText()};
        ui::runHandler([&] {
            const lockers::BatchResult r = lockers::addLockers(m_dm, b);
            // A refusal keeps the window open with the input intact. The return leaves only the
            // lambda; the one after runHandler ends the method.
            if (!r.refusal.isEmpty()) {
                ui::error(r.refusal);
                Edit2->setFocus();
                return;
            }
            // Skipped lockers are no failure: the user is told about them and the window still
            // closes as accepted.
            if (!r.skipped.isEmpty()) ui::warning(lockers::skippedNotice(r));
            accept();
        });
        return;
    }
    const lockers::Edit e{m_id,          Edit1->text(),          Edit2->text(), CurrencyEdit1->money(),
                          ComboBox1->currentText(), Memo1->toPlainText()};
    ui::runHandler([&] {
        // Problems come back as a value and not as an exception, so the code below can choose by
        // kind: a bad code leads to Edit1, a state set to rented by hand leads to ComboBox1, and
        // both leave the window open.
        const lockers::EditProblem p = lockers::editLocker(m_dm, e);
        if (p == lockers::EditProblem::None) {
            accept();
            return;
        }
        ui::error(lockers::problemText(p));
        if (p == lockers::EditProblem::EmptyCode || p == lockers::EditProblem::CodeTaken) Edit1->setFocus();
        if (p == lockers::EditProblem::RentedByHand) ComboBox1->setFocus();
        // A locker that became rented or went away meanwhile cannot be edited at all.
        if (p == lockers::EditProblem::Rented || p == lockers::EditProblem::Gone) reject();
    });
}

void TzjygForm::BitBtn2Click() { reject(); }
