/*
 * Shows the current stock, narrows it by category and name, and leads from a row to that item's
 * movements. All actions work on one shared dataset, which prepare opens unfiltered and done
 * closes, so prepare has to run before the window is shown. Printing and exporting are given that
 * same dataset. The detail window is handed in from outside through setDetailForm and is opened
 * modally for the current row.
 */
#include "goods/tkccxform.h"

#include "db/datamodule.h"
#include "goods/stockqueries.h"
#include "goods/tkcxxqkform.h"
#include "goods/tspxxform.h"
#include "reports/layouts.h"
#include "reports/tvornpreview.h"
#include "ui/dbgrid.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/toolbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TkccxForm::TkccxForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TkccxForm"));
    setWindowTitle(QStringLiteral("当前库存查询"));
    auto* outer = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    SpeedButton1 = ui::toolButton(this, "SpeedButton1", QStringLiteral("查看明细"), QStyle::SP_FileDialogContentsView);
    SpeedButton3 = ui::toolButton(this, "SpeedButton3", QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView);
    SpeedButton2 = ui::toolButton(this, "SpeedButton2", QStringLiteral("导出"), QStyle::SP_DialogSaveButton);
    SpeedButton4 = ui::toolButton(this, "SpeedButton4", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    for (QToolButton* b : {SpeedButton1, SpeedButton3, SpeedButton2, SpeedButton4}) tools->addWidget(b);
    tools->addStretch(1);
    outer->addLayout(tools);
    auto* query = new QHBoxLayout;
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    Edit2 = ui::make<QLineEdit>(this, "Edit2");
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("查询"));
    query->addWidget(new QLabel(QStringLiteral("商品类别："), this));
    query->addWidget(Edit1);
    query->addSpacing(12);
    query->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    query->addWidget(Edit2);
    query->addWidget(BitBtn1);
    query->addStretch(1);
    outer->addLayout(query);
    DBGrid1 = ui::make<ui::DBGrid>(this, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADODS_kccx);
    DBGrid1->setMoneyColumn(QStringLiteral("预售单价"));
    outer->addWidget(DBGrid1, 1);
    resize(820, 520);

    // The button and the Enter key in either box apply the same filter, so both texts count
    // whichever box the user is in.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    // A double click on a row does the same as the detail button.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { SpeedButton1Click(); });
}

void TkccxForm::prepare() {
    // The filter goes before the list is reopened, and both boxes are emptied below, so what the
    // boxes say and what the list shows agree from the start.
    m_dm.ADODS_kccx.clearFilter();
    m_dm.ADODS_kccx.reopen();
    layoutGrid();
    Edit1->clear();
    Edit2->clear();
    Edit1->setFocus();
}

void TkccxForm::layoutGrid() {
    DBGrid1->centreTitles();
    // The category column is hidden but still belongs to the rows, since the category box filters
    // on it.
    DBGrid1->hideColumn(QStringLiteral("商品类别"));
    DBGrid1->setWidthsByName({{QStringLiteral("商品编号"), 80},
                              {QStringLiteral("商品名称"), 120},
                              {QStringLiteral("单位"), 60},
                              {QStringLiteral("库存量"), 80},
                              {QStringLiteral("销售总数"), 80},
                              {QStringLiteral("预售单价"), 80},
                              {QStringLiteral("备注"), 200}});
}

// The filter is set on the list that is already open, and the stock is not reopened. With both
// boxes blank no condition is left and the full list returns.
void TkccxForm::BitBtn1Click() { m_dm.ADODS_kccx.setFilter(goods::stockFilter(Edit1->text(), Edit2->text())); }

void TkccxForm::SpeedButton1Click() {
    db::Dataset& ds = m_dm.ADODS_kccx;
    // Without a detail window there is nothing to open, and a closed or empty list has no current
    // row to read the item from. In these cases the click does nothing.
    if (!m_detail || !ds.isOpen() || ds.isEmpty()) return;
    const bool ready = ui::runHandler([&] {
        // The item is taken from the current row, so the stock figure passed on is the one listed
        // here and is not read afresh.
        m_detail->prepare(ds.text(QStringLiteral("商品编号")), ds.text(QStringLiteral("商品名称")),
                          ds.text(QStringLiteral("单位")), ds.number(QStringLiteral("库存量")));
    });
    // The window is shown after its preparation went through; if that threw, the old contents are
    // not put on screen.
    if (ready) ui::showModal(*m_detail);
}

void TkccxForm::SpeedButton2Click() { goods::exportGrid(*DBGrid1, m_dm.ADODS_kccx, QStringLiteral("库存查询.xlsx")); }

void TkccxForm::SpeedButton3Click() {
    ui::runHandler([&] { reports::preview(reports::layouts::TkccxreportForm(), m_dm.ADODS_kccx); });
}

void TkccxForm::SpeedButton4Click() { reject(); }

// Leaving by the exit button or by closing the window passes through here. Filter and dataset are
// shared, so both are released before the base class ends the dialog.
void TkccxForm::done(int r) {
    m_dm.ADODS_kccx.clearFilter();
    m_dm.ADODS_kccx.close();
    QDialog::done(r);
}
