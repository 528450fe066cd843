/*
 * Shows one item's facts and its movements between two dates. The caller passes the item to
 * prepare before showing the dialog; that sets the dates to the current month so far and loads the
 * list at once. Later queries reuse the remembered code with whatever the date boxes hold. The
 * movements sit in a shared dataset that is closed when the dialog ends.
 */
#include "goods/tkcxxqkform.h"

#include "core/clock.h"
#include "db/datamodule.h"
#include "goods/stockqueries.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/formlayout.h"
#include "ui/handler.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TkcxxqkForm::TkcxxqkForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TkcxxqkForm"));
    setWindowTitle(QStringLiteral("库存详细情况"));
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // Addresses of the label members, so the loop below can create each label and store it in its
    // own member.
    QLabel** labels[4] = {&Label1, &Label2, &Label3, &Label4};
    const QString captions[4] = {QStringLiteral("商品编号："), QStringLiteral("商品名称："),
                                 QStringLiteral("商品单位："), QStringLiteral("库存数量：")};
    for (int i = 0; i < 4; ++i) {
        *labels[i] = new QLabel(this);
        (*labels[i])->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        (*labels[i])->setTextFormat(Qt::PlainText);
        (*labels[i])->setMinimumWidth(140);
        // Two fields to a row, with captions in columns 0 and 2: i = 1 lands in row 0, column 2,
        // and i = 2 in row 1, column 0.
        ui::addField(g, i / 2, (i % 2) * 2, captions[i], *labels[i]);
    }
    g->setColumnStretch(3, 1);
    outer->addLayout(g);
    auto* range = new QHBoxLayout;
    DateEdit1 = ui::make<ui::DateEdit>(this, "DateEdit1");
    DateEdit2 = ui::make<ui::DateEdit>(this, "DateEdit2");
    DateEdit1->setFixedWidth(110);
    DateEdit2->setFixedWidth(110);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("查询"));
    range->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    range->addWidget(DateEdit1);
    range->addWidget(new QLabel(QStringLiteral("至"), this));
    range->addWidget(DateEdit2);
    range->addWidget(BitBtn1);
    range->addStretch(1);
    outer->addLayout(range);
    DBGrid1 = ui::make<ui::DBGrid>(this, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADOQ_kcmx);
    DBGrid1->setDateColumn(QStringLiteral("日期"));
    DBGrid1->setMoneyColumn(QStringLiteral("单价"));
    DBGrid1->setMoneyColumn(QStringLiteral("总金额"));
    outer->addWidget(DBGrid1, 1);
    resize(640, 420);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TkcxxqkForm::prepare(const QString& code, const QString& name, const QString& unit, double stock) {
    // Kept apart from the label because the query button runs loadList again without being given
    // the item.
    m_code = code;
    Label1->setText(code);
    Label2->setText(name);
    Label3->setText(unit);
    Label4->setText(QString::number(stock, 'g', 15));
    const QDate today = core::today();
    // Opened on the 17th, the range runs from the 1st to the 17th; opened on the 1st, both boxes
    // show the same day.
    DateEdit1->setDate(QDate(today.year(), today.month(), 1));
    DateEdit2->setDate(today);
    loadList();
}

bool TkcxxqkForm::loadList() {
    // Both dates are checked before the query. The first box without a date takes the focus, and
    // the movements already listed stay.
    for (ui::DateEdit* box : {DateEdit1, DateEdit2}) {
        QDate date;
        if (!ui::readDate(box, &date)) {
            box->setFocus();
            return false;
        }
    }
    // The result is false as well when opening the movements fails, not just for a bad date.
    return ui::runHandler([&] {
        goods::openMovements(m_dm, m_code, DateEdit1->date(), DateEdit2->date());
        DBGrid1->centreTitles();
        DBGrid1->setWidths({80, 110, 70, 70, 70, 80, 80});
    });
}

void TkcxxqkForm::BitBtn1Click() { loadList(); }

void TkcxxqkForm::done(int r) {
    m_dm.ADOQ_kcmx.close();
    QDialog::done(r);
}
