// The member picker: every member of any status, a literal live filter on card number or
// name, and the chosen row handed to the window that opened it.
#include "app/panelactions.h"
#include "frontdesk/memberpanel.h"
#include "tests/members/entry_fixture.h"
#include "ui/dbgrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Card numbers and names hold a quote, a percent sign, a star and an underscore, characters that
// mean something in SQL text or in wildcard patterns. One member is disabled and marked as
// cancelled, to show that status keeps nobody off the list.
class Picker : public entrytest::Club {
protected:
    Picker() {
        // Added before K100%, so card order cannot come from the order of insertion.
        addMember(QStringLiteral("K200"), QStringLiteral("O'Brien"),
                  {{QStringLiteral("会员状态"), QStringLiteral("禁用")}, {QStringLiteral("备注说明"), QStringLiteral("已注销")}});
        addMember(QStringLiteral("K100%"), QStringLiteral("张三"), {{QStringLiteral("会员类型"), QStringLiteral("体验卡")}});
        addMember(QStringLiteral("K300"), QStringLiteral("A*B"));
        addMember(QStringLiteral("X1"), QStringLiteral("李_四"), {{QStringLiteral("加入时间"), QDate(2023, 12, 31)}});
    }

    // Reads through the grid's model, column 0, so it sees the rows that the current filter lets
    // through.
    QStringList cards() {
        QStringList out;
        for (int r = 0; r < picker.DBGrid1->model()->rowCount(); ++r) out << picker.DBGrid1->cellText(r, 0);
        return out;
    }

    // Plays the four events Qt delivers for a double click: press, release, double click, release.
    // They go to the viewport because an item view takes its mouse input there, and visualRect is
    // in viewport coordinates too.
    void doubleClickRow(int row) {
        QAbstractItemView& v = *picker.DBGrid1;
        const QPointF at = v.visualRect(v.model()->index(row, 1)).center();
        const QPointF global = v.viewport()->mapToGlobal(at);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                               QEvent::MouseButtonRelease}) {
            // The first button argument is the one that caused the event, the second the buttons
            // still held, which is none on a release.
            QMouseEvent e(t, at, global, Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(v.viewport(), &e);
        }
    }
};

TEST_F(Picker, ListsEveryMemberInCardOrder) {
    picker.prepare(TxzjsrForm::Introducer);
    EXPECT_EQ(cards(), (QStringList{QStringLiteral("K100%"), QStringLiteral("K200"), QStringLiteral("K300"),
                                    QStringLiteral("X1")}));
    const std::vector<ui::GridColumn> cols = picker.DBGrid1->visibleColumns();
    QStringList titles;
    std::vector<int> widths;
    for (const ui::GridColumn& c : cols) {
        titles << c.title;
        widths.push_back(c.width);
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("会员类型"),
                                   QStringLiteral("加入时间"), QStringLiteral("备注说明")}));
    EXPECT_EQ(widths, (std::vector<int>{80, 80, 80, 80, 150}));
    EXPECT_EQ(picker.DBGrid1->horizontalHeader()->defaultAlignment(), Qt::AlignCenter);
    // Row 3 is X1, the last in card order, with the join date given in the fixture. The date must
    // show without a time.
    EXPECT_EQ(picker.DBGrid1->cellText(3, 3), QStringLiteral("2023-12-31"));
}

TEST_F(Picker, FilterTakesTheTypedTextLiterally) {
    picker.prepare(TxzjsrForm::FrontDesk);
    const struct {
        QString typed;
        QStringList found;
    } cases[] = {
        {QStringLiteral("'"), {QStringLiteral("K200")}},
        {QStringLiteral("o'b"), {QStringLiteral("K200")}}, // letter case does not count
        {QStringLiteral("*"), {QStringLiteral("K300")}},
        {QStringLiteral("%"), {QStringLiteral("K100%")}},
        {QStringLiteral("_"), {QStringLiteral("X1")}},
        {QStringLiteral("K"), {QStringLiteral("K100%"), QStringLiteral("K200"), QStringLiteral("K300")}},
        {QStringLiteral("张"), {QStringLiteral("K100%")}}, // by name
        {QStringLiteral("[a-z]"), {}},
        {QString(), {QStringLiteral("K100%"), QStringLiteral("K200"), QStringLiteral("K300"), QStringLiteral("X1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Setting the text must be enough to filter, as no button is pressed. The cases share one
        // open window, so each one also shows that the filter before it was replaced; the empty
        // text at the end brings all four members back.
        picker.Edit1->setText(c.typed);
        EXPECT_EQ(cards(), c.found);
    }
}

TEST_F(Picker, ChoosingHandsTheRowOverAndClosingDropsTheFilter) {
    picker.prepare(TxzjsrForm::Payment);
    picker.Edit1->setText(QStringLiteral("X"));
    // Starts from Rejected so that Accepted below can only come from the click.
    picker.setResult(QDialog::Rejected);
    picker.BitBtn1Click();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.chosen().card, QStringLiteral("X1"));
    EXPECT_EQ(picker.chosen().name, QStringLiteral("李_四"));
    // X1 was added without a type, so this is the one the fixture's addMember fills in.
    EXPECT_EQ(picker.chosen().type, QStringLiteral("年卡"));
    EXPECT_FALSE(dm().ADODS_jsrxx.isOpen());
    EXPECT_FALSE(dm().ADODS_jsrxx.filtered());

    // The next opening starts afresh: empty box, every member, nothing chosen.
    picker.Edit1->setText(QStringLiteral("stale"));
    picker.prepare(TxzjsrForm::Leave);
    EXPECT_TRUE(picker.Edit1->text().isEmpty());
    EXPECT_EQ(cards().size(), 4);
    EXPECT_TRUE(picker.chosen().card.isEmpty());

    // Nothing listed: 选中 does nothing; 退出 chooses nobody.
    picker.Edit1->setText(QStringLiteral("无此人"));
    picker.setResult(QDialog::Rejected);
    picker.BitBtn1Click();
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    // Choosing with no row must leave the window in use, so its dataset stays open until 退出 closes
    // it.
    EXPECT_TRUE(dm().ADODS_jsrxx.isOpen());
    picker.BitBtn2Click();
    EXPECT_TRUE(picker.chosen().card.isEmpty());
    EXPECT_FALSE(dm().ADODS_jsrxx.isOpen());
}

// The front desk's "浏览会员": a double click on a row loads that member into the panel;
// 退出 leaves the panel as it was.
TEST_F(Picker, FrontDeskLoadsTheDoubleClickedMember) {
    frontdesk::MemberPanel panel(dm(), nullptr);
    // The panel's button opens the picker through this connection, so it has to be made before the
    // first click.
    app::connectPanelWindows(panel, &picker, nullptr, nullptr);
    panel.FormCreate();
    // The handler plays the user while the picker is up, and what it returns becomes the dialog's
    // result. On this first opening it leaves with 退出, so the panel's labels must stay empty.
    modals.on(QStringLiteral("TxzjsrForm"), [this](QDialog&) {
        EXPECT_EQ(picker.mode(), TxzjsrForm::FrontDesk);
        picker.BitBtn2Click();
        return picker.result();
    });
    panel.BitBtn1Click();
    EXPECT_TRUE(panel.Label25->text().isEmpty());

    modals.on(QStringLiteral("TxzjsrForm"), [this](QDialog&) {
        // Gives the grid room to lay out its rows; the click is aimed at the rectangle of the row
        // on screen.
        picker.DBGrid1->resize(500, 300);
        doubleClickRow(2); // K300
        return picker.result();
    });
    panel.BitBtn1Click();
    EXPECT_EQ(panel.Label25->text(), QStringLiteral("K300"));
    EXPECT_EQ(panel.Label26->text(), QStringLiteral("A*B"));
    EXPECT_TRUE(panel.Edit1->text().isEmpty());
    // Loading a member from the picker is not a check-in, so no visit may be recorded.
    EXPECT_EQ(count(QStringLiteral("会员登记")), 0);
}

} // namespace
