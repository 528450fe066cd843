// The position list (职务): a name typed in place is saved with its log row, and a save
// that fails puts the stored name back in the list.
#include "settings/tzwlrform.h"
#include "tests/support/fixture.h"
#include "ui/dbgrid.h"

#include <QPushButton>

namespace {

class Positions : public testsupport::DataTest {
protected:
    Positions() : form(dm()) { form.prepare(); }
    // Types `name` into the current row's 职务名称 cell, as the grid's editor commits it.
    void type(const QString& name) {
        const int col = form.DBGrid1->columnOf(QStringLiteral("职务名称"));
        form.DBGrid1->model()->setData(form.DBGrid1->model()->index(dm().ADODS_zw.recNo(), col), name);
    }
    QString shown() {
        return form.DBGrid1->cellText(dm().ADODS_zw.recNo(), form.DBGrid1->columnOf(QStringLiteral("职务名称")));
    }
    QStringList log() { return rows(QStringLiteral("select [功能],[摘要] from [操作日志] order by [编号]")); }
    TzwlrForm form;
};

TEST_F(Positions, ATypedNameIsSavedWithItsRowAndAFailedSaveShowsTheStoredName) {
    form.BitBtn1Click(); // 增加: a blank row, its cell open for typing
    const long long id = dm().ADODS_zw.integer(QStringLiteral("编号"));
    type(QStringLiteral(" 前台 "));
    EXPECT_EQ(one(QStringLiteral("select [职务名称] from [职务] where [编号]=:bh"), {{QStringLiteral("bh"), id}}).toString(),
              QStringLiteral("前台"));
    EXPECT_EQ(dm().ADODS_zw.integer(QStringLiteral("编号")), id); // still on the row just named
    EXPECT_EQ(shown(), QStringLiteral("前台"));
    EXPECT_EQ(log(), QStringList{QStringLiteral("员工设置|增加职务 前台")});

    conn().exec(QStringLiteral("create temp trigger [满] before insert on main.[操作日志] begin "
                               "select raise(abort, 'database or disk is full'); end"));
    type(QStringLiteral("前厅"));
    EXPECT_EQ(prompts.lastIcon(), ui::Icon::Error);
    EXPECT_TRUE(prompts.lastText().contains(QStringLiteral("database or disk is full"))) << prompts.lastText().toStdString();
    EXPECT_EQ(one(QStringLiteral("select [职务名称] from [职务] where [编号]=:bh"), {{QStringLiteral("bh"), id}}).toString(),
              QStringLiteral("前台"));
    EXPECT_EQ(shown(), QStringLiteral("前台"));
    EXPECT_EQ(log().size(), 1);
}

} // namespace

TEST_F(Positions, TheFourButtonsGetTheirFullWidth) {
    form.show();
    for (QPushButton* b : {form.BitBtn1, form.BitBtn2, form.BitBtn3, form.BitBtn4})
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    form.hide();
}

