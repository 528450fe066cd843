/*
 * Shows the card types in a grid and opens the entry window to add or change one. Both windows
 * share the data module's list dataset: prepare opens it, the entry window closes it before
 * saving, runEntry opens it again, and done closes it when the form ends. While the list is closed
 * or empty, editing and deleting do nothing; adding and editing also need the entry window set
 * through setEntryForm. Deletion is handled here without that window.
 */
#include "settings/thydjszform.h"

#include "db/datamodule.h"
#include "settings/cardtypes.h"
#include "settings/tklxszform.h"
#include "ui/dbgrid.h"
#include "ui/formlayout.h"
#include "ui/modal.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

ThydjszForm::ThydjszForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("ThydjszForm"));
    setWindowTitle(QStringLiteral("会员卡类型"));
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Pointers to the member pointers, so that the loop can create the buttons and fill the
    // members; index i pairs each with captions[i].
    QToolButton** buttons[4] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4};
    const QString captions[4] = {QStringLiteral("增加类型"), QStringLiteral("修改类型"), QStringLiteral("删除类型"),
                                 QStringLiteral("退出")};
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = new QToolButton(this);
        (*buttons[i])->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        (*buttons[i])->setText(captions[i]);
        (*buttons[i])->setMinimumSize(80, 28);
        bar->addWidget(*buttons[i]);
    }
    bar->addStretch(1);
    outer->addLayout(bar);
    DBGrid1 = ui::make<ui::DBGrid>(this, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADODS_hyklx);
    DBGrid1->setYesNoColumn(QStringLiteral("是否有时间段"));
    DBGrid1->setMoneyColumn(QStringLiteral("售价"));
    outer->addWidget(DBGrid1, 1);
    resize(660, 420);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { SpeedButton2Click(); });
}

void ThydjszForm::prepare() {
    m_dm.ADODS_hyklx.reopen();
    layoutGrid();
}

void ThydjszForm::layoutGrid() {
    DBGrid1->centreTitles();
    DBGrid1->hideColumn(0);
    // Widths start at column 1, because column 0 is hidden, and go by position: the first 80 is
    // for column 1, the 100 after it for column 2.
    DBGrid1->setWidthsFrom(1, {80, 100, 80, 80, 80, 80, 100});
}

void ThydjszForm::runEntry() {
    const int result = ui::showModal(*m_entry);
    // The entry window closes the list before it writes. A cancelled entry that left
    // the list open keeps its current row.
    if (result == QDialog::Accepted || !m_dm.ADODS_hyklx.isOpen()) {
        m_dm.ADODS_hyklx.reopen();
        layoutGrid();
    }
}

void ThydjszForm::SpeedButton1Click() {
    if (!m_entry) return;
    ui::runHandler([&] {
        m_entry->prepareAdd();
        runEntry();
    });
}

void ThydjszForm::SpeedButton2Click() {
    db::Dataset& ds = m_dm.ADODS_hyklx;
    if (!m_entry || !ds.isOpen() || ds.isEmpty()) return;
    ui::runHandler([&] {
        m_entry->prepareEdit(ds);
        runEntry();
    });
}

void ThydjszForm::SpeedButton3Click() {
    db::Dataset& ds = m_dm.ADODS_hyklx;
    if (!ds.isOpen() || ds.isEmpty()) return;
    ui::runHandler([&] {
        const QString name = ds.text(QStringLiteral("类型名称"));
        const QString refusal = QStringLiteral("该类型已经有会员在使用，不能删除！");
        // Asked before the confirmation, so that the user is not made to confirm a deletion that
        // is then refused. deleteCardType checks again, since a member may take the type while the
        // question is open.
        if (settings::cardTypeInUse(m_dm, name)) {
            ui::warning(refusal);
            return;
        }
        if (!ui::confirmDelete()) return;
        if (!settings::deleteCardType(m_dm, ds.integer(QStringLiteral("编号")), name)) {
            ui::warning(refusal);
            return;
        }
        ds.reopen();
        layoutGrid();
    });
}

void ThydjszForm::SpeedButton4Click() { reject(); }

void ThydjszForm::done(int r) {
    // Closed here and not in the click on 退出, because accept, reject and closing the window by its
    // frame end in done as well.
    m_dm.ADODS_hyklx.close();
    QDialog::done(r);
}
