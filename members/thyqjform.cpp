/*
 * Lists the leaves within a date range and lets the user add, end early, delete and export them.
 * The grid shows the dataset ADOQ_hyqj of the shared data module: loadList fills it, and the
 * buttons for ending early and deleting work on its current row. layoutGrid follows each step that
 * may have reloaded the list. prepare must run before each showing, because done closes the
 * dataset when the window ends.
 */
#include "members/thyqjform.h"

#include "core/clock.h"
#include "db/datamodule.h"
#include "members/leave.h"
#include "members/leavelist.h"
#include "members/thyqjlrform.h"
#include "members/thyxjform.h"
#include "reports/gridexport.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"
#include "ui/toolbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ThyqjForm::ThyqjForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("ThyqjForm"));
    setWindowTitle(QStringLiteral("会员请假管理"));
    auto* outer = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    SpeedButton1 = ui::toolButton(this, "SpeedButton1", QStringLiteral("增加"), QStyle::SP_FileDialogNewFolder);
    SpeedButton2 = ui::toolButton(this, "SpeedButton2", QStringLiteral("销假"), QStyle::SP_DialogApplyButton);
    SpeedButton3 = ui::toolButton(this, "SpeedButton3", QStringLiteral("删除"), QStyle::SP_TrashIcon);
    SpeedButton4 = ui::toolButton(this, "SpeedButton4", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    SpeedButton5 = ui::toolButton(this, "SpeedButton5", QStringLiteral("导出"), QStyle::SP_DialogSaveButton);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5}) tools->addWidget(b);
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
    query->addWidget(new QLabel(QStringLiteral("开始日期："), this));
    query->addWidget(DateEdit1);
    query->addWidget(new QLabel(QStringLiteral("至"), this));
    query->addWidget(DateEdit2);
    query->addWidget(BitBtn1);
    query->addStretch(1);
    outer->addLayout(query);

    DBGrid1 = ui::make<ui::DBGrid>(this, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADOQ_hyqj);
    for (const char* c : {"请假日期", "开始日期", "结束日期"}) DBGrid1->setDateColumn(QString::fromUtf8(c));
    outer->addWidget(DBGrid1, 1);
    resize(860, 520);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    // A double click takes the same path as the 销假 button, so both stay in step.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { SpeedButton2Click(); });
}

// The boxes are set before loadList, which reads its limits from them. Opened on 31 March, the
// range runs from 1 March to 31 March.
void ThyqjForm::prepare() {
    const QDate today = core::today();
    DateEdit1->setDate(today.addDays(-30));
    DateEdit2->setDate(today);
    Edit1->clear();
    loadList();
    Edit1->setFocus();
}

// The first box without a valid date ends the call, and the rows already shown stay. A failed
// query also returns false and skips the layout.
bool ThyqjForm::loadList() {
    QDate from, to;
    if (!ui::readDate(DateEdit1, &from) || !ui::readDate(DateEdit2, &to)) return false;
    if (!ui::runHandler([&] { members::loadLeaves(m_dm, from, to, Edit1->text()); })) return false;
    layoutGrid();
    return true;
}

// The order matters: every visible column first gets 70, then the two wide ones are enlarged,
// since the loop would otherwise overwrite their widths. 编号 is hidden from view only;
// deleteSelected still reads it from the dataset.
void ThyqjForm::layoutGrid() {
    DBGrid1->centreTitles();
    const std::vector<ui::GridColumn> all = DBGrid1->visibleColumns();
    for (const ui::GridColumn& c : all) DBGrid1->setColumnWidth(c.index, 70);
    DBGrid1->setColumnWidth(QStringLiteral("联系电话"), 140);
    DBGrid1->setColumnWidth(QStringLiteral("备注"), 150);
    DBGrid1->hideColumn(QStringLiteral("编号"));
    DBGrid1->hideColumn(QStringLiteral("顺延到期"));
}

bool ThyqjForm::deleteSelected(db::DataModule& dm, db::Dataset& list) {
    if (!list.isOpen() || list.isEmpty() || list.eof()) return false;
    bool deleted = false;
    const auto reload = [&] { list.reopen(); };
    ui::runHandler(
        [&] {
            // The leave is read again by its number, because the list may be older than the
            // database. If it is gone, the list is reopened and nothing is deleted.
            const std::optional<members::LeaveRow> row = members::readLeave(dm, list.integer(QStringLiteral("编号")));
            if (!row) {
                reload();
                return;
            }
            // The refusal is checked before the question, so the user is not asked to confirm a
            // deletion that cannot happen. After a refusal or a declined question the list is not
            // reopened.
            const QString refusal = members::deleteRefusal(*row, core::today());
            if (!refusal.isEmpty()) {
                ui::warning(refusal);
                return;
            }
            if (!ui::confirmDelete()) return;
            members::deleteLeave(dm, row->id, core::today());
            // Set before the reload, so the result is still true if reopening the list fails after
            // the deletion.
            deleted = true;
            reload();
        },
        reload);
    return deleted;
}

void ThyqjForm::BitBtn1Click() { loadList(); }

// The list is loaded again only after a save. It uses the dates and text now in the boxes, so a
// new leave outside them does not appear.
void ThyqjForm::SpeedButton1Click() {
    if (!m_entry) return;
    m_entry->prepareManagement();
    ui::showModal(*m_entry);
    if (m_entry->saved()) loadList();
}

void ThyqjForm::SpeedButton2Click() {
    if (!m_earlyEnd) return;
    if (m_earlyEnd->openFor(m_dm.ADOQ_hyqj)) layoutGrid();
}

// The layout is renewed whatever the result, because deleteSelected can reopen the list and still
// return false, as it does when the leave was already gone.
void ThyqjForm::SpeedButton3Click() {
    deleteSelected(m_dm, m_dm.ADOQ_hyqj);
    layoutGrid();
}

void ThyqjForm::SpeedButton4Click() { reject(); }

void ThyqjForm::SpeedButton5Click() {
    reports::exportGrid(*DBGrid1, m_dm.ADOQ_hyqj, QStringLiteral("会员请假.xlsx"));
}

// QDialog sends accept, reject and the window's close button through done, so the cleanup belongs
// here and not in SpeedButton4Click. The dataset is shared through the data module, so neither the
// filter nor the open list is left behind.
void ThyqjForm::done(int r) {
    m_dm.ADOQ_hyqj.clearFilter();
    m_dm.ADOQ_hyqj.close();
    QDialog::done(r);
}
