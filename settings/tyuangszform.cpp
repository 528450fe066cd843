/*
 * Lists the employees from the shared dataset ADODS_ygxx and offers search, entry, deletion,
 * printing and export on it. prepare() opens and filters the dataset before a showing, and done()
 * clears the filter and closes it again. The search controls change the dataset's filter, while
 * adding and editing go through the entry window m_entry. Each reopen of the dataset is followed
 * by layoutGrid() to set the columns again.
 */
#include "settings/tyuangszform.h"

#include "db/datamodule.h"
#include "reports/export.h"
#include "reports/layouts.h"
#include "reports/tvornpreview.h"
#include "settings/staff.h"
#include "settings/tyglrform.h"
#include "ui/choosers.h"
#include "ui/dbgrid.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TyuangszForm::TyuangszForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TyuangszForm"));
    setWindowTitle(QStringLiteral("员工信息"));
    auto* outer = new QVBoxLayout(this);

    auto* group = new QGroupBox(QStringLiteral("员工信息查询"), this);
    auto* query = new QHBoxLayout(group);
    ComboBox1 = ui::make<QComboBox>(group, "ComboBox1");
    ComboBox1->setMinimumWidth(120);
    Edit1 = ui::make<QLineEdit>(group, "Edit1");
    CheckBox1 = ui::make<QCheckBox>(group, "CheckBox1");
    CheckBox1->setText(QStringLiteral("显示离职员工"));
    BitBtn1 = ui::button(group, "BitBtn1", QStringLiteral("查询"));
    query->addWidget(new QLabel(QStringLiteral("职务分类："), group));
    query->addWidget(ComboBox1);
    query->addSpacing(10);
    query->addWidget(new QLabel(QStringLiteral("员工名称："), group));
    query->addWidget(Edit1, 1);
    query->addWidget(CheckBox1);
    query->addWidget(BitBtn1);
    outer->addWidget(group);

    DBGrid1 = ui::make<ui::DBGrid>(this, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADODS_ygxx);
    outer->addWidget(DBGrid1, 1);

    auto* bar = new QHBoxLayout;
    // The three arrays share one index, and their order is the order on screen: SpeedButton7 (导出)
    // stands before SpeedButton6 so that 退出 comes last.
    QToolButton** buttons[7] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4,
                                &SpeedButton5, &SpeedButton7, &SpeedButton6};
    const char* names[7] = {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4",
                            "SpeedButton5", "SpeedButton7", "SpeedButton6"};
    const QString captions[7] = {QStringLiteral("添加"), QStringLiteral("修改"), QStringLiteral("删除"),
                                 QStringLiteral("全部"), QStringLiteral("打印"), QStringLiteral("导出"),
                                 QStringLiteral("退出")};
    bar->addStretch(1);
    for (int i = 0; i < 7; ++i) {
        *buttons[i] = ui::make<QToolButton>(this, names[i]);
        (*buttons[i])->setText(captions[i]);
        (*buttons[i])->setMinimumSize(70, 28);
        bar->addWidget(*buttons[i]);
    }
    outer->addLayout(bar);
    setFixedSize(760, 480);

    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    // A double click on a row takes the same path as 修改, including its check for a current row.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { SpeedButton2Click(); });
}

void TyuangszForm::prepare() {
    db::Dataset& ds = m_dm.ADODS_ygxx;
    ds.reopen();
    // The false matches the unticked box set further down, so the list and the tick agree when the
    // window appears.
    ds.setFilter(settings::staffFilter(false));
    layoutGrid();
    ComboBox1->clear();
    // Added ahead of the database read, so index 0 exists even if the position names can't be
    // loaded.
    ComboBox1->addItem(settings::kAllPositions);
    ui::runHandler([&] { ComboBox1->addItems(settings::positionNames(m_dm)); });
    ComboBox1->setCurrentIndex(0);
    Edit1->clear();
    // setChecked() doesn't emit clicked, so CheckBox1Click() does not run here and the filter set
    // above stays in force.
    CheckBox1->setChecked(false);
    Edit1->setFocus();
}

// Column 0 is hidden, and the six widths go to columns 1 to 6: column 1 gets 80, column 4 gets 120
// and column 6 gets 200.
void TyuangszForm::layoutGrid() {
    DBGrid1->centreTitles();
    DBGrid1->hideColumn(0);
    DBGrid1->setWidthsFrom(1, {80, 80, 100, 120, 80, 200});
}

// Passes the tick alone. A position or name in the search boxes takes effect again when 查询 is
// pressed.
void TyuangszForm::CheckBox1Click() {
    m_dm.ADODS_ygxx.setFilter(settings::staffFilter(CheckBox1->isChecked()));
}

// Builds one filter from the tick, the position and the name together, replacing the filter set
// before.
void TyuangszForm::BitBtn1Click() {
    m_dm.ADODS_ygxx.setFilter(settings::staffFilter(CheckBox1->isChecked(), ComboBox1->currentText(), Edit1->text()));
}

// The caller must have called prepareAdd() or prepareEdit() on the entry window first. The outcome
// is read from saved() rather than from the dialog's result, so a cancelled entry leaves the
// dataset as it was.
void TyuangszForm::runEntry() {
    ui::showModal(*m_entry);
    // A saved employee shows under the filter as it stands.
    if (m_entry->saved()) {
        m_dm.ADODS_ygxx.reopen();
        // After the reopen the saved employee is looked up by id to put the cursor back on that
        // row. If no row has the id, the loop leaves the cursor alone.
        if (m_entry->savedId() != 0) {
            db::Dataset& ds = m_dm.ADODS_ygxx;
            for (int r = 0; r < ds.recordCount(); ++r)
                if (ds.valueAt(r, QStringLiteral("编号")).toLongLong() == m_entry->savedId()) ds.setRecNo(r);
        }
        layoutGrid();
    }
}

void TyuangszForm::SpeedButton1Click() {
    if (!m_entry) return;
    ui::runHandler([&] {
        m_entry->prepareAdd();
        runEntry();
    });
}

void TyuangszForm::SpeedButton2Click() {
    db::Dataset& ds = m_dm.ADODS_ygxx;
    // The fields below are read from the current row, so there has to be an open dataset with the
    // cursor on a record.
    if (!m_entry || !ds.isOpen() || ds.isEmpty() || ds.eof()) return;
    ui::runHandler([&] {
        // The row is copied into a StaffMember up front, so the entry window works on its own
        // values and not on the dataset's cursor.
        settings::StaffMember s;
        s.id = ds.integer(QStringLiteral("编号"));
        s.name = ds.text(QStringLiteral("姓名"));
        s.position = ds.text(QStringLiteral("职务"));
        s.phone = ds.text(QStringLiteral("联系电话"));
        s.address = ds.text(QStringLiteral("联系地址"));
        s.status = ds.text(QStringLiteral("状态"));
        s.remark = ds.text(QStringLiteral("备注"));
        m_entry->prepareEdit(s);
        runEntry();
    });
}

void TyuangszForm::SpeedButton3Click() {
    db::Dataset& ds = m_dm.ADODS_ygxx;
    if (!ds.isOpen() || ds.isEmpty() || ds.eof()) return;
    if (!ui::confirmDelete()) return;
    // Read before the deletion and the reload, since the reopen replaces the rows the cursor
    // stands on.
    const long long id = ds.integer(QStringLiteral("编号"));
    // Reopening and laying out the grid belong together, so they are kept in one lambda that
    // serves both the deletion path and runHandler()'s second argument.
    const auto reload = [&] {
        ds.reopen();
        layoutGrid();
    };
    ui::runHandler(
        [&] {
            settings::deleteStaff(m_dm, id);
            reload();
        },
        reload);
}

// Removes the whole filter, including the one prepare() sets. The search boxes and the tick keep
// their contents, so they may not describe the list until the next search.
void TyuangszForm::SpeedButton4Click() { m_dm.ADODS_ygxx.clearFilter(); }

void TyuangszForm::SpeedButton5Click() {
    ui::runHandler([&] { reports::preview(reports::layouts::TygxxreportForm(), m_dm.ADODS_ygxx); });
}

void TyuangszForm::SpeedButton6Click() { reject(); }

void TyuangszForm::SpeedButton7Click() {
    const QString path =
        ui::chooseSaveFile(QStringLiteral("导出"), reports::exportFileFilter(), QStringLiteral("员工信息.xlsx"));
    // An empty path means that no file was chosen, so nothing is written.
    if (path.isEmpty()) return;
    ui::runHandler([&] {
        // The columns come from the same report layout that 打印 uses, so a change to that layout
        // affects both.
        reports::exportRows(m_dm.ADODS_ygxx, reports::exportColumnsOf(reports::layouts::TygxxreportForm()), path);
    });
}

// QDialog sends accept() and reject() through done(), so 退出 and the Esc key both clean up here.
// The dataset is shared through m_dm, so the filter must not outlive the window; the next showing
// needs prepare() to open it again.
void TyuangszForm::done(int r) {
    m_dm.ADODS_ygxx.clearFilter();
    m_dm.ADODS_ygxx.close();
    QDialog::done(r);
}
