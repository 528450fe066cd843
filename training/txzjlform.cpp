/*
 * Lets the operator pick a coach from the data module's shared list and stores that coach's name
 * for one member. openFor refuses an empty card, otherwise prepare stores the card and reopens the
 * list before the modal window runs. A successful choice sets m_saved, which openFor returns once
 * the window has closed.
 */
#include "training/txzjlform.h"

#include "db/datamodule.h"
#include "training/lessons.h"
#include "ui/dbgrid.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QPushButton>
#include <QVBoxLayout>

TxzjlForm::TxzjlForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TxzjlForm"));
    setWindowTitle(QStringLiteral("选择教练"));
    auto* outer = new QVBoxLayout(this);
    DBGrid1 = ui::make<ui::DBGrid>(this, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADODS_jlxx);
    outer->addWidget(DBGrid1, 1);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("选中"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    resize(500, 340);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { BitBtn1Click(); });
}

void TxzjlForm::prepare(const QString& card) {
    m_card = card;
    // A true left over from an earlier showing would make openFor report a choice after a cancel.
    m_saved = false;
    m_dm.ADODS_jlxx.reopen();
    DBGrid1->centreTitles();
    DBGrid1->setWidths({100, 100, 100, 150});
}

bool TxzjlForm::openFor(const QString& card) {
    if (card.isEmpty()) {
        ui::warning(QStringLiteral("请首先选择会员！"));
        return false;
    }
    prepare(card);
    ui::showModal(*this);
    return m_saved;
}

void TxzjlForm::BitBtn1Click() {
    db::Dataset& ds = m_dm.ADODS_jlxx;
    // With no current row there is no name to store, so the window stays open.
    if (!ds.isOpen() || ds.isEmpty() || ds.eof()) return;
    const QString coach = ds.text(QStringLiteral("姓名"));
    // When runHandler returns false the window stays open and m_saved is still false, so another
    // coach can be tried.
    if (!ui::runHandler([&] { training::setMemberCoach(m_dm, m_card, coach); })) return;
    m_saved = true;
    accept();
}

void TxzjlForm::BitBtn2Click() { reject(); }

// QDialog ends both accept() and reject() here, so the list is closed after a choice and after a
// cancel alike.
void TxzjlForm::done(int r) {
    m_dm.ADODS_jlxx.close();
    QDialog::done(r);
}
