// Every writing action of the program, run through the whole program's windows with a
// failure injected at its commit and at each of its statements in turn: the database
// stays exactly as it was, the operator sees an error box, and every window the action
// touched shows what the database holds.
//
// A new writing action joins by adding one row to kActions below:
//   {"Name", arrange, act, view, reload}
// arrange: the rows and open windows before the action (runs once);
// act:     the operator's whole gesture, repeated for every run (fill the boxes, script
//          the modal windows and questions it meets, press the button);
// view:    the texts of the windows it touches (panel labels, grid cells);
// reload:  what reading the database afresh does to those windows (a swipe, a reopen).
// After a failed run view() must not change under reload().
#include "app/startup.h"
#include "app/tmainform.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "core/money.h"
#include "core/session.h"
#include "db/schema.h"
#include "frontdesk/memberpanel.h"
#include "frontdesk/thydjform.h"
#include "members/thyjfform.h"
#include "members/thyxxlrform.h"
#include "members/txzjsrform.h"
#include "ops/tchangemmform.h"
#include "ops/tczszform.h"
#include "ops/tgzrysingleform.h"
#include "ops/tloginform.h"
#include "settings/thydjszform.h"
#include "settings/tklxszform.h"
#include "tests/frontdesk/club.h"
#include "tests/support/faults.h"
#include "tests/support/program.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

class Desk;

struct WritingAction {
    const char* name;
    void (*arrange)(Desk&);
    void (*act)(Desk&);
    QStringList (*view)(Desk&);
    void (*reload)(Desk&);
};

void PrintTo(const WritingAction& a, std::ostream* os) { *os << a.name; }

// The program started with every window and the super user signed in.
class Desk : public testsupport::SignedInProgramTest, public ::testing::WithParamInterface<WritingAction> {
public:
    // The button that saves: pressed with the run's failure armed.
    void press(const std::function<void()>& button) { m_press ? m_press(button) : button(); }
    testsupport::Press m_press;

    // The card typed into the panel's box and Enter pressed.
    void swipe(const QString& card) {
        panel().Edit1->setText(card);
        panel().Edit1KeyPress(Qt::Key_Return);
    }
    // Every value label of the panel and every cell of its grids.
    QStringList panelView() {
        QStringList v;
        for (int n = 25; n <= 43; ++n) v << panel().valueLabel(n)->text();
        for (ui::DBGrid* g : panel().findChildren<ui::DBGrid*>()) v << gridView(*g);
        return v;
    }
    static QStringList gridView(const ui::DBGrid& g) {
        QStringList v{g.objectName()};
        for (int r = 0; r < g.model()->rowCount(); ++r)
            for (int c = 0; c < g.model()->columnCount(); ++c) v << g.cellText(r, c);
        return v;
    }
};

const QString kCard = QStringLiteral("M1");

// A counted card never used yet (its first check-in opens it), one earlier visit, an
// introducer and the points setting: the member actions meet every statement they have.
void memberClub(Desk& d) {
    db::Connection& c = d.conn();
    club::addType(c, {QStringLiteral("十次卡"), 10, 30, 200});
    club::addType(c, {QStringLiteral("年卡"), 0, 365, 300});
    club::addMember(c, kCard, QStringLiteral("张三"), QStringLiteral("十次卡"),
                    {{QStringLiteral("开卡日期"), QVariant()},
                     {QStringLiteral("有效次数"), 10},
                     {QStringLiteral("刷卡次数"), 1},
                     {QStringLiteral("卡内余额"), 20.5},
                     {QStringLiteral("售价"), 200}});
    club::addMember(c, QStringLiteral("I1"), QStringLiteral("介绍人"), QStringLiteral("年卡"),
                    {{QStringLiteral("会员积分"), 5}});
    club::addVisit(c, kCard, QDateTime(QDate(2024, 5, 8), QTime(9, 0)));
    db::execute(c, QStringLiteral("update [其它设置] set [介绍积分]=100"));
}

void swipeMember(Desk& d) {
    memberClub(d);
    d.swipe(kCard);
}

QStringList panelView(Desk& d) { return d.panelView(); }
void reswipe(Desk& d) { d.swipe(kCard); }

void checkIn(Desk& d) {
    d.modalScript().on(QStringLiteral("ThydjForm"), [](QDialog& f) {
        static_cast<ThydjForm&>(f).BitBtn1Click();
        return f.result();
    });
    d.press([&d] { d.panel().BitBtn5Click(); });
}

void takeBackVisit(Desk& d) {
    d.data().ADODS_tmphydj.setRecNo(0);
    d.press([&d] { d.panel().N42Click(); });
}

void addMember(Desk& d) {
    d.modalScript().on(QStringLiteral("ThyxxlrForm"), [&d](QDialog& dialog) {
        auto& f = static_cast<ThyxxlrForm&>(dialog);
        f.Edit1->setText(QStringLiteral("N1"));
        f.Edit2->setText(QStringLiteral("新会员"));
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("年卡")));
        d.pickNextMember(QStringLiteral("I1"));
        f.SpeedButton2Click();
        f.setResult(QDialog::Rejected);
        d.press([&f] { f.BitBtn1Click(); });
        return f.result();
    });
    d.panel().BitBtn2Click();
}

void modifyMember(Desk& d) {
    d.modalScript().on(QStringLiteral("ThyxxlrForm"), [&d](QDialog& dialog) {
        auto& f = static_cast<ThyxxlrForm&>(dialog);
        f.Edit2->setText(QStringLiteral("张三丰"));
        f.Edit3->setText(QStringLiteral("13900000000"));
        f.Edit7->setText(QStringLiteral("pw"));
        f.Edit8->setText(QStringLiteral("pw"));
        f.setResult(QDialog::Rejected);
        d.press([&f] { f.BitBtn1Click(); });
        return f.result();
    });
    d.panel().BitBtn3Click();
}

// 增加交费 on the panel, the payment window's tab `tab` filled by `fill`, 保存, the
// receipt's preview closed.
void pay(Desk& d, int tab, void (*fill)(ThyjfForm&)) {
    d.modalScript().on(QStringLiteral("ThyjfForm"), [&d, tab, fill](QDialog& dialog) {
        auto& f = static_cast<ThyjfForm&>(dialog);
        f.PageControl1->setCurrentIndex(tab);
        fill(f);
        d.modalScript().on(QStringLiteral("TVornPreview"), [](QDialog&) { return 0; });
        f.setResult(QDialog::Rejected);
        d.press([&f] { f.BitBtn1Click(); });
        return f.result();
    });
    d.panel().BitBtn7->click();
}

void payCard(Desk& d) {
    pay(d, 0, [](ThyjfForm& f) { f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("年卡"))); });
}

void recharge(Desk& d) {
    pay(d, 1, [](ThyjfForm& f) {
        f.CurrencyEdit2->setMoney(core::Money::fromCents(10000));
        f.CurrencyEdit3->setMoney(core::Money::fromCents(500));
    });
}

// The card type list open, as "会员类型设置" opens it.
void cardTypeList(Desk& d) {
    club::addType(d.conn(), {QStringLiteral("月卡"), 0, 30, 100});
    club::addType(d.conn(), {QStringLiteral("次卡"), 10, 0, 50});
    d.w().hydjszForm->prepare();
}

QStringList cardTypeView(Desk& d) { return Desk::gridView(*d.w().hydjszForm->DBGrid1); }
void reopenCardTypes(Desk& d) { d.w().hydjszForm->prepare(); }

void addCardType(Desk& d) {
    d.modalScript().on(QStringLiteral("TklxszForm"), [&d](QDialog&) {
        TklxszForm& f = *d.w().klxszForm;
        f.Edit1->setText(QStringLiteral("09"));
        f.Edit2->setText(QStringLiteral("季卡"));
        f.Edit3->setText(QStringLiteral("0"));
        f.CurrencyEdit1->setMoney(core::Money::fromCents(25000));
        d.press([&f] { f.BitBtn1Click(); });
        return f.result();
    });
    d.w().hydjszForm->SpeedButton1Click();
}

void modifyCardType(Desk& d) {
    d.data().ADODS_hyklx.setRecNo(0);
    d.modalScript().on(QStringLiteral("TklxszForm"), [&d](QDialog&) {
        TklxszForm& f = *d.w().klxszForm;
        f.CurrencyEdit1->setMoney(core::Money::fromCents(12000));
        d.press([&f] { f.BitBtn1Click(); });
        return f.result();
    });
    d.w().hydjszForm->SpeedButton2Click();
}

void deleteCardType(Desk& d) {
    d.data().ADODS_hyklx.setRecNo(1);
    d.promptScript().answer(true);
    d.press([&d] { d.w().hydjszForm->SpeedButton3Click(); });
}

// The rights window open, as "操作权限" opens it, on two operators.
void rightsWindow(Desk& d) {
    for (const char* name : {"甲", "乙"}) {
        d.modalScript().on(QStringLiteral("TgzrysingleForm"), [&d, name](QDialog&) {
            TgzrysingleForm& f = *d.w().gzrysingleForm;
            f.Edit1->setText(QString::fromUtf8(name));
            f.Edit2->setText(QStringLiteral("1"));
            f.Edit3->setText(QStringLiteral("1"));
            f.BitBtn1Click();
            return f.result();
        });
        d.w().czszForm->prepare();
        d.w().czszForm->BitBtn1Click();
    }
    d.w().czszForm->prepare();
}

QStringList rightsView(Desk& d) {
    return Desk::gridView(*d.w().czszForm->DBGrid1) + Desk::gridView(*d.w().czszForm->DBGrid2);
}

// The rights window as a fresh look at the database shows it, on the same operator.
void reopenRights(Desk& d) {
    const int row = d.data().ADODS_gzry.recNo();
    d.data().ADOQ_czqx.cancelUpdates();
    d.w().czszForm->prepare();
    d.data().ADODS_gzry.setRecNo(row);
    d.w().czszForm->DBGrid1CellClick();
}

void addOperator(Desk& d) {
    d.modalScript().on(QStringLiteral("TgzrysingleForm"), [&d](QDialog&) {
        TgzrysingleForm& f = *d.w().gzrysingleForm;
        f.Edit1->setText(QStringLiteral("丙"));
        f.Edit2->setText(QStringLiteral("pw"));
        f.Edit3->setText(QStringLiteral("pw"));
        d.press([&f] { f.BitBtn1Click(); });
        return f.result();
    });
    d.w().czszForm->BitBtn1Click();
}

void deleteOperator(Desk& d) {
    d.data().ADODS_gzry.setRecNo(0);
    d.promptScript().answer(true);
    d.press([&d] { d.w().czszForm->BitBtn2Click(); });
}

// Two rights ticked for the first operator, stored when the second is clicked.
void storeRights(Desk& d) {
    db::Dataset& rights = d.data().ADOQ_czqx;
    for (int row : {0, 3}) {
        rights.setRecNo(row);
        d.w().czszForm->DBGrid2CellClick(row, QStringLiteral("操作权限"));
    }
    d.data().ADODS_gzry.setRecNo(1);
    d.press([&d] { d.w().czszForm->DBGrid1CellClick(); });
    // Back on the first operator for the next run and the view.
    d.data().ADODS_gzry.setRecNo(0);
    d.w().czszForm->DBGrid1CellClick();
}

void passwordWindow(Desk& d) { d.w().changemmForm->prepare(); }

void changePassword(Desk& d) {
    TchangemmForm& f = *d.w().changemmForm;
    f.Edit1->setText(QString::fromLatin1(db::schema::kInitialSuperUserPassword));
    f.Edit2->setText(QStringLiteral("new"));
    f.Edit3->setText(QStringLiteral("new"));
    f.setResult(QDialog::Rejected);
    d.press([&f] { f.BitBtn1Click(); });
}

QStringList passwordView(Desk& d) {
    TchangemmForm& f = *d.w().changemmForm;
    // A failed change keeps the window open on what was typed.
    return {QString::number(f.result())};
}
void noReload(Desk&) {}

const WritingAction kActions[] = {
    {"CheckIn", swipeMember, checkIn, panelView, reswipe},
    {"TakeBackVisit", swipeMember, takeBackVisit, panelView, reswipe},
    {"AddMember", swipeMember, addMember, panelView, reswipe},
    {"ModifyMember", swipeMember, modifyMember, panelView, reswipe},
    {"CardPayment", swipeMember, payCard, panelView, reswipe},
    {"Recharge", swipeMember, recharge, panelView, reswipe},
    {"AddCardType", cardTypeList, addCardType, cardTypeView, reopenCardTypes},
    {"ModifyCardType", cardTypeList, modifyCardType, cardTypeView, reopenCardTypes},
    {"DeleteCardType", cardTypeList, deleteCardType, cardTypeView, reopenCardTypes},
    {"AddOperator", rightsWindow, addOperator, rightsView, reopenRights},
    {"DeleteOperator", rightsWindow, deleteOperator, rightsView, reopenRights},
    {"StoreRights", rightsWindow, storeRights, rightsView, reopenRights},
    {"ChangePassword", passwordWindow, changePassword, passwordView, noReload},
};

TEST_P(Desk, EveryFailureLeavesTheDatabaseAndTheWindowsAsBefore) {
    ASSERT_NE(windows, nullptr);
    ASSERT_EQ(core::session().operatorName, QString::fromUtf8(db::schema::kSuperUser));
    const WritingAction& a = GetParam();
    a.arrange(*this);
    ASSERT_TRUE(prompts.shown().empty()) << prompts.lastText().toStdString();
    const auto act = [&](const testsupport::Press& press) {
        // A failure before a window opened leaves its handler: each run scripts its own.
        modals.dropUnused();
        prompts.dropUnused();
        m_press = press;
        a.act(*this);
        m_press = nullptr;
    };
    const testsupport::FaultRuns runs = testsupport::runWithEveryFault(conn(), prompts, act, [&] {
        const QStringList shown = a.view(*this);
        a.reload(*this);
        EXPECT_EQ(shown, a.view(*this)) << "the window does not show what the database holds";
    });
    modals.dropUnused();
    prompts.dropUnused();
    EXPECT_GT(runs.statements, 0);
    RecordProperty("statements", runs.statements);
}

INSTANTIATE_TEST_SUITE_P(Writes, Desk, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<WritingAction>& i) { return std::string(i.param.name); });

} // namespace
