/*
 * Runs the locker catalogue window on the data module's shared dataset ADODS_ygsz, whose current
 * row serves as the selection. prepare() must run before the window is shown, because it opens the
 * dataset that done() closes again. Adding and editing pass through the entry form given to
 * setEntryForm(), and without one those two commands do nothing. Deleting calls the catalogue
 * functions directly. Each of the three ends in reload(), so the grid is read from the database
 * again.
 */
#include "lockers/tygszform.h"

#include "db/datamodule.h"
#include "lockers/catalogue.h"
#include "lockers/tzjygform.h"
#include "ui/dbgrid.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"
#include "ui/toolbutton.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TygszForm::TygszForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TygszForm"));
    setWindowTitle(QStringLiteral("衣柜设置"));
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // The four arrays run in parallel and the loop fills the members through their addresses:
    // index 2 yields SpeedButton3 with "删除衣柜" and the trash icon. A new button needs an entry in
    // each array and a higher loop bound.
    QToolButton** buttons[4] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4};
    const QString captions[4] = {QStringLiteral("增加衣柜"), QStringLiteral("修改衣柜"), QStringLiteral("删除衣柜"),
                                 QStringLiteral("退出")};
    const QStyle::StandardPixmap icons[4] = {QStyle::SP_FileDialogNewFolder, QStyle::SP_FileDialogDetailedView,
                                             QStyle::SP_TrashIcon, QStyle::SP_DialogCloseButton};
    const char* names[4] = {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"};
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = ui::toolButton(this, names[i], captions[i], icons[i]);
        (*buttons[i])->setMinimumSize(72, 44);
        bar->addWidget(*buttons[i]);
    }
    bar->addStretch(1);
    outer->addLayout(bar);
    DBGrid1 = ui::make<ui::DBGrid>(this, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADODS_ygsz);
    DBGrid1->setMoneyColumn(QStringLiteral("押金"));
    outer->addWidget(DBGrid1, 1);
    resize(680, 440);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { SpeedButton2Click(); });
}

// The filter goes first because the dataset is shared, and one left on it would hide lockers from
// the catalogue.
void TygszForm::prepare() {
    m_dm.ADODS_ygsz.clearFilter();
    m_dm.ADODS_ygsz.reopen();
    layoutGrid();
}

void TygszForm::layoutGrid() {
    DBGrid1->centreTitles();
    DBGrid1->hideColumn(0);
    DBGrid1->setWidthsFrom(1, {100, 120, 100, 100, 200});
}

// The catalogue read again, on the locker that was current when it still exists.
void TygszForm::reload() {
    db::Dataset& ds = m_dm.ADODS_ygsz;
    // The key is remembered instead of the row number, since rows may shift when others are added
    // or deleted. 0 stands for no current row.
    const long long id = ds.isOpen() && !ds.isEmpty() ? ds.integer(QStringLiteral("编号")) : 0;
    ds.reopen();
    // If the key is found at index 3, row 3 becomes current. If that locker was deleted nothing
    // matches, and the position stays where reopen() left it.
    for (int i = 0; i < ds.recordCount(); ++i)
        if (ds.valueAt(i, QStringLiteral("编号")).toLongLong() == id) ds.setRecNo(i);
    layoutGrid();
}

void TygszForm::runEntry() {
    // Whatever the entry did, the catalogue shows the database afterwards.
    ui::showModal(*m_entry);
    ui::runHandler([&] { reload(); });
}

void TygszForm::SpeedButton1Click() {
    if (!m_entry) return;
    m_entry->prepareAdd();
    runEntry();
}

void TygszForm::SpeedButton2Click() {
    db::Dataset& ds = m_dm.ADODS_ygsz;
    if (!m_entry || !ds.isOpen() || ds.isEmpty() || ds.eof()) return;
    // This tests the row as it was last loaded. The entry form handles the rented case again when
    // saving, since the locker may be let in between.
    if (ds.text(QStringLiteral("状态")) == lockers::kRented) {
        ui::warning(lockers::kEditRented);
        return;
    }
    m_entry->prepareEdit(ds);
    runEntry();
}

void TygszForm::SpeedButton3Click() {
    db::Dataset& ds = m_dm.ADODS_ygsz;
    if (!ds.isOpen() || ds.isEmpty() || ds.eof()) return;
    if (ds.text(QStringLiteral("状态")) == lockers::kRented) {
        ui::warning(lockers::kDeleteRented);
        return;
    }
    if (!ui::confirmDelete()) return;
    // Taken before the delete, because reload() replaces the rows it is read from.
    const long long id = ds.integer(QStringLiteral("编号"));
    ui::runHandler(
        [&] {
            // A false result gets the same warning as the check above, which saw only the loaded
            // row and not the database.
            if (!lockers::deleteLocker(m_dm, id)) ui::warning(lockers::kDeleteRented);
            reload();
        },
        [&] { reload(); });
}

void TygszForm::SpeedButton4Click() { reject(); }

void TygszForm::done(int r) {
    m_dm.ADODS_ygsz.close();
    QDialog::done(r);
}
