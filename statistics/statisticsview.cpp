/*
 * Gives the statistics windows their tool buttons and their export to a file. Both export
 * functions ask for the path first, stop quietly if none is chosen, and write inside
 * ui::runHandler. They differ in the source of the columns: the grid's visible ones, or a list
 * from the caller.
 */
#include "statistics/statisticsview.h"

#include "reports/export.h"
#include "ui/choosers.h"
#include "ui/dbgrid.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QHash>
#include <QToolButton>

namespace statistics {

QToolButton* toolButton(QWidget* parent, const char* name, const QString& caption, QStyle::StandardPixmap icon) {
    auto* b = ui::make<QToolButton>(parent, name);
    b->setText(caption);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // Keeps buttons with short captions at an even width.
    b->setMinimumWidth(64);
    return b;
}

// Columns come from the grid but rows from ds, so ds must be the dataset that the grid shows.
void exportGrid(const ui::DBGrid& grid, const db::Dataset& ds, const QString& suggestedName) {
    const QString path = ui::chooseSaveFile(QStringLiteral("导出"), reports::exportFileFilter(), suggestedName);
    if (path.isEmpty()) return;
    // Columns the lists rename keep the kind of the column they show.
    static const QHash<QString, reports::FieldKind> renamed = {
        {QStringLiteral("消费总额"), reports::FieldKind::Money}, {QStringLiteral("交费金额"), reports::FieldKind::Money},
        {QStringLiteral("金额合计"), reports::FieldKind::Money}, {QStringLiteral("人数合计"), reports::FieldKind::Number},
        {QStringLiteral("登记次数"), reports::FieldKind::Number}, {QStringLiteral("客流量"), reports::FieldKind::Number},
        {QStringLiteral("最后一次来访"), reports::FieldKind::DateTime}};
    std::vector<reports::ExportColumn> columns;
    // Hidden columns are not exported. The kind is looked up in the table above first: 客流量 is
    // found there as Number, while a name not listed gets the kind from fieldKindOf().
    for (const ui::GridColumn& c : grid.visibleColumns())
        columns.push_back({c.name, c.title, renamed.value(c.name, reports::fieldKindOf(c.name))});
    ui::runHandler([&] { reports::exportRows(ds, columns, path); });
}

// For rows with no grid behind them; the caller sets each column's title and kind.
void exportRows(const reports::RowSource& rows, const std::vector<reports::ExportColumn>& columns,
                const QString& suggestedName) {
    const QString path = ui::chooseSaveFile(QStringLiteral("导出"), reports::exportFileFilter(), suggestedName);
    if (path.isEmpty()) return;
    ui::runHandler([&] { reports::exportRows(rows, columns, path); });
}

} // namespace statistics
