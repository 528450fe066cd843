/*
 * Checks the table model that puts a dataset on screen. Filters and edits made on the dataset show
 * in the model without a refresh call, while formats and titles set on the model change how a
 * column is shown. Editing goes the other way, from setData() through the dataset to the table,
 * and needs the column to be marked editable first.
 */
#include "ui/datasetmodel.h"

#include "tests/ui/uitest.h"

using ui::DatasetModel;

namespace {

class DatasetModelTest : public uitest::CardTypes {
protected:
    // Finds the column by name, not position. toString() turns null and an invalid value alike
    // into empty text.
    QString cell(const DatasetModel& m, int row, const char* column) {
        return m.data(m.index(row, m.columnOf(QString::fromUtf8(column)))).toString();
    }
};

TEST_F(DatasetModelTest, ShowsTheFilteredRowsInColumnOrderWithNullAsEmpty) {
    db::Dataset& ds = types();
    DatasetModel m(ds);
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 8);
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("类型名称"));
    EXPECT_EQ(cell(m, 0, "折扣率"), QStringLiteral("0.9"));
    EXPECT_EQ(cell(m, 0, "售价"), QStringLiteral("1200.5"));
    EXPECT_EQ(cell(m, 2, "售价"), QString()); // null

    m.setFormat(QStringLiteral("售价"), DatasetModel::Format::Money);
    EXPECT_EQ(cell(m, 0, "售价"), QStringLiteral("1200.50"));
    EXPECT_EQ(cell(m, 1, "售价"), QStringLiteral("100.00"));
    EXPECT_EQ(cell(m, 2, "售价"), QString()); // still null, not "0.00"

    // Model rows now count just the visible ones: 年卡 is filtered out, so row 1 is 次卡, which was
    // row 2 before.
    ds.setFilter(db::Filter::equals(QStringLiteral("是否有时间段"), 0));
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(cell(m, 0, "类型名称"), QStringLiteral("月卡"));
    EXPECT_EQ(cell(m, 1, "类型名称"), QStringLiteral("次卡"));
    // Past the visible rows there is nothing, whatever the dataset holds.
    EXPECT_FALSE(m.data(m.index(2, 0)).isValid());

    ds.clearFilter();
    EXPECT_EQ(m.rowCount(), 3);
}

TEST_F(DatasetModelTest, DateTimesShowAsStoredUnlessMarkedDateOnly) {
    dm().run(QStringLiteral("insert into [会员登记] ([会员卡号],[会员姓名],[登记时间]) values('A1','王一','2024-05-10 09:30:05')"));
    db::Dataset& ds = dm().list(QStringLiteral("select [会员卡号],[登记时间] from [会员登记]"));
    DatasetModel m(ds);
    EXPECT_EQ(cell(m, 0, "登记时间"), QStringLiteral("2024-05-10 09:30:05"));
    m.setFormat(QStringLiteral("登记时间"), DatasetModel::Format::Date);
    EXPECT_EQ(cell(m, 0, "登记时间"), QStringLiteral("2024-05-10"));
    // The new title replaces this column's heading alone; the other keeps its column name.
    m.setTitle(QStringLiteral("登记时间"), QStringLiteral("来访日期"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("来访日期"));
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("会员卡号"));
}

TEST_F(DatasetModelTest, YesNoColumnsReportACheckStateAndNothingIsEditable) {
    dm().run(QStringLiteral("update [会员卡类型] set [是否有时间段]=-1 where [类型编号]='02'")); // any non-zero is yes
    DatasetModel m(types());
    const int c = m.columnOf(QStringLiteral("是否有时间段"));
    m.setFormat(QStringLiteral("是否有时间段"), DatasetModel::Format::YesNo);
    EXPECT_EQ(m.data(m.index(0, c), Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(m.data(m.index(1, c), Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(m.data(m.index(2, c), Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_FALSE(m.data(m.index(0, c)).isValid()); // no text beside the box
    // Column 2 was not marked yes/no, so it has no check state.
    EXPECT_FALSE(m.data(m.index(0, 2), Qt::CheckStateRole).isValid());
    // No column was marked editable, the yes/no one included, so each refuses the write, and the
    // -1 below stays as stored instead of becoming 1.
    for (int col = 0; col < m.columnCount(); ++col) {
        EXPECT_FALSE(m.flags(m.index(0, col)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) << col;
        EXPECT_FALSE(m.setData(m.index(0, col), QStringLiteral("1")));
    }
    EXPECT_EQ(rows(QStringLiteral("select [是否有时间段] from [会员卡类型] order by [编号]")),
              QStringList({"1", "-1", "0"}));
}

TEST_F(DatasetModelTest, FollowsRowChangesAndAnEditableColumnWritesThrough) {
    db::Dataset& ds = types();
    DatasetModel m(ds);
    // -1 is no row, so a signal that failed to come would show.
    int changedRow = -1;
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex&) {
        changedRow = a.row();
    });
    ds.setRecNo(1);
    // Writes to the current record, here the second, since record numbers start at 0 like the
    // model's rows.
    ds.setValue(QStringLiteral("有效次数"), 99);
    EXPECT_EQ(changedRow, 1);
    EXPECT_EQ(cell(m, 1, "有效次数"), QStringLiteral("99"));

    m.setEditable(QStringLiteral("类型名称"));
    // Row 2 is edited while record 1 is current, so the model has to move the dataset there to
    // write. The spaces around the name are trimmed.
    EXPECT_TRUE(m.setData(m.index(2, m.columnOf(QStringLiteral("类型名称"))), QStringLiteral("  十次卡 ")));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(cell(m, 2, "类型名称"), QStringLiteral("十次卡"));
    EXPECT_EQ(one(QStringLiteral("select [类型名称] from [会员卡类型] where [类型编号]='03'")).toString(),
              QStringLiteral("十次卡"));

    // The engine refuses a duplicate name: its message is shown and the row is unchanged.
    EXPECT_FALSE(m.setData(m.index(2, m.columnOf(QStringLiteral("类型名称"))), QStringLiteral("年卡")));
    // setData() reports the failure itself besides returning false; a count of one means the
    // accepted edit above showed no prompt.
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(cell(m, 2, "类型名称"), QStringLiteral("十次卡"));
}

} // namespace
