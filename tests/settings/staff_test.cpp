/*
 * Checks the staff and position rules against a test database: who is listed, who counts as a
 * coach or consultant, and what a save accepts. Staff go in through saveStaff, and the lists are
 * read back through the filter on the shared ADODS_ygxx dataset or through the name functions.
 * Position rows are added blank and named afterwards, so the last test follows them from adding to
 * clean-up.
 */
#include "core/errors.h"
#include "db/datamodule.h"
#include "settings/staff.h"
#include "tests/support/rulesfixture.h"
#include "training/trainingviews.h"

namespace {

class StaffTest : public testsupport::RulesTest {
protected:
    // The id is left at its default, so each call stores a new row.
    long long add(const char* name, const char* position, const char* status) {
        settings::StaffMember s;
        s.name = QString::fromUtf8(name);
        s.position = QString::fromUtf8(position);
        s.status = QString::fromUtf8(status);
        return settings::saveStaff(dm(), s);
    }
    // Reopens the dataset first, so that rows added since the last call are seen, and then
    // replaces the previous filter with f.
    QStringList shown(const db::Filter& f) {
        db::Dataset& ds = dm().ADODS_ygxx;
        ds.reopen();
        ds.setFilter(f);
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.valueAt(r, QStringLiteral("姓名")).toString();
        return out;
    }
};

TEST_F(StaffTest, LeftHiddenByDefaultOthersNeverCoaches) {
    add("王教练", "健身教练", "正常");
    add("赵教练", "私人教练", "离职");
    add("钱教练", "私人教练", "其它");
    add("孙顾问", "会籍顾问", "正常");
    add("O'Neil_%*", "健身教练", "正常");
    EXPECT_EQ(shown(settings::staffFilter(false)),
              (QStringList{QStringLiteral("王教练"), QStringLiteral("钱教练"), QStringLiteral("孙顾问"),
                           QStringLiteral("O'Neil_%*")}));
    // With true the filter also lets 离职 through, so all five rows appear.
    EXPECT_EQ(shown(settings::staffFilter(true)).size(), 5);
    // Coaches: working coaches only, never "其它" or "离职".
    EXPECT_EQ(settings::coachNames(dm()), (QStringList{QStringLiteral("王教练"), QStringLiteral("O'Neil_%*")}));
    EXPECT_EQ(training::coachChoices(dm()).first(), QStringLiteral("所有教练"));
    EXPECT_EQ(settings::consultantNames(dm()), QStringList{QStringLiteral("孙顾问")});
    // The name search is literal and combines with the position.
    EXPECT_EQ(shown(settings::staffFilter(false, QStringLiteral("私人教练"), QStringLiteral("教练"))),
              QStringList{QStringLiteral("钱教练")});
    EXPECT_EQ(shown(settings::staffFilter(true, QStringLiteral("所有职务"), QStringLiteral("'N"))),
              QStringList{QStringLiteral("O'Neil_%*")});
    // As SQL wildcards "_%" would match every name here; taken literally it is found in one.
    EXPECT_EQ(shown(settings::staffFilter(true, {}, QStringLiteral("_%"))), QStringList{QStringLiteral("O'Neil_%*")});
    EXPECT_TRUE(shown(settings::staffFilter(true, {}, QStringLiteral("*教"))).isEmpty());
}

TEST_F(StaffTest, SaveTrimsRefusesBlanksAndEdits) {
    settings::StaffMember s;
    s.name = QStringLiteral("  ");
    s.position = QStringLiteral("健身教练");
    EXPECT_EQ(settings::checkStaff(s), settings::StaffRefusal::NoName);
    s.name = QStringLiteral(" 周 ");
    s.position.clear();
    EXPECT_EQ(settings::refusalText(settings::checkStaff(s)), QStringLiteral("所任职务不能为空！"));
    EXPECT_THROW(settings::saveStaff(dm(), s), core::Error);
    EXPECT_EQ(count(QStringLiteral("员工设置")), 0);
    s.position = QStringLiteral("私人教练");
    s.phone = QStringLiteral(" 138 ");
    // The returned id must go back into s: it makes the next save edit this row, which is why one
    // row is expected below.
    s.id = settings::saveStaff(dm(), s);
    s.status = QStringLiteral("离职");
    settings::saveStaff(dm(), s);
    EXPECT_EQ(rows(QStringLiteral("select [姓名],[职务],[联系电话],[状态] from [员工设置]")),
              QStringList{QStringLiteral("周|私人教练|138|离职")});
    settings::deleteStaff(dm(), s.id);
    EXPECT_EQ(count(QStringLiteral("员工设置")), 0);
}

TEST_F(StaffTest, PositionsAddedBlankAreDroppedWhenLeftBlank) {
    const QStringList seeded = settings::positionNames(dm());
    const long long id = settings::addPosition(dm());
    EXPECT_EQ(settings::positionNames(dm()), seeded); // a blank row is no position yet
    settings::addPosition(dm());
    dm().run(QStringLiteral("update [职务] set [职务名称]='前台' where [编号]=:bh"), {{QStringLiteral("bh"), id}});
    // Two blank rows were added and the first was named by the update, so one is left to drop.
    EXPECT_EQ(settings::dropBlankPositions(dm()), 1);
    EXPECT_EQ(settings::positionNames(dm()), seeded + QStringList{QStringLiteral("前台")});
}

} // namespace
