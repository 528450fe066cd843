/*
 * Lets the user search members in a grid and keeps a copy of the picked row for the opener.
 * prepare must run before the dialog is shown, since it opens the data module's ADODS_jsrxx that
 * the grid displays. Typing only changes the filter on that dataset. Because done closes it again,
 * the opener reads the result from chosen and not from the dataset.
 */
#include "members/txzjsrform.h"

#include "db/datamodule.h"
#include "db/filter.h"
#include "ui/dbgrid.h"
#include "ui/formlayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TxzjsrForm::TxzjsrForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TxzjsrForm"));
    setWindowTitle(QStringLiteral("选择会员"));
    auto* outer = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    search->addWidget(new QLabel(QStringLiteral("输入会员卡号或名称："), this));
    search->addWidget(Edit1, 1);
    outer->addLayout(search);
    DBGrid1 = ui::make<ui::DBGrid>(this, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADODS_jsrxx);
    DBGrid1->setDateColumn(QStringLiteral("加入时间"));
    outer->addWidget(DBGrid1, 1);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("选中"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    resize(530, 420);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { BitBtn1Click(); });
}

void TxzjsrForm::prepare(Mode mode) {
    m_mode = mode;
    // Emptied first, so leaving by 退出 yields an empty card and not the previous choice.
    m_chosen = {};
    // Blocked so that clear does not run Edit1Change; the filter is dropped directly below.
    Edit1->blockSignals(true);
    Edit1->clear();
    Edit1->blockSignals(false);
    m_dm.ADODS_jsrxx.clearFilter();
    m_dm.ADODS_jsrxx.reopen();
    layoutGrid();
    Edit1->setFocus();
}

void TxzjsrForm::layoutGrid() {
    DBGrid1->centreTitles();
    DBGrid1->setWidths({80, 80, 80, 80, 150});
}

void TxzjsrForm::Edit1Change() {
    // The typed text is a value to look for, never part of an expression.
    const QString text = Edit1->text().trimmed();
    db::Dataset& ds = m_dm.ADODS_jsrxx;
    // Blank input shows the whole list again. Otherwise a match in either column is enough: " 12 "
    // is trimmed to "12" and keeps card 0125.
    if (text.isEmpty())
        ds.clearFilter();
    else
        ds.setFilter(db::Filter::contains(QStringLiteral("会员卡号"), text) ||
                     db::Filter::contains(QStringLiteral("会员姓名"), text));
}

void TxzjsrForm::BitBtn1Click() {
    db::Dataset& ds = m_dm.ADODS_jsrxx;
    // With no current row, as when the filter matches nobody, the dialog stays open.
    if (!ds.isOpen() || ds.isEmpty() || ds.eof()) return;
    // Copied before accept, which goes through done and closes the dataset.
    m_chosen = {ds.text(QStringLiteral("会员卡号")), ds.text(QStringLiteral("会员姓名")),
                ds.text(QStringLiteral("会员类型")), ds.text(QStringLiteral("加入时间")),
                ds.text(QStringLiteral("备注说明"))};
    accept();
}

void TxzjsrForm::BitBtn2Click() { reject(); }

// accept and reject both end here, so the clean-up covers every button and Escape.
void TxzjsrForm::done(int r) {
    m_dm.ADODS_jsrxx.clearFilter();
    m_dm.ADODS_jsrxx.close();
    QDialog::done(r);
}
