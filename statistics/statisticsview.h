#pragma once
// What the statistics windows share on screen: their tool buttons and "导出" of the list a
// grid shows.
#include <QString>
#include <QStyle>
#include <vector>

#include "reports/export.h"
#include "ui/waitcursor.h"

class QToolButton;
class QWidget;

namespace db {
class Dataset;
}
namespace ui {
class DBGrid;
}

namespace statistics {

QToolButton* toolButton(QWidget* parent, const char* name, const QString& caption, QStyle::StandardPixmap icon);

// Asks for a file (the suggested name first) and writes the rows the grid shows, under
// its titles, as .xlsx or .csv; money, numbers and dates keep their kinds.
void exportGrid(const ui::DBGrid& grid, const db::Dataset& ds, const QString& suggestedName);

// Asks for a file and writes rows built in memory under the given columns.
void exportRows(const reports::RowSource& rows, const std::vector<reports::ExportColumn>& columns,
                const QString& suggestedName);

} // namespace statistics
