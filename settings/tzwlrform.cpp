/*
 * Shows the positions of ADODS_zw in a grid where they can be added, renamed, deleted or chosen.
 * The constructor only binds the dataset, so prepare() has to open it before use, and done()
 * closes it again. Writes go through the settings functions and are followed by a reopen, which
 * makes the grid show what is stored. 确定 keeps the current name in m_chosen, where the caller
 * finds it after the window has closed.
 */
#include "settings/tzwlrform.h"

#include "db/datamodule.h"
#include "settings/staff.h"
#include "ui/dbgrid.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QPushButton>
#include <QVBoxLayout>

TzwlrForm::TzwlrForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TzwlrForm"));
    setWindowTitle(QStringLiteral("职务"));
    auto* outer = new QVBoxLayout(this);
    DBGrid1 = ui::make<ui::DBGrid>(this, "DBGrid1");
    DBGrid1->setDataset(&m_dm.ADODS_zw);
    DBGrid1->datasetModel()->setEditable(QStringLiteral("职务名称"));
    // A typed name is saved by the rule, which logs it; the list is reread either way.
    DBGrid1->datasetModel()->setWriter([this](int row, const QString&, const QVariant& value) {
        // The 编号 is read before anything reloads: row numbers may shift on a reopen, the id does
        // not.
        const long long id = m_dm.ADODS_zw.valueAt(row, QStringLiteral("编号")).toLongLong();
        ui::runHandler(
            [&] {
                settings::renamePosition(m_dm, id, value.toString());
                reopenAt(id);
            },
            [&] { reopenAt(id); });
    });
    // Typing or F2 edits the name in place; a double click chooses the position.
    DBGrid1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                             QAbstractItemView::SelectedClicked);
    outer->addWidget(DBGrid1, 1);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("增加"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("删除"));
    BitBtn3 = ui::button(this, "BitBtn3", QStringLiteral("确定"));
    BitBtn4 = ui::button(this, "BitBtn4", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2, BitBtn3, BitBtn4}));
    setFixedSize(380, 320); // four buttons side by side at their full width

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { BitBtn3Click(); });
}

void TzwlrForm::prepare() {
    // Cleared first, so leaving with 退出 gives an empty name and not the choice of an earlier
    // visit.
    m_chosen.clear();
    m_dm.ADODS_zw.reopen();
    layoutGrid();
}

void TzwlrForm::layoutGrid() {
    DBGrid1->centreTitles();
    DBGrid1->hideColumn(0);
    DBGrid1->setColumnWidth(QStringLiteral("职务名称"), 200);
}

// Rereads the list and returns to the row with this 编号, found by a scan. With ids 3, 5, 9 and id
// 5, the match is at r = 1, so setRecNo(1) is called. If no row matches, the record stays where
// reopen() left it.
void TzwlrForm::reopenAt(long long id) {
    db::Dataset& ds = m_dm.ADODS_zw;
    ds.reopen();
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.valueAt(r, QStringLiteral("编号")).toLongLong() == id) ds.setRecNo(r);
    layoutGrid();
}

void TzwlrForm::BitBtn1Click() {
    ui::runHandler([&] {
        // reopenAt() makes the new row current, so recNo() below is the row whose name cell opens
        // for typing.
        reopenAt(settings::addPosition(m_dm));
        const int col = DBGrid1->columnOf(QStringLiteral("职务名称"));
        const QModelIndex cell = DBGrid1->model()->index(m_dm.ADODS_zw.recNo(), col);
        DBGrid1->setCurrentIndex(cell);
        DBGrid1->setFocus();
        DBGrid1->edit(cell);
    });
}

void TzwlrForm::BitBtn2Click() {
    db::Dataset& ds = m_dm.ADODS_zw;
    if (!ds.isOpen() || ds.isEmpty() || ds.eof()) return;
    if (!ui::confirmDelete()) return;
    // Read before the delete, while the current record is still the confirmed one.
    const long long id = ds.integer(QStringLiteral("编号"));
    const auto reload = [&] {
        ds.reopen();
        layoutGrid();
    };
    ui::runHandler(
        [&] {
            settings::deletePosition(m_dm, id);
            reload();
        },
        reload);
}

void TzwlrForm::BitBtn3Click() {
    db::Dataset& ds = m_dm.ADODS_zw;
    if (!ds.isOpen() || ds.isEmpty() || ds.eof()) return;
    // Copied before accept(), because accept() ends in done(), which closes the dataset.
    m_chosen = ds.text(QStringLiteral("职务名称")).trimmed();
    accept();
}

void TzwlrForm::BitBtn4Click() { reject(); }

// QDialog sends both accept() and reject() through here, so the cleanup runs whichever way the
// window is left. It has to come before the close and the base call.
void TzwlrForm::done(int r) {
    // A row added and never typed in is no position.
    ui::runHandler([&] { settings::dropBlankPositions(m_dm); });
    m_dm.ADODS_zw.close();
    QDialog::done(r);
}
