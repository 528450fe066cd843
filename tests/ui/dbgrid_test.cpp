#include "ui/dbgrid.h"

#include "tests/ui/uitest.h"

#include <QImage>

using ui::DBGrid;

namespace {

const QRgb kLine = qRgb(255, 150, 50);
const QRgb kFill = qRgb(50, 255, 50);
const QRgb kText = qRgb(255, 50, 50);

class DBGridTest : public uitest::CardTypes {
protected:
    // The card-type list as its window sets it up.
    void setUpTypes(DBGrid& g) {
        g.setDataset(&types());
        g.centreTitles();
        g.hideColumn(0);
        g.setWidthsFrom(1, {80, 100, 80, 80, 80, 80, 100});
        g.setYesNoColumn(QStringLiteral("是否有时间段"));
        g.resize(720, 160);
        g.show();
    }
    QRect cellRect(DBGrid& g, int row, const char* column) {
        return g.visualRect(g.model()->index(row, g.columnOf(QString::fromUtf8(column))));
    }
};

TEST_F(DBGridTest, KeepsItsCurrentRowInStepWithTheDataset) {
    DBGrid g;
    setUpTypes(g);
    db::Dataset& ds = types();
    // Opened on the dataset's first row, in the first visible column.
    EXPECT_EQ(g.currentIndex().row(), 0);
    EXPECT_EQ(g.currentIndex().column(), 1);

    ds.setRecNo(2);
    EXPECT_EQ(g.currentIndex().row(), 2);
    ds.prior();
    EXPECT_EQ(g.currentIndex().row(), 1);

    QStringList clicks;
    QObject::connect(&g, &DBGrid::cellClicked, [&](int row, const QString& column) {
        clicks << QStringLiteral("%1:%2:%3").arg(row).arg(column).arg(ds.recNo());
    });
    uitest::clickCell(g, 2, 3);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(clicks, QStringList({"2:有效次数:2"})); // the clicked row is current when the signal comes
    uitest::key(&g, Qt::Key_Up);
    EXPECT_EQ(ds.recNo(), 1);

    // A filter resets the rows: the grid follows the dataset back to its first row.
    ds.setFilter(db::Filter::contains(QStringLiteral("类型名称"), QStringLiteral("次")));
    ASSERT_EQ(g.model()->rowCount(), 1);
    EXPECT_EQ(g.currentIndex().row(), 0);
    EXPECT_EQ(g.currentIndex().column(), 3);
    ds.clearFilter();
    ds.last();
    EXPECT_EQ(g.currentIndex().row(), 2);
}

TEST_F(DBGridTest, DrawsTheSelectedCellGreenWithRedTextAndOrangeLinesElsewhere) {
    DBGrid g;
    setUpTypes(g);
    types().setRecNo(1);
    g.setCurrentIndex(g.model()->index(1, 2)); // 月卡
    const QImage img = g.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect sel = cellRect(g, 1, "类型名称");
    EXPECT_EQ(img.pixel(sel.left() + 1, sel.top() + 1), kFill);
    EXPECT_EQ(img.pixel(sel.right(), sel.bottom()), kFill); // no lines on the selected cell
    // Its text is red (smoothed at the edges of the strokes), starting 2 px right of and
    // 2 px below the top-left corner.
    int red = 0, minX = sel.right(), minY = sel.bottom(), closest = 255;
    for (int y = sel.top(); y <= sel.bottom(); ++y)
        for (int x = sel.left(); x <= sel.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) - qGreen(p) < 100) continue;
            ++red;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            const int off = std::max({std::abs(qRed(p) - qRed(kText)), std::abs(qGreen(p) - qGreen(kText)),
                                      std::abs(qBlue(p) - qBlue(kText))});
            closest = std::min(closest, off);
        }
    EXPECT_GT(red, 10);
    EXPECT_LE(closest, 8); // the inside of a stroke is the text colour itself
    EXPECT_GE(minX, sel.left() + 2);
    EXPECT_LE(minX, sel.left() + 4);
    EXPECT_GE(minY, sel.top() + 2);

    for (const QRect& r : {cellRect(g, 0, "类型名称"), cellRect(g, 1, "有效次数"), cellRect(g, 2, "售价")}) {
        const QPoint mid = r.center();
        EXPECT_EQ(img.pixel(mid.x(), r.bottom()), kLine);
        EXPECT_EQ(img.pixel(r.right(), mid.y()), kLine);
        EXPECT_NE(img.pixel(r.left() + 1, r.top() + 1), kFill);
    }

    // Whole-row selection draws every cell of the current row as selected.
    g.setRowSelect(true);
    const QImage rowImg = g.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect other = cellRect(g, 1, "有效天数");
    EXPECT_EQ(rowImg.pixel(other.left() + 1, other.top() + 1), kFill);
    EXPECT_EQ(rowImg.pixel(other.right(), other.bottom()), kFill);
    const QRect below = cellRect(g, 2, "有效天数");
    EXPECT_EQ(rowImg.pixel(below.center().x(), below.bottom()), kLine);
}

TEST_F(DBGridTest, YesNoColumnIsACheckBoxThatTypingCannotChange) {
    DBGrid g;
    setUpTypes(g);
    const int c = g.columnOf(QStringLiteral("是否有时间段"));
    const QImage img = g.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Rows 1 and 2 are both "no": their boxes look alike; row 0's "yes" box differs.
    const QRect r1 = cellRect(g, 1, "是否有时间段"), r2 = cellRect(g, 2, "是否有时间段"),
                r0 = cellRect(g, 0, "是否有时间段");
    const QImage no1 = img.copy(r1), no2 = img.copy(r2), yes = img.copy(r0);
    EXPECT_EQ(no1, no2);
    EXPECT_NE(yes, no1);
    EXPECT_EQ(img.pixel(r0.center().x(), r0.bottom()), kLine);
    EXPECT_EQ(img.pixel(r0.left() + 1, r0.top() + 1), qRgb(255, 255, 255)); // cleared background

    g.setFocus();
    // Typing a name does not jump to a matching row (the first keys typed: a view
    // searches with everything typed in quick succession).
    g.setCurrentIndex(g.model()->index(0, 2));
    uitest::type(&g, QStringLiteral("次"));
    EXPECT_EQ(types().recNo(), 0);

    g.setCurrentIndex(g.model()->index(0, c));
    for (const auto& [k, t] : std::initializer_list<std::pair<int, QString>>{
             {Qt::Key_0, "0"}, {Qt::Key_Space, " "}, {Qt::Key_F2, {}}, {Qt::Key_N, "n"}, {Qt::Key_Delete, {}}})
        uitest::key(&g, k, t);
    for (const QWidget* editor : g.viewport()->findChildren<QWidget*>()) EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(g.currentIndex(), g.model()->index(0, c));
    EXPECT_EQ(rows(QStringLiteral("select [是否有时间段] from [会员卡类型] order by [编号]")),
              QStringList({"1", "0", "0"}));
}

TEST_F(DBGridTest, ClickingTheYesNoCellTogglesAPermissionHeldInBatchMode) {
    dm().run(QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                            "values('张三','会员','添加会员',0),('张三','会员','修改会员',1)"));
    db::Dataset& ds = dm().reopen(dm().ADOQ_czqx, {{"czry", QStringLiteral("张三")}});
    ds.setBatchMode(true);
    DBGrid g;
    g.setDataset(&ds);
    g.hideColumn(QStringLiteral("操作人员"));
    g.setYesNoColumn(QStringLiteral("操作权限"));
    g.resize(500, 120);
    g.show();
    // What the permission window does on a click.
    QObject::connect(&g, &DBGrid::cellClicked, [&](int, const QString& column) {
        if (column == QStringLiteral("操作权限") && !ds.isEmpty())
            ds.setValue(column, ds.integer(column) ? 0 : 1);
    });
    const int c = g.columnOf(QStringLiteral("操作权限"));
    uitest::clickCell(g, 0, c);
    uitest::clickCell(g, 1, c);
    uitest::clickCell(g, 1, c - 1); // another column: nothing changes
    auto ticks = [&] {
        QStringList out;
        for (int r = 0; r < g.model()->rowCount(); ++r)
            out << ds.valueAt(r, QStringLiteral("系统功能名称")).toString() + QLatin1Char('=') +
                       (g.model()->data(g.model()->index(r, c), Qt::CheckStateRole) == Qt::Checked ? "1" : "0");
        return out;
    };
    EXPECT_EQ(ticks(), QStringList({"添加会员=1", "修改会员=0"})); // rows come in the order stored
    EXPECT_EQ(rows(QStringLiteral("select [操作权限] from [工作人员操作权限] where [操作人员]='张三' order by [编号]")),
              QStringList({"0", "1"})); // held until written
    ds.applyUpdates();
    EXPECT_EQ(rows(QStringLiteral("select [操作权限] from [工作人员操作权限] where [操作人员]='张三' order by [编号]")),
              QStringList({"1", "0"}));
}

TEST_F(DBGridTest, ColumnSetUpSurvivesRefilterAndReopenButNotOtherColumns) {
    DBGrid g;
    setUpTypes(g);
    g.setTitle(QStringLiteral("售价"), QStringLiteral("价格"));
    g.setMoneyColumn(QStringLiteral("售价"));
    auto layout = [&] {
        QStringList out;
        for (const ui::GridColumn& c : g.visibleColumns()) out << QStringLiteral("%1=%2").arg(c.title).arg(c.width);
        return out.join(QLatin1Char(' '));
    };
    const QString expected = QStringLiteral("类型编号=80 类型名称=100 有效次数=80 有效天数=80 价格=80 折扣率=80 是否有时间段=100");
    EXPECT_EQ(layout(), expected);
    EXPECT_EQ(g.cellText(0, g.columnOf(QStringLiteral("售价"))), QStringLiteral("1200.50"));

    types().setFilter(db::Filter::equals(QStringLiteral("类型编号"), QStringLiteral("02")));
    EXPECT_EQ(layout(), expected);
    types().clearFilter();
    dm().reopen(types());
    EXPECT_EQ(layout(), expected);
    EXPECT_TRUE(g.isColumnHidden(0));
    EXPECT_EQ(g.cellText(1, g.columnOf(QStringLiteral("售价"))), QStringLiteral("100.00"));

    // The dataset now returns other columns: their set-up starts afresh.
    dm().list(QStringLiteral("select [类型名称],[售价] from [会员卡类型]"));
    g.setDataset(&dm().ADODS_list);
    EXPECT_FALSE(g.isColumnHidden(0));
    g.hideColumn(1);
    dm().list(QStringLiteral("select [编号],[类型名称] from [会员卡类型]"));
    EXPECT_FALSE(g.isColumnHidden(1));
    EXPECT_EQ(g.visibleColumns().size(), 2u);
}

} // namespace
