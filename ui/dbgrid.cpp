/*
 * Shows one dataset as a table and keeps the table's current row equal to the dataset's. Each
 * dataset gets a model of its own, while titles and formats are kept in the grid by column name
 * and written to each new model. Around a model reset the widths, hidden columns and last current
 * column are saved and put back if the same columns return. Row moves travel both ways, through
 * currentChanged to the dataset and through followDataset back, and m_syncing stops one from
 * setting off the other. The delegate asks the model only for a column's format and paints the
 * cell itself.
 */
#include "ui/dbgrid.h"

#include "db/dataset.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace ui {
namespace {

const QColor kLineColour(255, 150, 50);
const QColor kSelectedFill(50, 255, 50);
const QColor kSelectedText(255, 50, 50);

// The shared cell drawing of every grid.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class paint is not called, so a cell has no focus frame or icon; initStyleOption
    // supplies the text, font and check state. If the index belongs to another kind of model the
    // cast gives null and the cell is drawn as text.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const auto* model = qobject_cast<const DatasetModel*>(index.model());
        const bool yesNo = model && model->format(index.column()) == DatasetModel::Format::YesNo;
        const bool selected = opt.state & QStyle::State_Selected;
        const QRect r = opt.rect;
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();

        painter->save();
        if (selected) {
            painter->fillRect(r, kSelectedFill);
            if (yesNo) {
                drawCheck(painter, opt, style);
            } else {
                drawCellText(painter, opt, kSelectedText);
            }
        } else {
            if (yesNo) {
                painter->fillRect(r, opt.palette.brush(QPalette::Base));
                drawCheck(painter, opt, style);
            } else {
                painter->fillRect(r, opt.palette.brush(QPalette::Base));
                drawCellText(painter, opt, opt.palette.color(QPalette::Text));
            }
            // A QRect's right and bottom lie inside it, so the lines take the cell's own last
            // pixel column and row: a cell from x = 0 and 120 wide has its line at x = 119.
            // Neighbours never paint over it.
            painter->setPen(QPen(kLineColour, 1));
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            painter->drawLine(r.topRight(), r.bottomRight());
        }
        painter->restore();
    }

private:
    // Text 2 px in from the left, cut at the cell's edge rather than elided: the narrow
    // columns of the record tabs still show the whole date, and selected and unselected
    // rows line up.
    static void drawCellText(QPainter* painter, const QStyleOptionViewItem& cell, const QColor& colour) {
        painter->setFont(cell.font);
        painter->setPen(colour);
        // The right edge comes in by 1 px so that text is cut before the line: in that 120 px cell
        // it may use x = 2 to 118.
        painter->drawText(cell.rect.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          cell.text);
    }

    static void drawCheck(QPainter* painter, const QStyleOptionViewItem& cell, QStyle* style) {
        QStyleOptionViewItem box(cell);
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &cell, cell.widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &cell, cell.widget);
        box.rect = QRect(0, 0, w, h);
        box.rect.moveCenter(cell.rect.center());
        // The state is replaced, not extended, so selection, hover and focus do not change how the
        // box looks.
        box.state = QStyle::State_Enabled | (cell.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        box.palette.setBrush(QPalette::Base, Qt::white);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, cell.widget);
    }
};

} // namespace

QFont gridFont() {
    QFont f(QStringLiteral("宋体"));
    f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                   QStringLiteral("Noto Sans CJK SC")});
    // A size in pixels keeps the text the same height whatever the screen's DPI, which the pixel
    // column widths rely on.
    f.setPixelSize(12);
    return f;
}

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setFont(gridFont());
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(false); // the cells draw their own lines
    setWordWrap(false);
    verticalHeader()->hide();
    // Lets rows be as low as the font asks, whatever minimum the style has; a font 14 px high
    // gives rows of 18 px.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    connect(this, &QAbstractItemView::clicked, this, &DBGrid::onClicked);
}

DBGrid::~DBGrid() = default;

void DBGrid::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange) verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void DBGrid::setDataset(db::Dataset* ds) {
    // m_ds turns null by itself when the dataset is destroyed, but the model stays. The second
    // test lets setDataset(nullptr) through in that case, so that the leftover model is still
    // removed.
    if (ds == m_ds && (ds != nullptr) == (m_model != nullptr)) return;
    if (m_ds) disconnect(m_ds, nullptr, this, nullptr);
    // setModel makes a new selection model and leaves the old one alive. Both old objects are
    // remembered here and deleted only once the view has let go of them.
    QItemSelectionModel* oldSelection = selectionModel();
    DatasetModel* oldModel = m_model;
    m_ds = ds;
    m_layout = {};
    m_lastColumn = -1;
    m_model = ds ? new DatasetModel(*ds, this) : nullptr;
    if (m_model) applyMarks();
    setModel(m_model);
    delete oldSelection;
    delete oldModel;
    if (!m_model) return;
    freshColumns();
    // Connected after setModel, because slots run in the order of connection: on modelReset the
    // view and its header rebuild their sections first, and only then are widths and the current
    // cell put back.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DBGrid::saveLayout);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        restoreLayout();
        followDataset(m_ds ? m_ds->recNo() : 0);
    });
    connect(ds, &db::Dataset::currentChanged, this, &DBGrid::followDataset);
    followDataset(ds->recNo());
}

int DBGrid::columnOf(const QString& name) const { return m_model ? m_model->columnOf(name) : -1; }

void DBGrid::centreTitles() { horizontalHeader()->setDefaultAlignment(Qt::AlignCenter); }

void DBGrid::setTitle(const QString& column, const QString& title) {
    m_titles.insert(column, title);
    if (m_model) m_model->setTitle(column, title);
}

// Works on the columns present now: an unknown name is ignored and not remembered, unlike a title
// or a format, which waits for a later dataset.
void DBGrid::setColumnWidth(const QString& column, int px) {
    const int c = columnOf(column);
    if (c >= 0) setColumnWidth(c, px);
}

void DBGrid::setWidthsFrom(int firstColumn, std::initializer_list<int> px) {
    int c = firstColumn;
    for (int w : px) setColumnWidth(c++, w);
}

void DBGrid::setWidthsByName(std::initializer_list<std::pair<QString, int>> widths) {
    for (const auto& [name, w] : widths) setColumnWidth(name, w);
}

void DBGrid::hideColumn(int column) {
    QTableView::hideColumn(column);
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && cur.column() == column) {
        // With every column hidden there is nowhere to go and the current cell stays. The row is
        // kept, so the dataset does not move.
        const int to = firstVisibleColumn();
        if (to >= 0) setCurrentIndex(m_model->index(cur.row(), to));
    }
}

int DBGrid::firstVisibleColumn() const {
    if (!m_model) return -1;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c)) return c;
    return -1;
}

// Every column shown at the default width: the header keeps hidden sections and widths
// across a change of model, which would leak one dataset's set-up onto another's columns.
void DBGrid::freshColumns() {
    QHeaderView* h = horizontalHeader();
    for (int c = 0; c < h->count(); ++c) {
        h->setSectionHidden(c, false);
        h->resizeSection(c, h->defaultSectionSize());
    }
}

void DBGrid::hideColumn(const QString& column) {
    const int c = columnOf(column);
    if (c >= 0) hideColumn(c);
}

void DBGrid::showColumn(const QString& column) {
    const int c = columnOf(column);
    if (c >= 0) showColumn(c);
}

void DBGrid::setYesNoColumn(const QString& column) {
    m_formats.insert(column, DatasetModel::Format::YesNo);
    applyMarks();
}

void DBGrid::setMoneyColumn(const QString& column) {
    m_formats.insert(column, DatasetModel::Format::Money);
    applyMarks();
}

void DBGrid::setDateColumn(const QString& column) {
    m_formats.insert(column, DatasetModel::Format::Date);
    applyMarks();
}

// Writes all stored marks again, which also serves a model just made. A column has one format, so
// the last mark set for a name wins; without a model the marks just wait.
void DBGrid::applyMarks() {
    if (!m_model) return;
    for (auto it = m_formats.cbegin(); it != m_formats.cend(); ++it) m_model->setFormat(it.key(), it.value());
    for (auto it = m_titles.cbegin(); it != m_titles.cend(); ++it) m_model->setTitle(it.key(), it.value());
}

void DBGrid::setRowSelect(bool on) {
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    if (currentIndex().isValid()) setCurrentIndex(currentIndex()); // reselect in the new behaviour
}

std::vector<GridColumn> DBGrid::visibleColumns() const {
    std::vector<GridColumn> out;
    if (!m_model) return out;
    const QHeaderView* h = horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        // Goes by position on screen but reports the dataset's number: with column 0 hidden, the
        // first entry has index 1.
        const int c = h->logicalIndex(v);
        if (h->isSectionHidden(c)) continue;
        out.push_back({c, m_model->columnName(c), m_model->title(c), h->sectionSize(c)});
    }
    return out;
}

QString DBGrid::cellText(int row, int column) const { return m_model ? m_model->text(row, column) : QString(); }

void DBGrid::keyboardSearch(const QString&) {}

void DBGrid::saveLayout() {
    // A reopen may reset twice. The reset to no columns saves the set-up; at the next one there is
    // nothing to save, and overwriting it here would lose the widths before restoreLayout can
    // compare names.
    if (!m_model || m_model->columnCount() == 0) return; // keep the set-up of the last open
    const QHeaderView* h = horizontalHeader();
    m_layout.columns.clear();
    m_layout.widths.clear();
    m_layout.hidden.clear();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_layout.columns << m_model->columnName(c);
        m_layout.widths.push_back(h->sectionSize(c));
        m_layout.hidden.push_back(h->isSectionHidden(c));
    }
    if (currentIndex().isValid()) m_lastColumn = currentIndex().column();
}

void DBGrid::restoreLayout() {
    if (!m_model || m_model->columnCount() == 0) return;
    QStringList now;
    for (int c = 0; c < m_model->columnCount(); ++c) now << m_model->columnName(c);
    // Names and order must both match, since widths and hidden flags are stored by position. One
    // added or moved column drops the whole set-up.
    if (now != m_layout.columns) {
        m_layout = {};
        m_lastColumn = -1;
        freshColumns();
        return;
    }
    for (int c = 0; c < static_cast<int>(now.size()); ++c) {
        setColumnWidth(c, m_layout.widths[static_cast<size_t>(c)]);
        setColumnHidden(c, m_layout.hidden[static_cast<size_t>(c)]);
    }
}

// Moves the grid's current cell to the dataset's current row.
void DBGrid::followDataset(int row) {
    if (m_syncing || !m_model) return;
    m_syncing = true;
    // Rows count from 0, so an empty dataset always lands here, and the grid is left with no
    // current cell.
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
    } else if (currentIndex().row() != row || !currentIndex().isValid()) {
        // Only the row comes from the dataset. The column is the current one, else the last one
        // remembered from before a reset, else the first visible; with all hidden, -1 is raised to
        // 0.
        int column = currentIndex().isValid() ? currentIndex().column() : m_lastColumn;
        if (column < 0 || column >= m_model->columnCount() || isColumnHidden(column))
            column = std::max(0, firstVisibleColumn());
        setCurrentIndex(m_model->index(row, column));
    }
    m_syncing = false;
}

// Moving the grid's current row (click, keys) moves the dataset's.
void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Remembered before the guard below, so that moves started by the dataset count as well.
    if (current.isValid()) m_lastColumn = current.column();
    // A move sideways within the row leaves the dataset alone. While setRecNo runs, m_syncing
    // makes followDataset ignore the dataset's own report of the move.
    if (m_syncing || !m_ds || !current.isValid() || current.row() == m_ds->recNo()) return;
    m_syncing = true;
    m_ds->setRecNo(current.row());
    m_syncing = false;
}

void DBGrid::onClicked(const QModelIndex& index) {
    if (!m_model || !index.isValid()) return;
    Q_EMIT cellClicked(index.row(), m_model->columnName(index.column()));
}

} // namespace ui
