/*
 * Edits operators and their rights in two linked grids: the current row of ADODS_gzry on the left
 * decides which operator's rows ADOQ_czqx shows on the right. Clicking a right only changes the
 * row in memory; the ticks are written when another operator is clicked, when an operator is
 * added, or when the window closes. prepare turns on the batch mode this depends on and done turns
 * it off. After a failed write the grids are brought back in line with the database.
 */
#include "ops/tczszform.h"

#include "db/datamodule.h"
#include "ops/operators.h"
#include "ops/tgzrysingleform.h"
#include "ui/dbgrid.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QGridLayout>
#include <QPushButton>

TczszForm::TczszForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TczszForm"));
    setWindowTitle(QStringLiteral("操作人员权限设置"));
    DBGrid1 = new ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setRowSelect(true);
    DBGrid2 = new ui::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setYesNoColumn(QStringLiteral("操作权限"));
    // Neither button is the window's default: Enter in a grid must not open the entry
    // window or ask to delete.
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("增加"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("删除"));
    auto* g = new QGridLayout(this);
    g->addWidget(DBGrid1, 0, 0, 1, 2);
    g->addWidget(BitBtn1, 1, 0);
    g->addWidget(BitBtn2, 1, 1);
    g->addWidget(DBGrid2, 0, 2, 2, 1);
    g->setColumnStretch(2, 1);
    DBGrid1->setFixedWidth(130);
    resize(560, 520);

    connect(DBGrid1, &ui::DBGrid::cellClicked, this, [this](int, const QString&) { DBGrid1CellClick(); });
    connect(DBGrid2, &ui::DBGrid::cellClicked, this, [this](int row, const QString& c) { DBGrid2CellClick(row, c); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TczszForm::setEntryForm(TgzrysingleForm* entry) {
    m_entry = entry;
    // The entry window calls back here while it is still open, so a refused write can keep it
    // there with its text.
    m_entry->setConfirmed([this](const QString& name, const QString& password) { return addOperator(name, password); });
}

void TczszForm::prepare() {
    // Batch mode comes before the rights are opened, so that ticks wait in memory instead of going
    // to the database one by one.
    m_dm.ADOQ_czqx.setBatchMode(true);
    m_dm.ADODS_gzry.reopen();
    DBGrid1->setDataset(&m_dm.ADODS_gzry);
    DBGrid1->centreTitles();
    DBGrid1->setWidths({80});
    DBGrid2->setDataset(&m_dm.ADOQ_czqx);
    // Without an operator there is no name to read rights for.
    if (m_dm.ADODS_gzry.isEmpty()) {
        m_dm.ADOQ_czqx.close();
        return;
    }
    loadPermissions();
}

// Needs an open list with a current operator. Callers first write or cancel the pending ticks,
// because the rights are closed and opened again for another name.
void TczszForm::loadPermissions() {
    db::Dataset& rights = m_dm.ADOQ_czqx;
    rights.close();
    rights.setParam(QStringLiteral("czry"), m_dm.ADODS_gzry.value(QStringLiteral("操作人员")));
    rights.open();
    DBGrid2->hideColumn(0);
    // Column 0 is hidden, so the three widths apply to columns 1 to 3.
    DBGrid2->setWidthsFrom(1, {120, 150, 80});
    DBGrid2->centreTitles();
}

void TczszForm::writePending() {
    ops::writeRights(m_dm, m_dm.ADOQ_czqx);
}

void TczszForm::DBGrid1CellClick() {
    if (!m_dm.ADODS_gzry.isOpen() || m_dm.ADODS_gzry.isEmpty()) return;
    ui::runHandler([this] {
        // The pending ticks belong to the operator shown until now, so they are written before the
        // rights are replaced. If the write fails, the load is skipped and showStored runs.
        writePending();
        loadPermissions();
    }, [this] { showStored(); });
}

void TczszForm::showStored() {
    db::Dataset& list = m_dm.ADODS_gzry;
    try {
        // Ticks the engine refused are not stored: the grid shows the stored rights.
        if (m_dm.ADOQ_czqx.isOpen()) m_dm.ADOQ_czqx.cancelUpdates();
        const int row = list.recNo();
        list.reopen();
        if (list.isEmpty()) {
            m_dm.ADOQ_czqx.close();
            return;
        }
        // Positions count from 0 and the list may have become shorter: position 4 with four rows
        // left gives min(4, 3) = 3, the last row.
        list.setRecNo(std::min(row, list.recordCount() - 1));
        loadPermissions();
    } catch (const core::Error&) {
        // The failure is shown next; empty lists are all that can be trusted now.
        m_dm.ADOQ_czqx.close();
        list.close();
    }
}

void TczszForm::DBGrid2CellClick(int, const QString& column) {
    db::Dataset& rights = m_dm.ADOQ_czqx;
    if (column != QStringLiteral("操作权限") || !rights.isOpen() || rights.isEmpty()) return;
    // Flips the right in the dataset's current row; the row number from the grid is not used. A
    // value other than 0 counts as granted and becomes 0.
    rights.setValue(QStringLiteral("操作权限"), rights.integer(QStringLiteral("操作权限")) != 0 ? 0 : 1);
}

void TczszForm::BitBtn1Click() {
    if (!m_entry) return;
    m_entry->prepare();
    // The dialog's result is not needed, since the operator is stored by the callback before the
    // window closes.
    ui::showModal(*m_entry);
}

bool TczszForm::addOperator(const QString& name, const QString& password) {
    db::Dataset& list = m_dm.ADODS_gzry;
    // Remembered before the list is closed, to find the same operator again if the write fails.
    const QString shown = list.isOpen() && !list.isEmpty() ? list.text(QStringLiteral("操作人员")) : QString();
    const bool stored = ui::runHandler([&] {
        list.close();
        ops::addOperator(m_dm, name, password, m_dm.ADOQ_czqx);
    });
    if (!ui::runHandler([&] { list.reopen(); })) {
        showStored();
        // Returns the outcome of the write, not of the reload: an operator already stored must not
        // be entered a second time.
        return stored;
    }
    if (stored) {
        // The list starts again at its first operator, whose rights are shown.
        m_dm.ADOQ_czqx.close();
        if (!list.isEmpty()) loadPermissions();
        return true;
    }
    // Rolled back: the list shows the database again at the operator that was on screen.
    // Ticks still held were not written and stay held; otherwise the rights are read anew.
    for (list.first(); !list.eof(); list.next())
        if (list.text(QStringLiteral("操作人员")) == shown) break;
    // The operator on screen was not found, or there was none: fall back to the first row.
    if (list.eof()) list.first();
    if (!list.isEmpty() && !(m_dm.ADOQ_czqx.isOpen() && m_dm.ADOQ_czqx.hasPendingUpdates()))
        ui::runHandler([this] { loadPermissions(); });
    return false;
}

void TczszForm::BitBtn2Click() {
    db::Dataset& list = m_dm.ADODS_gzry;
    if (!list.isOpen() || list.isEmpty()) return;
    if (!ui::confirmDelete()) return;
    ui::runHandler([&] {
        ops::deleteOperator(m_dm, list.text(QStringLiteral("操作人员")));
        // Ticks not yet stored belonged to the rows just deleted.
        m_dm.ADOQ_czqx.cancelUpdates();
        // The old position now holds the operator after the deleted one. Deleting position 2 of
        // three rows leaves two, and min(2, 1) = 1 selects the new last row.
        const int row = list.recNo();
        list.reopen();
        if (list.isEmpty()) {
            list.close();
            m_dm.ADOQ_czqx.close();
            // No operator is left to edit, so the window closes. The rights are closed by then,
            // and the write in done finds nothing to do.
            accept();
            return;
        }
        list.setRecNo(std::min(row, list.recordCount() - 1));
        loadPermissions();
    }, [this] { showStored(); });
}

void TczszForm::done(int r) {
    // The ticks must be written before the datasets close. A failure is caught by the handler, and
    // the window closes all the same.
    ui::runHandler([this] { writePending(); });
    m_dm.ADOQ_czqx.close();
    m_dm.ADODS_gzry.close();
    m_dm.ADOQ_czqx.setBatchMode(false);
    QDialog::done(r);
}
