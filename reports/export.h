#pragma once
// "导出": writes the rows a list shows (a dataset's visible rows, in order) to a file,
// .xlsx or .csv as the file's extension says. In .xlsx money is a number with two
// decimals and dates are dates; .csv is UTF-8 with a byte-order mark, quoted as needed,
// and a text of digits (card and phone numbers, codes) written as ="0012" so that a
// spreadsheet keeps it text.
#include "reports/reportlayout.h"
#include "reports/rowsource.h"

#include <QString>
#include <vector>

namespace db {
class Dataset;
}

namespace reports {

struct ExportColumn {
    QString field;
    QString title;
    FieldKind kind = FieldKind::Text;
};

// Throws core::Error when the extension is neither .xlsx nor .csv or the file cannot be
// written; an existing file is replaced.
void exportRows(const RowSource& rows, const std::vector<ExportColumn>& columns, const QString& path);
void exportRows(const db::Dataset& ds, const std::vector<ExportColumn>& columns, const QString& path);

// The columns of a report layout, to export what it prints.
std::vector<ExportColumn> exportColumnsOf(const ReportLayout& layout);

// The kind of a column by its name as the database's tables type it: money, date-time,
// number; Text for a name they do not know or type differently. A list window without a
// report builds its export columns from its grid's visible columns with it.
FieldKind fieldKindOf(const QString& column);

// The file chooser's filter for an export.
QString exportFileFilter();

// One CSV field: quoted when it holds a comma, a quote, a line break or edge blanks,
// quotes doubled. A text that a spreadsheet would run as a formula (leading = + - @)
// gets a leading apostrophe, so that opening the file runs nothing.
QString csvField(const QString& text, bool isText);

} // namespace reports
