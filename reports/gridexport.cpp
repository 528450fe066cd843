/*
 * Asks for a file name, pairs the grid's visible columns with value kinds and hands them to
 * exportRows inside ui::runHandler; an empty path ends it before a column list is built.
 */
#include "reports/gridexport.h"

#include "reports/export.h"
#include "reports/reportlayout.h"
#include "ui/choosers.h"
#include "ui/dbgrid.h"
#include "ui/handler.h"

namespace reports {

void exportGrid(const ui::DBGrid& grid, const db::Dataset& rows, const QString& fileName, const ReportLayout* report) {
    const QString path = ui::chooseSaveFile(QStringLiteral("导出"), exportFileFilter(), fileName);
    if (path.isEmpty()) return;
    const std::vector<ExportColumn> printed = report ? exportColumnsOf(*report) : std::vector<ExportColumn>{};
    std::vector<ExportColumn> columns;
    for (const ui::GridColumn& c : grid.visibleColumns()) {
        ExportColumn e{c.name, c.title, fieldKindOf(c.name)};
        // The report's kind overrides the one guessed by name, which cannot tell Date from
        // DateTime.
        for (const ExportColumn& p : printed)
            if (p.field == c.name) e.kind = p.kind;
        columns.push_back(e);
    }
    ui::runHandler([&] { exportRows(rows, columns, path); });
}

} // namespace reports
