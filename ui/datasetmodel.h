#pragma once
// A table model over a data-module dataset: the rows its filter lets through and its
// columns in order, kept in step with the dataset's signals. Read-only unless a caller
// names a column editable; yes/no columns report a check state instead of a text.
#include <QtWidgets/qtwidgetsglobal.h> // a GUI-library header: rules code may not include it

#include "db/dataset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>

namespace ui {

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // How a column's values are shown. Columns are named, so the marks survive a reopen.
    enum class Format {
        Plain,  // text as stored; numbers plainly ("12", "0.9"); date-times as stored
        Money,  // two decimals, "0.00"
        Date,   // the date part only, "yyyy-mm-dd"
        YesNo,  // a check state, ticked for any non-zero value
    };

    explicit DatasetModel(db::Dataset& ds, QObject* parent = nullptr);

    // Null once the dataset is gone.
    db::Dataset* dataset() const { return m_ds; }

    void setFormat(const QString& column, Format f);
    Format format(int column) const;
    Format format(const QString& column) const { return m_formats.value(column, Format::Plain); }

    // Titles are the column names unless overridden here.
    void setTitle(const QString& column, const QString& title);
    QString title(int column) const;

    // Columns whose cells may be edited in place; the value is written through the
    // dataset (at once, or held in batch mode). Yes/no columns are never editable.
    void setEditable(const QString& column, bool on = true);
    // An edited cell handed to a rule instead of written through the dataset: the rule
    // writes it in its own transaction (with its log row) and reopens the dataset.
    using Writer = std::function<void(int row, const QString& column, const QVariant& value)>;
    void setWriter(Writer w) { m_writer = std::move(w); }

    QString columnName(int column) const { return m_columns.value(column); }
    int columnOf(const QString& name) const { return static_cast<int>(m_columns.indexOf(name)); }
    // The text a cell shows (a yes/no cell: its stored number); the shared export uses it too.
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void datasetReset();
    void datasetRowChanged(int row);

    QPointer<db::Dataset> m_ds;
    QStringList m_columns; // as of the last reset
    int m_rows = 0;
    QHash<QString, Format> m_formats;
    QHash<QString, QString> m_titles;
    QSet<QString> m_editable;
    Writer m_writer;
};

// The display text of one stored value in a format (null shows empty).
QString displayText(const QVariant& value, DatasetModel::Format format);

} // namespace ui
