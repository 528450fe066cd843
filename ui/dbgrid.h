#pragma once
// The program's data grid: a table view over one data-module dataset with the shared
// cell drawing (orange lines under and right of every unselected cell; the selected
// cell filled green with red text), yes/no columns drawn as check boxes, and its
// current row kept in step with the dataset's current row.
//
// Column numbers are the dataset's columns counted from 0, hidden columns included:
// "first column hidden, then 120, 120" is hideColumn(0); setWidthsFrom(1, {120, 120}).
#include "ui/datasetmodel.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <initializer_list>
#include <utility>
#include <vector>

namespace ui {

// One column as the grid shows it.
struct GridColumn {
    int index;     // the dataset's column number
    QString name;  // the dataset's column name
    QString title; // the title shown
    int width;     // pixels
};

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    // Shows the dataset (the grid owns the model over it); null shows nothing.
    void setDataset(db::Dataset* ds);
    db::Dataset* dataset() const { return m_ds; }
    DatasetModel* datasetModel() const { return m_model; }
    // The dataset's column number of a name; -1 when the dataset has no such column.
    int columnOf(const QString& name) const;

    // Titles are left-aligned until centred.
    void centreTitles();
    void setTitle(const QString& column, const QString& title);

    using QTableView::setColumnWidth; // (column number, pixels)
    void setColumnWidth(const QString& column, int px);
    // Widths of consecutive columns, starting at column 0 / at `firstColumn`.
    void setWidths(std::initializer_list<int> px) { setWidthsFrom(0, px); }
    void setWidthsFrom(int firstColumn, std::initializer_list<int> px);
    // Widths of named columns: setWidthsByName({{"商品编号", 80}, {"商品名称", 130}}).
    void setWidthsByName(std::initializer_list<std::pair<QString, int>> widths);

    // Hiding the current column moves the current cell to the first visible column.
    void hideColumn(int column);
    void showColumn(int column) { QTableView::showColumn(column); }
    void hideColumn(const QString& column);
    void showColumn(const QString& column);

    // How named columns are shown; the marks stay when the dataset is reopened.
    void setYesNoColumn(const QString& column);
    void setMoneyColumn(const QString& column);
    void setDateColumn(const QString& column);

    // Whole-row selection: every cell of the current row is drawn as selected.
    void setRowSelect(bool on);

    // The visible columns in order, with their titles and widths (what the export writes).
    std::vector<GridColumn> visibleColumns() const;
    // The text a cell shows.
    QString cellText(int row, int column) const;

    void keyboardSearch(const QString& search) override; // typing never moves the current row

Q_SIGNALS:
    // A mouse click on a cell; the clicked row is already the dataset's current row.
    void cellClicked(int row, const QString& column);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void changeEvent(QEvent* e) override; // rows follow the font's height

private:
    void applyMarks();
    void freshColumns();
    int firstVisibleColumn() const;
    void saveLayout();
    void restoreLayout();
    void followDataset(int row);
    void onClicked(const QModelIndex& index);

    QPointer<db::Dataset> m_ds;
    DatasetModel* m_model = nullptr;
    bool m_syncing = false;
    int m_lastColumn = -1;
    QHash<QString, DatasetModel::Format> m_formats;
    QHash<QString, QString> m_titles;
    // The column set-up as it stood before the dataset last reset, restored when the
    // dataset comes back with the same columns (a refilter or a reopen).
    struct Layout {
        QStringList columns;
        std::vector<int> widths;
        std::vector<bool> hidden;
    } m_layout;
};

// The grid's font: 宋体, falling back to an installed CJK face.
QFont gridFont();

} // namespace ui
