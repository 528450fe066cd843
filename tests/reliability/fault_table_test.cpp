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
#include "frontdesk/cardlookup.h"
#include "frontdesk/memberpanel.h"
#include "frontdesk/thydjform.h"
#include "goods/purchasing.h"
#include "goods/teditlbform.h"
#include "goods/tjhcxform.h"
#include "goods/tspjhform.h"
#include "goods/tspxxform.h"
#include "goods/tspxxlrform.h"
#include "lockers/catalogue.h"
#include "lockers/txzygform.h"
#include "members/cardchange.h"
#include "members/thyjfform.h"
#include "members/thyxxlrform.h"
#include "members/thyzxform.h"
#include "members/txzjsrform.h"
#include "ops/tchangemmform.h"
#include "ops/tczszform.h"
#include "ops/tgzrysingleform.h"
#include "ops/tloginform.h"
#include "reminders/tmrtxform.h"
#include "reminders/tsjtxform.h"
#include "sales/checkout.h"
#include "sales/tdhspform.h"
#include "sales/thyxfform.h"
#include "sales/tzjdhspform.h"
#include "settings/thydjszform.h"
#include "settings/tklxszform.h"
#include "settings/tqtszform.h"
#include "settings/tuserinfoform.h"
#include "settings/userinfo.h"
#include "statistics/thylfform.h"
#include "training/tsjglform.h"
#include "ui/barchart.h"
#include "tests/frontdesk/club.h"
#include "tests/support/faults.h"
#include "tests/support/program.h"
#include "ui/dbgrid.h"
#include "ui/edits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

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
    // What a window showed before it closed, kept for view().
    QStringList seen;
};

// The row of `ds` whose `column` holds `value` made current.
void select(db::Dataset& ds, const QString& column, const QString& value) {
    for (ds.first(); !ds.eof(); ds.next())
        if (ds.text(column) == value) return;
    ADD_FAILURE() << "no row with " << column.toStdString() << " " << value.toStdString();
}

// Every node of a tree, indented by its depth.
QStringList treeView(const QTreeWidget& t) {
    QStringList v;
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* i, int depth) {
        v << QString(depth, QLatin1Char(' ')) + i->text(0);
        for (int c = 0; c < i->childCount(); ++c) walk(i->child(c), depth + 1);
    };
    for (int n = 0; n < t.topLevelItemCount(); ++n) walk(t.topLevelItem(n), 0);
    return v;
}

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

// 用户信息 saved: the club's new name on the main window.
void clubInfoWindow(Desk& d) { d.w().userinfoForm->prepare(); }

void saveClubInfo(Desk& d) {
    TuserinfoForm& f = *d.w().userinfoForm;
    f.Edit1->setText(QStringLiteral("阳光健身"));
    d.press([&f] { f.BitBtn1Click(); });
}

QStringList titleView(Desk& d) { return {d.w().mainForm->windowTitle()}; }
void retitle(Desk& d) {
    d.w().mainForm->showSignedIn(core::session().operatorName, settings::readUserInfo(d.data()).name);
}

// 其它设置 saved with a new lead time for the locker reminders.
void otherSettingsWindow(Desk& d) { d.w().qtszForm->prepare(); }

void saveOtherSettings(Desk& d) {
    TqtszForm& f = *d.w().qtszForm;
    f.Edit3->setText(QStringLiteral("5"));
    f.setResult(QDialog::Rejected);
    d.press([&f] { f.BitBtn1Click(); });
}

// A failed save keeps the window open on what was typed.
QStringList otherSettingsView(Desk& d) {
    return {QString::number(d.w().qtszForm->result()), d.w().qtszForm->Edit3->text()};
}

void cancelMember(Desk& d) {
    ThyzxForm& f = *d.w().hyzxForm;
    f.prepare(*members::readMemberCard(d.data(), kCard));
    f.RadioButton1->setChecked(true);
    d.press([&f] { f.BitBtn1Click(); });
}

// Goods for the baskets: two stock-counted, one exchangeable for points.
void shopGoods(Desk& d) {
    for (const auto& [code, name, exchange] :
         {std::tuple{"A01", "蛋白棒", 0}, std::tuple{"A02", "矿泉水", 0}, std::tuple{"T01", "毛巾", 10}})
        testsupport::insertRow(d.conn(), QStringLiteral("商品信息"),
                               {{QStringLiteral("父结点"), 0},
                                {QStringLiteral("商品类别"), QString()},
                                {QStringLiteral("商品编号"), QString::fromUtf8(code)},
                                {QStringLiteral("商品名称"), QString::fromUtf8(name)},
                                {QStringLiteral("单位"), QStringLiteral("个")},
                                {QStringLiteral("是否计库存"), 1},
                                {QStringLiteral("预设进价"), 1},
                                {QStringLiteral("预售单价"), 2.5},
                                {QStringLiteral("数量"), 10},
                                {QStringLiteral("销售总数"), 0},
                                {QStringLiteral("是否兑换"), exchange != 0},
                                {QStringLiteral("兑换积分"), exchange},
                                {QStringLiteral("备注"), QString()}});
}

// 增加消费 open on the member with two goods in the basket.
void saleBasket(Desk& d) {
    memberClub(d);
    shopGoods(d);
    ThyxfForm& f = *d.w().hyxfForm;
    f.prepare(*sales::readSaleMember(d.data(), kCard));
    for (const char* code : {"A01", "A02"}) {
        f.Edit1->setText(QString::fromLatin1(code));
        f.BitBtn1Click();
        select(d.data().ADODS_xssp, QStringLiteral("商品编号"), QString::fromLatin1(code));
        f.Edit3->setText(QStringLiteral("1"));
        f.BitBtn6Click();
    }
}

void deleteSaleLine(Desk& d) {
    d.data().ADODS_tmphyxf.setRecNo(0);
    d.press([&d] { d.w().hyxfForm->BitBtn3Click(); });
}

QStringList saleBasketView(Desk& d) { return Desk::gridView(*d.w().hyxfForm->DBGrid1); }
void reopenSaleBasket(Desk& d) { d.data().ADODS_tmphyxf.reopen(); }

// 兑换商品 open on the member with two lines of 毛巾 in the basket.
void exchangeBasket(Desk& d) {
    memberClub(d);
    shopGoods(d);
    db::execute(d.conn(), QStringLiteral("update [会员信息] set [会员积分]=500"));
    TdhspForm& f = *d.w().dhspForm;
    f.prepare(*members::lookupMember(d.data(), kCard, core::today()));
    for (const char* quantity : {"1", "2"}) {
        select(d.data().ADODS_kdhsp, QStringLiteral("商品编号"), QStringLiteral("T01"));
        d.modalScript().on(QStringLiteral("TzjdhspForm"), [quantity](QDialog& dialog) {
            auto& line = static_cast<TzjdhspForm&>(dialog);
            line.Edit1->setText(QString::fromLatin1(quantity));
            line.BitBtn1Click();
            return line.result();
        });
        f.BitBtn1Click();
    }
}

// The first row of `rows` deleted with `button`, its question answered yes.
void deleteFirst(Desk& d, db::Dataset& rows, const std::function<void()>& button) {
    rows.setRecNo(0);
    d.promptScript().answer(true);
    d.press(button);
}

void deleteExchangeLine(Desk& d) {
    deleteFirst(d, d.data().ADODS_tmpdhsp, [&d] { d.w().dhspForm->BitBtn2Click(); });
}

QStringList exchangeBasketView(Desk& d) { return Desk::gridView(*d.w().dhspForm->DBGrid2); }
void reopenExchangeBasket(Desk& d) { d.data().ADODS_tmpdhsp.reopen(); }

// 采购进货 open with two lines chosen.
void purchaseLines(Desk& d) {
    shopGoods(d);
    d.w().spjhForm->prepare();
    goods::addLine(d.data(), {QStringLiteral("A01"), QStringLiteral("蛋白棒"), QStringLiteral("个"),
                              core::Money::fromCents(100), 3, core::Money::fromCents(300)});
    goods::addLine(d.data(), {QStringLiteral("A02"), QStringLiteral("矿泉水"), QStringLiteral("个"),
                              core::Money::fromCents(100), 5, core::Money::fromCents(500)});
    d.data().ADODS_xzsp.reopen();
}

void deletePurchaseLine(Desk& d) {
    deleteFirst(d, d.data().ADODS_xzsp, [&d] { d.w().spjhForm->BitBtn3Click(); });
}

QStringList purchaseLinesView(Desk& d) { return Desk::gridView(*d.w().spjhForm->DBGrid3); }
void reopenPurchaseLines(Desk& d) { d.data().ADODS_xzsp.reopen(); }

// 商品信息 open on two categories, 饮料 holding one item and 毛巾 empty.
void goodsList(Desk& d) {
    for (const char* name : {"饮料", "毛巾"})
        db::execute(d.conn(), QStringLiteral("insert into [商品类别] ([类别名称],[父结点]) values(:lbmc,0)"),
                    {{QStringLiteral("lbmc"), QString::fromUtf8(name)}});
    const long long drinks =
        db::scalar(d.conn(), QStringLiteral("select [编号] from [商品类别] where [类别名称]='饮料'")).toLongLong();
    shopGoods(d);
    db::execute(d.conn(), QStringLiteral("update [商品信息] set [父结点]=:fjd,[商品类别]='饮料' where [商品编号]='A01'"),
                {{QStringLiteral("fjd"), drinks}});
    d.w().spxxForm->prepare();
}

QStringList goodsListView(Desk& d) {
    return treeView(*d.w().spxxForm->TreeView1) + Desk::gridView(*d.w().spxxForm->DBGrid1);
}
void reopenGoodsList(Desk& d) {
    d.w().spxxForm->buildTree();
    d.data().ADODS_spxx.reopen();
}

// The category named `name` clicked in the tree.
void clickCategory(Desk& d, const char* name) {
    TspxxForm& f = *d.w().spxxForm;
    const std::vector<goods::CategoryNode>& nodes = f.tree().nodes;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == QString::fromUtf8(name)) {
            QTreeWidgetItem* item = f.itemOf(static_cast<int>(i));
            f.TreeView1->setCurrentItem(item);
            f.TreeView1MouseDown(item);
            return;
        }
    ADD_FAILURE() << "no category " << name;
}

// The category editor filled with `name` and saved.
void editCategory(Desk& d, const char* name) {
    d.modalScript().on(QStringLiteral("TeditlbForm"), [&d, name](QDialog& dialog) {
        auto& e = static_cast<TeditlbForm&>(dialog);
        e.Edit1->setText(QString::fromUtf8(name));
        e.setResult(QDialog::Rejected);
        d.press([&e] { e.BitBtn1Click(); });
        return e.result();
    });
}

void addCategory(Desk& d) {
    clickCategory(d, "饮料");
    editCategory(d, "果汁");
    d.w().spxxForm->BitBtn2Click();
}

void renameCategory(Desk& d) {
    clickCategory(d, "饮料");
    editCategory(d, "饮品");
    d.w().spxxForm->BitBtn3Click();
}

void deleteCategory(Desk& d) {
    clickCategory(d, "毛巾");
    d.promptScript().answer(true);
    d.press([&d] { d.w().spxxForm->BitBtn4Click(); });
}

// A stock-counted item with its opening stock: the item, its stock movement, the log row.
void addGoods(Desk& d) {
    clickCategory(d, "饮料");
    d.modalScript().on(QStringLiteral("TspxxlrForm"), [&d](QDialog& dialog) {
        auto& e = static_cast<TspxxlrForm&>(dialog);
        e.SpeedButton1Click();
        e.TreeView1->setCurrentItem(e.TreeView1->topLevelItem(0)->child(0));
        e.BitBtn3Click();
        e.Edit2->setText(QStringLiteral("D01"));
        e.Edit3->setText(QStringLiteral("椰汁"));
        e.ComboBox1->setEditText(QStringLiteral("瓶"));
        e.CheckBox2->setChecked(true);
        e.CheckBox2Click();
        e.Edit4->setText(QStringLiteral("12"));
        e.setResult(QDialog::Rejected);
        d.press([&e] { e.BitBtn1Click(); });
        return e.result();
    });
    d.w().spxxForm->SpeedButton1Click();
}

void deleteGoods(Desk& d) {
    d.w().spxxForm->Edit2->clear();
    d.w().spxxForm->BitBtn1Click();
    select(d.data().ADODS_spxx, QStringLiteral("商品编号"), QStringLiteral("A02"));
    d.promptScript().answer(true);
    d.press([&d] { d.w().spxxForm->SpeedButton3Click(); });
}

// A purchase journal entry of today.
void bought(Desk& d, const char* code, double quantity) {
    testsupport::insertRow(d.conn(), QStringLiteral("商品进退单"),
                           {{QStringLiteral("日期"), core::today()},
                            {QStringLiteral("状态说明"), QStringLiteral("采购进货")},
                            {QStringLiteral("商品编号"), QString::fromLatin1(code)},
                            {QStringLiteral("商品名称"), QStringLiteral("蛋白棒")},
                            {QStringLiteral("单位"), QStringLiteral("个")},
                            {QStringLiteral("单价"), 1},
                            {QStringLiteral("数量"), quantity},
                            {QStringLiteral("折扣率"), 1},
                            {QStringLiteral("总金额"), quantity},
                            {QStringLiteral("操作员"), QStringLiteral("甲")}});
}

// 进货查询 with its summary of today shown, and one purchase more since.
void purchaseQuery(Desk& d) {
    shopGoods(d);
    bought(d, "A01", 3);
    d.w().jhcxForm->prepare();
    d.w().jhcxForm->BitBtn1Click();
    bought(d, "A02", 4);
}

void queryPurchases(Desk& d) {
    d.press([&d] { d.w().jhcxForm->BitBtn1Click(); });
}

QStringList purchaseQueryView(Desk& d) {
    return Desk::gridView(*d.w().jhcxForm->DBGrid1) + Desk::gridView(*d.w().jhcxForm->DBGrid2);
}
void reopenPurchaseQuery(Desk& d) {
    d.data().ADODS_cghz.reopen();
    d.data().ADOQ_jhcx.reopen();
}

// 每日提醒: a card ending in two days listed, then a second one ending.
void dailyList(Desk& d) {
    memberClub(d);
    club::setReminderDays(d.conn(), 7, 0, 0);
    db::execute(d.conn(), QStringLiteral("update [会员信息] set [到期日期]='2024-05-12 00:00:00' where [会员卡号]=:hykh"),
                {{QStringLiteral("hykh"), kCard}});
    d.modalScript().on(QStringLiteral("TmrtxForm"), [](QDialog&) { return 0; });
    d.w().mrtxForm->showOnDemand();
    db::execute(d.conn(), QStringLiteral("update [会员信息] set [到期日期]='2024-05-13 00:00:00' where [会员卡号]='I1'"));
}

// The list as the window showed it.
void showDailyList(Desk& d) {
    d.seen.clear();
    d.modalScript().on(QStringLiteral("TmrtxForm"), [&d](QDialog&) {
        d.seen = Desk::gridView(*d.w().mrtxForm->DBGrid1);
        return 0;
    });
    d.press([&d] { d.w().mrtxForm->showOnDemand(); });
}

// A failed list shows no window.
QStringList dailyListView(Desk& d) { return d.seen; }

// 登录后显示每日提醒 unticked and saved.
void dailySwitch(Desk& d) {
    db::execute(d.conn(), QStringLiteral("update [其它设置] set [每日提醒]=1"));
}

void switchDailyList(Desk& d) {
    TmrtxForm& f = *d.w().mrtxForm;
    f.CheckBox1->setChecked(false);
    f.setResult(QDialog::Rejected);
    d.press([&f] { f.BitBtn1Click(); });
}

// A failed save keeps the window open.
QStringList dailySwitchView(Desk& d) { return {QString::number(d.w().mrtxForm->result())}; }

// 提醒查询 with every reminder listed, then one reminder more.
void reminderQuery(Desk& d) {
    memberClub(d);
    club::addEvent(d.conn(), kCard, 1, QStringLiteral("08:00:00"), QStringLiteral("续卡"));
    d.w().sjtxForm->prepare();
    d.w().sjtxForm->BitBtn5Click();
    club::addEvent(d.conn(), kCard, 1, QStringLiteral("09:00:00"), QStringLiteral("体测"));
}

void queryReminders(Desk& d) {
    d.w().sjtxForm->ComboBox1->setCurrentIndex(0);
    d.press([&d] { d.w().sjtxForm->BitBtn5Click(); });
}

QStringList reminderQueryView(Desk& d) { return Desk::gridView(*d.w().sjtxForm->DBGrid3); }
void reopenReminderQuery(Desk& d) { d.data().ADODS_tmpsjtx.reopen(); }

// 私教管理: the summary shown, then a purchase copy the summary does not hold yet.
void trainingCopy(Desk& d, long long id, const QString& card, const char* coach, double lessons) {
    testsupport::insertRow(d.conn(), QStringLiteral("购买私教副本"),
                           {{QStringLiteral("编号"), id},
                            {QStringLiteral("购买日期"), core::today()},
                            {QStringLiteral("会员卡号"), card},
                            {QStringLiteral("会员姓名"), QStringLiteral("张三")},
                            {QStringLiteral("教练姓名"), QString::fromUtf8(coach)},
                            {QStringLiteral("数量"), lessons}});
}

void trainingCopies(Desk& d) {
    memberClub(d);
    trainingCopy(d, 1, kCard, "王教练", 10);
    d.modalScript().on(QStringLiteral("TsjglForm"), [](QDialog&) { return 0; });
    d.w().sjglForm->prepare();
    trainingCopy(d, 2, kCard, "李教练", 5);
}

void openTraining(Desk& d) {
    d.press([&d] { d.w().sjglForm->prepare(); });
}

QStringList trainingView(Desk& d) { return Desk::gridView(*d.w().sjglForm->DBGrid1); }
void reopenTrainingSummary(Desk& d) { d.w().sjglForm->openSummary(); }

// 来访统计 with its three summaries shown, then a visit more.
void visitStatistics(Desk& d) {
    memberClub(d);
    ThylfForm& f = *d.w().hylfForm;
    f.prepare();
    f.BitBtn2Click();
    f.BitBtn3Click();
    f.BitBtn4Click();
    club::addVisit(d.conn(), QStringLiteral("I1"), QDateTime(QDate(2024, 5, 9), QTime(18, 0)));
}

void openVisitStatistics(Desk& d) {
    d.press([&d] { d.w().hylfForm->prepare(); });
}
void summariseVisits(Desk& d) {
    d.press([&d] { d.w().hylfForm->BitBtn2Click(); });
}
void listAbsentMembers(Desk& d) {
    d.press([&d] { d.w().hylfForm->BitBtn3Click(); });
}
void chartVisitorFlow(Desk& d) {
    d.press([&d] { d.w().hylfForm->BitBtn4Click(); });
}

QStringList visitStatisticsView(Desk& d) {
    ThylfForm& f = *d.w().hylfForm;
    QStringList v = Desk::gridView(*f.DBGrid2) + Desk::gridView(*f.DBGrid3) + f.DBChart1->labels();
    for (double n : f.DBChart1->values()) v << QString::number(n);
    return v;
}
void reopenVisitStatistics(Desk& d) {
    d.data().ADODS_hylfhz.reopen();
    d.data().ADODS_hyzjlf.reopen();
}

// 会员信息录入's locker picker: locker A1 chosen for the member being entered, then A2.
void newMembersLocker(Desk& d) {
    lockers::addLockers(d.data(), {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2"),
                                   core::Money::fromCents(5000), QString()});
    TxzygForm& f = *d.w().xzygForm;
    f.prepare(TxzygForm::MemberEntry, {QStringLiteral("N1"), QStringLiteral("新会员"), QStringLiteral("年卡")});
    f.BitBtn1Click();
}

void chooseNewMembersLocker(Desk& d) {
    TxzygForm& f = *d.w().xzygForm;
    f.prepare(TxzygForm::MemberEntry, {QStringLiteral("N1"), QStringLiteral("新会员"), QStringLiteral("年卡")});
    select(d.data().ADODS_ygsz, QStringLiteral("衣柜编号"), QStringLiteral("A2"));
    f.DBGrid1CellClick();
    f.setResult(QDialog::Rejected);
    d.press([&f] { f.BitBtn1Click(); });
}

// A failed choice keeps the window open on the locker.
QStringList newMembersLockerView(Desk& d) {
    return {QString::number(d.w().xzygForm->result()), d.w().xzygForm->Label7->text()};
}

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
    {"ClubInfo", clubInfoWindow, saveClubInfo, titleView, retitle},
    {"OtherSettings", otherSettingsWindow, saveOtherSettings, otherSettingsView, noReload},
    {"CancelMember", swipeMember, cancelMember, panelView, reswipe},
    {"DeleteSaleLine", saleBasket, deleteSaleLine, saleBasketView, reopenSaleBasket},
    {"DeleteExchangeLine", exchangeBasket, deleteExchangeLine, exchangeBasketView, reopenExchangeBasket},
    {"DeletePurchaseLine", purchaseLines, deletePurchaseLine, purchaseLinesView, reopenPurchaseLines},
    {"AddCategory", goodsList, addCategory, goodsListView, reopenGoodsList},
    {"RenameCategory", goodsList, renameCategory, goodsListView, reopenGoodsList},
    {"DeleteCategory", goodsList, deleteCategory, goodsListView, reopenGoodsList},
    {"AddGoods", goodsList, addGoods, goodsListView, reopenGoodsList},
    {"DeleteGoods", goodsList, deleteGoods, goodsListView, reopenGoodsList},
    {"PurchaseSummary", purchaseQuery, queryPurchases, purchaseQueryView, reopenPurchaseQuery},
    {"DailyReminders", dailyList, showDailyList, dailyListView, noReload},
    {"DailyRemindersAfterLogin", dailySwitch, switchDailyList, dailySwitchView, noReload},
    {"ReminderQuery", reminderQuery, queryReminders, reminderQueryView, reopenReminderQuery},
    {"TrainingSummary", trainingCopies, openTraining, trainingView, reopenTrainingSummary},
    {"VisitStatisticsOpened", visitStatistics, openVisitStatistics, visitStatisticsView, reopenVisitStatistics},
    {"VisitSummary", visitStatistics, summariseVisits, visitStatisticsView, reopenVisitStatistics},
    {"AbsentMembers", visitStatistics, listAbsentMembers, visitStatisticsView, reopenVisitStatistics},
    {"VisitorFlow", visitStatistics, chartVisitorFlow, visitStatisticsView, reopenVisitStatistics},
    {"NewMembersLocker", newMembersLocker, chooseNewMembersLocker, newMembersLockerView, noReload},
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
