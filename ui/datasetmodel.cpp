/*
 * Presents a dataset to Qt's views through a cached list of columns and a cached row count, both
 * taken again at each reset signal. A cell's text goes from data through text to displayText,
 * which chooses by the column's format. An edit enters at setData and goes either to the writer or
 * to the dataset, whose rowChanged signal returns as dataChanged for the whole row.
 */
#include "ui/datasetmodel.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "core/money.h"
#include "db/dataset.h"
#include "ui/prompts.h"

#include <cmath>

namespace ui {
namespace {

QString plainNumber(double d) {
    if (!std::isfinite(d)) return QString::number(d);
    // The bound keeps the cast within long long and the digits exact: 12.0 gives "12". From 1e15
    // on, the line below writes an exponent, "1e+15".
    if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<long long>(d));
    return QString::number(d, 'g', 15); // 15 digits: no binary noise ("0.9", not "0.90000000000000002")
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short: return true;
    default: return false;
    }
}

QString plainText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return plainNumber(v.toDouble());
    case QMetaType::QDateTime: return core::dateTimeText(v.toDateTime());
    case QMetaType::QDate: return core::dateText(v.toDate());
    default: return v.toString();
    }
}

} // namespace

QString displayText(const QVariant& value, DatasetModel::Format format) {
    if (value.isNull() || !value.isValid()) return QString();
    switch (format) {
    case DatasetModel::Format::Money: {
        bool ok = isNumber(value);
        double yuan = value.toDouble();
        // A number held as text is parsed, so " 12.5 " shows as "12.50"; text that is no number is
        // shown as stored instead of as a zero amount.
        if (!ok) yuan = value.toString().trimmed().toDouble(&ok);
        return ok ? core::Money::fromYuan(yuan).text() : value.toString();
    }
    case DatasetModel::Format::Date: {
        if (value.typeId() == QMetaType::QDateTime) return core::dateText(value.toDateTime().date());
        if (value.typeId() == QMetaType::QDate) return core::dateText(value.toDate());
        // Text that parseDate cannot read stays visible unchanged, so a badly stored date does not
        // turn into an empty cell.
        const QDate d = core::parseDate(value.toString());
        return d.isValid() ? core::dateText(d) : value.toString();
    }
    case DatasetModel::Format::Plain:
    case DatasetModel::Format::YesNo: break;
    }
    return plainText(value);
}

DatasetModel::DatasetModel(db::Dataset& ds, QObject* parent) : QAbstractTableModel(parent), m_ds(&ds) {
    // The dataset may already be open, so its shape is taken now instead of waiting for the first
    // reset.
    m_columns = ds.columns();
    m_rows = ds.recordCount();
    connect(&ds, &db::Dataset::reset, this, &DatasetModel::datasetReset);
    connect(&ds, &db::Dataset::rowChanged, this, &DatasetModel::datasetRowChanged);
    // When destroyed is emitted the Dataset part of the object is already gone, so nothing is
    // asked of it here; the views are just told that the table is empty.
    connect(&ds, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_columns.clear();
        m_rows = 0;
        endResetModel();
    });
}

// Columns and row count change together between the begin and end calls, so a view never sees the
// new rows with the old columns.
void DatasetModel::datasetReset() {
    // The dataset has already changed; the views only need the new shape.
    beginResetModel();
    m_columns = m_ds ? m_ds->columns() : QStringList();
    m_rows = m_ds ? m_ds->recordCount() : 0;
    endResetModel();
}

void DatasetModel::datasetRowChanged(int row) {
    // Rows are checked against the count of the last reset, because a row outside it has no valid
    // index to report.
    if (row < 0 || row >= m_rows || m_columns.isEmpty()) return;
    Q_EMIT dataChanged(index(row, 0), index(row, static_cast<int>(m_columns.size()) - 1));
}

void DatasetModel::setFormat(const QString& column, Format f) {
    m_formats.insert(column, f);
    // Together with the test in setEditable this keeps yes/no columns read-only in whichever order
    // the two are called. Going back to another format does not restore the editable mark.
    if (f == Format::YesNo) m_editable.remove(column);
    // A column the dataset does not have yet gives -1: the format is kept and takes effect once a
    // reset brings that column in.
    const int c = columnOf(column);
    if (c >= 0 && m_rows > 0) Q_EMIT dataChanged(index(0, c), index(m_rows - 1, c));
}

DatasetModel::Format DatasetModel::format(int column) const { return format(columnName(column)); }

void DatasetModel::setTitle(const QString& column, const QString& title) {
    m_titles.insert(column, title);
    const int c = columnOf(column);
    if (c >= 0) Q_EMIT headerDataChanged(Qt::Horizontal, c, c);
}

QString DatasetModel::title(int column) const {
    const QString name = columnName(column);
    return m_titles.value(name, name);
}

void DatasetModel::setEditable(const QString& column, bool on) {
    if (on && format(column) != Format::YesNo)
        m_editable.insert(column);
    else
        m_editable.remove(column);
}

QString DatasetModel::text(int row, int column) const {
    if (!m_ds || row < 0 || row >= m_rows) return QString();
    return displayText(m_ds->valueAt(row, column), format(column));
}

// Table cells have no children, so a valid parent must give 0.
int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!m_ds || !index.isValid() || index.row() >= m_rows) return {};
    const Format f = format(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // No text for a yes/no cell, so the view draws the tick box alone; the edit role and
        // text() still give the stored number.
        if (f == Format::YesNo) return {};
        return text(index.row(), index.column());
    // An editor opens with the text the cell shows, so a money cell holding 12.5 starts as
    // "12.50".
    case Qt::EditRole: return text(index.row(), index.column());
    case Qt::CheckStateRole: {
        if (f != Format::YesNo) return {};
        const QVariant v = m_ds->valueAt(index.row(), index.column());
        // Null and text that is not a number convert to 0 and show unticked; -1 shows ticked.
        return v.toDouble() != 0.0 ? Qt::Checked : Qt::Unchecked;
    }
    default: return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The base class supplies the row numbers at the left, counted from 1, and the roles other
    // than the title text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= static_cast<int>(m_columns.size())) return {};
    return title(section);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable.contains(columnName(index.column()))) f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The editable mark is tested again because setData can be called directly, without a view
    // having asked flags first.
    if (!m_ds || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || index.row() >= m_rows) return false;
    const QString column = columnName(index.column());
    // Typed text is trimmed before it is stored, like every value read from a box.
    const QVariant v = value.typeId() == QMetaType::QString ? QVariant(value.toString().trimmed()) : value;
    try {
        // A writer replaces the dataset write entirely. It may reopen the dataset and so reset
        // this model, which is why the index is not used after the call.
        if (m_writer) {
            m_writer(index.row(), column, v);
            return true;
        }
        // setValue takes no row, so the dataset is first moved to the edited one; its current
        // record stays there afterwards.
        m_ds->setRecNo(index.row());
        m_ds->setValue(column, v); // emits rowChanged, which repaints the row
    } catch (const core::Error& e) {
        // The operator sees the rule's message, and false tells the view that the edit was not
        // taken.
        ui::error(e.message());
        return false;
    }
    return true;
}

} // namespace ui
