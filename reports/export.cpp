/*
 * Turns rows and a list of columns into a .xlsx or .csv file. exportRows picks the writer by the
 * extension; both writers walk the rows, ask the RowSource for each value by field name and let
 * the column's kind decide its form. The CSV text is built in memory and saved in one step, while
 * the workbook takes typed cells and is written when it is closed. Failures surface as
 * core::Error. fieldKindOf and exportColumnsOf serve callers that have to make the column list
 * first.
 */
#include "reports/export.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "core/money.h"
#include "db/dataset.h"
#include "db/schema.h"
#include "reports/reportengine.h"

#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <xlsxwriter.h>

namespace reports {
namespace {

QString cannotWrite(const QString& path, const QString& why = {}) {
    return QStringLiteral("无法写入文件：") + path + (why.isEmpty() ? QString() : QStringLiteral("\n") + why);
}

// A text a spreadsheet would take for a number when it opens the file: a card number, a
// phone number, a code of digits. Read as a number it loses its leading zeros and, past
// 11 digits, its last ones.
bool readAsNumber(const QString& text) {
    // Without this test an empty text would pass, since the loop finds nothing to reject, and
    // would come out as a formula.
    if (text.isEmpty()) return false;
    // QChar::isDigit also accepts the digits of other scripts, hence the ASCII bound. 0012 passes;
    // -12 and 1.5 do not.
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 0x7F) return false;
    return true;
}

// Digits kept as text in every spreadsheet: the cell is the text formula ="0012".
QString csvTextOfDigits(const QString& digits) {
    // The result must not go through csvField, which would put an apostrophe before the = and
    // double the quotes.
    return QStringLiteral("=\"") + digits + QLatin1Char('"');
}

void writeCsv(const RowSource& rows, const std::vector<ExportColumn>& columns, const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target in commit, so leaving by an
    // exception before that keeps an existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw core::Error(cannotWrite(path, f.errorString()));
    QString out;
    out.reserve(64 * (rows.rowCount() + 1));
    auto line = [&](const QStringList& fields) {
        out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    QStringList titles;
    for (const ExportColumn& c : columns)
        titles << csvField(c.title, true);
    line(titles);
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList fields;
        for (const ExportColumn& c : columns) {
            const QString text = displayText(rows.value(r, c.field), c.kind);
            // The kind decides, not the look: digits in a Text column become ="0012", while an
            // amount such as -5.00 in a Money column passes with isText false and keeps its bare
            // minus.
            fields << (c.kind == FieldKind::Text && readAsNumber(text) ? csvTextOfDigits(text)
                                                                      : csvField(text, c.kind == FieldKind::Text));
        }
        line(fields);
    }
    f.write("\xEF\xBB\xBF");
    f.write(out.toUtf8());
    // QSaveFile remembers a failed write and makes commit return false, which is why the results
    // of write are not tested above.
    if (!f.commit()) throw core::Error(cannotWrite(path, f.errorString()));
}

// Column widths in the sheet's unit, the width of a "0": a CJK or full-width character
// counts two. A column is as wide as its widest line (the bold title a little wider),
// with a margin, and never wider than a long remark deserves.
constexpr double kColumnMargin = 2;
constexpr double kNarrowestColumn = 6;
constexpr double kWidestColumn = 50;

// An em is one full-width character and counts two units, so a line estimated at 3 em gives 6. Of
// several lines the widest counts, not their sum.
double characterWidth(const QString& text) {
    const FontStyle f;
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, 2 * estimatedWidthPx(line, f) / emPx(f));
    return widest;
}

// What a cell shows, as wide as the sheet prints it.
double cellWidth(const QVariant& v, FieldKind kind) {
    switch (kind) {
    case FieldKind::Date:
        return 10; // yyyy-mm-dd
    case FieldKind::DateTime:
        return 19; // yyyy-mm-dd hh:mm:ss
    default:
        return characterWidth(displayText(v, kind));
    }
}

// An upright A4 sheet prints about this many pixels across between Excel's default
// margins (8.27 in less 2 x 0.7 in, at 96 per inch); a wider sheet is turned.
constexpr double kUprightPrintablePx = 6.87 * 96;
// A width of 10 gives 75 px, so eight such columns (600 px) stay upright and nine (675 px) turn
// the sheet, the limit being about 660.
double columnPx(double width) {
    return width * 7 + 5; // a "0" of the default font is 7 px, plus the cell's padding
}

// Writes each cell by its column's kind. libxlsxwriter creates the file in workbook_close, so a
// path that cannot be written shows up there and not at workbook_new.
void writeXlsx(const RowSource& rows, const std::vector<ExportColumn>& columns, const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) throw core::Error(cannotWrite(path));
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "0.00");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    lxw_format* dateTime = workbook_add_format(wb);
    format_set_num_format(dateTime, "yyyy-mm-dd hh:mm:ss");

    std::vector<double> widths(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        widths[c] = characterWidth(columns[c].title) + 1;
        worksheet_write_string(ws, 0, col, columns[c].title.toUtf8().constData(), bold);
    }
    for (int r = 0; r < rows.rowCount(); ++r) {
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (size_t c = 0; c < columns.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            const ExportColumn& ec = columns[c];
            const QVariant v = rows.value(r, ec.field);
            if (v.isNull()) continue;
            widths[c] = std::max(widths[c], cellWidth(v, ec.kind));
            // Stays false when the value is not what the kind promises, say 无 in a Number column;
            // its text is then written instead of being lost.
            bool ok = false;
            switch (ec.kind) {
            case FieldKind::Money: {
                const double d = v.toDouble(&ok);
                if (ok) worksheet_write_number(ws, row, col, core::Money::fromYuan(d).yuan(), money);
                break;
            }
            case FieldKind::Number: {
                const double d = v.toDouble(&ok);
                if (ok) worksheet_write_number(ws, row, col, d, nullptr);
                break;
            }
            case FieldKind::Date:
            case FieldKind::DateTime: {
                const QDateTime t = v.userType() == QMetaType::QDateTime ? v.toDateTime()
                                    : v.userType() == QMetaType::QDate   ? QDateTime(v.toDate(), QTime(0, 0))
                                                                         : core::parseDateTime(v.toString());
                if (t.isValid()) {
                    ok = true;
                    lxw_datetime dt{t.date().year(),   t.date().month(),
                                    t.date().day(),    t.time().hour(),
                                    t.time().minute(), static_cast<double>(t.time().second())};
                    // Midnight counts as no time given: 2024-05-01 00:00:00 shows as 2024-05-01
                    // even in a DateTime column, while 08:30 keeps its time.
                    const bool dateOnly = ec.kind == FieldKind::Date || t.time() == QTime(0, 0);
                    worksheet_write_datetime(ws, row, col, &dt, dateOnly ? date : dateTime);
                }
                break;
            }
            // A string leaves ok false and becomes a string cell, so 0012 keeps its zeros without
            // the formula the CSV needs.
            case FieldKind::Text:
                // A counted or summed value under a text title is still a number.
                if (v.userType() == QMetaType::Double || v.userType() == QMetaType::LongLong ||
                    v.userType() == QMetaType::Int) {
                    ok = true;
                    worksheet_write_number(ws, row, col, v.toDouble(), nullptr);
                }
                break;
            }
            if (!ok) worksheet_write_string(ws, row, col, v.toString().toUtf8().constData(), nullptr);
        }
    }
    double sheetPx = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        // A widest entry of 3 gives 3 + 2 = 5, raised to 6; one of 80 is cut to 50.
        const double width = std::clamp(widths[c] + kColumnMargin, kNarrowestColumn, kWidestColumn);
        const auto col = static_cast<lxw_col_t>(c);
        worksheet_set_column(ws, col, col, width, nullptr);
        sheetPx += columnPx(width);
    }
    // The titles stay in view while scrolling and head every printed page; the sheet
    // prints across one page width on A4, as many pages down as it needs.
    worksheet_freeze_panes(ws, 1, 0);
    worksheet_repeat_rows(ws, 0, 0);
    worksheet_set_paper(ws, 9);
    if (sheetPx > kUprightPrintablePx) worksheet_set_landscape(ws);
    worksheet_fit_to_pages(ws, 1, 0);
    worksheet_set_footer(ws, "&C第 &P 页，共 &N 页");

    // workbook_close frees the workbook with its sheet and formats, also when it fails, so wb must
    // not be used after this call.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) throw core::Error(cannotWrite(path, QString::fromUtf8(lxw_strerror(err))));
}

} // namespace

// The apostrophe goes in before the quoting test, so =A1,B1 becomes "'=A1,B1" with the apostrophe
// inside the quotes. isText is false for values whose leading minus is genuine, such as amounts.
QString csvField(const QString& text, bool isText) {
    QString s = text;
    if (isText && !s.isEmpty()) {
        const QChar c = s.front();
        if (c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
            c == QLatin1Char('@') || c == QLatin1Char('\t') || c == QLatin1Char('\r'))
            s.prepend(QLatin1Char('\''));
    }
    const bool quote = s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) ||
                       s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')) ||
                       (!s.isEmpty() && (s.front().isSpace() || s.back().isSpace()));
    if (!quote) return s;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

void exportRows(const RowSource& rows, const std::vector<ExportColumn>& columns, const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("xlsx"))
        writeXlsx(rows, columns, path);
    else if (ext == QLatin1String("csv"))
        writeCsv(rows, columns, path);
    else
        throw core::Error(QStringLiteral("不支持的文件类型：") + path +
                          QStringLiteral("\n请选择 .xlsx 或 .csv 文件。"));
}

void exportRows(const db::Dataset& ds, const std::vector<ExportColumn>& columns, const QString& path) {
    // The DatasetRows temporary lives until the call returns, which is as long as the writer needs
    // it.
    exportRows(DatasetRows(ds), columns, path);
}

std::vector<ExportColumn> exportColumnsOf(const ReportLayout& layout) {
    std::vector<ExportColumn> out;
    // Blanks that space a caption out for print are dropped: 备    注 becomes 备注. simplified first
    // turns line breaks and tabs into blanks, so one remove catches them.
    for (const Column& c : layout.columns)
        out.push_back({c.field, c.caption.simplified().remove(QLatin1Char(' ')), c.kind});
    return out;
}

FieldKind fieldKindOf(const QString& column) {
    static const QHash<QString, FieldKind> kinds = [] {
        QHash<QString, FieldKind> out;
        QSet<QString> mixed;
        for (const db::schema::Table& t : db::schema::tables())
            for (const db::schema::Column& c : t.columns) {
                FieldKind k = FieldKind::Text;
                switch (c.type) {
                case db::schema::Type::Money:
                    k = FieldKind::Money;
                    break;
                case db::schema::Type::DateTime:
                    k = FieldKind::DateTime;
                    break;
                case db::schema::Type::Integer:
                case db::schema::Type::Number:
                case db::schema::Type::AutoNumber:
                case db::schema::Type::RowNumber:
                    k = FieldKind::Number;
                    break;
                case db::schema::Type::Text:
                case db::schema::Type::YesNo:
                    break;
                }
                const QString name = QString::fromUtf8(c.name);
                // Compares with the last kind seen, so the set has to remember a clash: Money,
                // DateTime, DateTime is still mixed although the last two agree.
                if (out.contains(name) && out.value(name) != k) mixed.insert(name);
                out.insert(name, k);
            }
        // Done after the walk, because a later table's insert would overwrite a Text put in
        // earlier.
        for (const QString& name : mixed)
            out.insert(name, FieldKind::Text);
        return out;
    }();
    return kinds.value(column, FieldKind::Text);
}

QString exportFileFilter() {
    return QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)");
}

} // namespace reports
