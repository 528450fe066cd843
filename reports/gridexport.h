#pragma once
// The 导出 of a list window: the rows and columns its grid shows, under their titles.
#include <QString>

namespace db {
class Dataset;
}
namespace ui {
class DBGrid;
}

namespace reports {

struct ReportLayout;

// Asks for the file (offering `fileName`), then writes the grid's visible columns of
// `rows`. A column keeps the kind (money, date …) the report prints it with, else the
// kind its name implies. Nothing happens when the chooser is cancelled.
void exportGrid(const ui::DBGrid& grid, const db::Dataset& rows, const QString& fileName,
                const ReportLayout* report = nullptr);

} // namespace reports
