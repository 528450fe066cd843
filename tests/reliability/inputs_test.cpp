// Every number, money, date, time and mask box of the windows, fed hostile text: pasted
// over its contents and typed key by key, then left (focus out) and the window's button
// pressed. Whatever the box ends up holding, the window either writes exactly what the
// box shows (its own default when the text was refused), or writes nothing and says why
// in a clear Chinese message. Never a crash, an exception out of a handler, a silent
// refusal, or a stored value that differs from the box.
//
// A box joins by adding one row to kBoxes below:
//   {"Window.Box", Kind, arrange, act, stored, empty}
// arrange: the rows the window needs (runs before every attempt; the attempt is rolled
//          back afterwards, so every attempt starts from the same database);
// act:     the operator's gesture: open or prepare the window, fill the other boxes with
//          good values, call `fill(box)` on the box under test, press the button;
// stored:  one SQL scalar reading back what the action stored from the box, or nullptr
//          for a box that only filters a list (then the box must hold a usable value);
// empty:   what an empty box means (a number box that counts empty as 0 or 1), or an
//          invalid QVariant when an empty box must be refused.
#include "app/startup.h"
#include "app/tmainform.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "core/datetext.h"
#include "core/money.h"
#include "core/session.h"
#include "db/schema.h"
#include "db/statement.h"
#include "frontdesk/memberpanel.h"
#include "goods/tjhcxform.h"
#include "goods/tjhsplrform.h"
#include "goods/tkcxxqkform.h"
#include "goods/tspxxlrform.h"
#include "goods/tthsplrform.h"
#include "goods/txfcxform.h"
#include "lockers/catalogue.h"
#include "lockers/rental.h"
#include "lockers/tygglform.h"
#include "lockers/tczygform.h"
#include "lockers/tygszform.h"
#include "lockers/tygxfform.h"
#include "lockers/txzygform.h"
#include "lockers/tzjygform.h"
#include "members/leave.h"
#include "members/payment.h"
#include "members/thyczform.h"
#include "members/thyjfform.h"
#include "members/thyqjform.h"
#include "members/thyqjlrform.h"
#include "members/thyxjform.h"
#include "members/thyxxlrform.h"
#include "members/txzjsrform.h"
#include "ops/tloginform.h"
#include "sales/checkout.h"
#include "sales/tdhspform.h"
#include "sales/thythform.h"
#include "sales/tjfdhhjform.h"
#include "sales/tlhjzform.h"
#include "sales/txgxfform.h"
#include "sales/txjjzform.h"
#include "sales/tzjdhspform.h"
#include "settings/tqtszform.h"
#include "settings/tklxszform.h"
#include "tests/frontdesk/club.h"
#include "tests/support/faults.h"
#include "tests/support/program.h"
#include "training/lessons.h"
#include "training/tgmsjform.h"
#include "training/tsjglform.h"
#include "training/tsjxfform.h"
#include "ui/edits.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>
#include <functional>
#include <optional>

namespace {

class InputDesk;

// How a box's contents read as a value.
enum class Kind { Money, Date, Time, Whole, Decimal };

using Fill = std::function<void(QLineEdit*)>;

struct InputBox {
    const char* name;
    Kind kind;
    void (*arrange)(InputDesk&);
    void (*act)(InputDesk&, const Fill&);
    const char* stored; // SQL scalar of what was written from the box; nullptr: a filter box
    QVariant empty;     // what an empty box means; invalid: an empty box must be refused
};

void PrintTo(const InputBox& b, std::ostream* os) { *os << b.name; }

const QStringList kHostile = {
    QString(),
    QStringLiteral("."),
    QStringLiteral("-"),
    QStringLiteral("1e309"),
    QStringLiteral("12345678901234567890"),
    QStringLiteral("abc"),
    QStringLiteral("会员卡"),
    QStringLiteral("１２"), // full-width digits, as a Chinese input method types them
    QStringLiteral("-1"),
};

enum class Route { Paste, Type };

// The program started with every window and the super user signed in.
class InputDesk : public testsupport::SignedInProgramTest, public ::testing::WithParamInterface<InputBox> {
public:
    void load(const QString& card) { ASSERT_TRUE(panel().loadMember(card)); }
};

const QString kCard = QStringLiteral("M1");

// ---- what the windows need ----------------------------------------------------------

void member(InputDesk& d) {
    club::addType(d.conn(), {QStringLiteral("年卡"), 0, 365, 300});
    club::addType(d.conn(), {QStringLiteral("十次卡"), 10, 30, 200});
    club::addMember(d.conn(), kCard, QStringLiteral("张三"), QStringLiteral("年卡"),
                    {{QStringLiteral("卡内余额"), 50}, {QStringLiteral("到期日期"), QDate(2025, 1, 2)}});
    d.load(kCard);
}

void coachAndMember(InputDesk& d) {
    member(d);
    d.data().run(QStringLiteral("insert into [员工设置] ([姓名],[职务],[状态]) values('李教练','私人教练','正常')"));
}

void lessonsBought(InputDesk& d) {
    coachAndMember(d);
    training::Purchase p{training::trainingMember(*d.panel().member()), QStringLiteral("李教练"),
                         core::Money::fromCents(10000), 10, false, QString(), QDate(2024, 5, 1)};
    training::savePurchase(d.data(), p, QStringLiteral("超级用户"));
    d.load(kCard);
}

void lockersAndMember(InputDesk& d) {
    member(d);
    lockers::addLockers(d.data(), {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("3"),
                                   core::Money::fromCents(5000), QString()});
}

void rentedLocker(InputDesk& d) {
    lockersAndMember(d);
    ASSERT_EQ(lockers::rentLocker(d.data(), {kCard, QStringLiteral("张三"), QStringLiteral("年卡")},
                                  {QStringLiteral("A1"), QDate(2024, 5, 10), QDate(2024, 6, 9),
                                   core::Money::fromCents(3000), {}},
                                  QDate(2024, 5, 10)),
              lockers::RentProblem::None);
    d.load(kCard);
}

void memberOnLeave(InputDesk& d) {
    member(d);
    club::addLeave(d.conn(), kCard, QDate(2024, 5, 1), QDate(2024, 6, 30));
    d.load(kCard);
}

void goodsItem(InputDesk& d) {
    d.data().run(QStringLiteral("insert into [商品类别] ([类别名称],[父结点]) values('饮料',0)"));
    d.data().run(QStringLiteral(
        "insert into [商品信息] ([父结点],[商品类别],[商品编号],[商品名称],[单位],[是否计库存],[预设进价],[预售单价],"
        "[数量],[销售总数],[是否兑换],[兑换积分],[备注]) values(1,'饮料','A01','可乐','瓶',1,2.5,4,5,0,0,0,'')"));
}

// 可乐 on sale, and an exchangeable 毛巾 of 10 points; the member holds points enough for
// any quantity the exchange box takes.
void shop(InputDesk& d) {
    member(d);
    goodsItem(d);
    d.data().run(QStringLiteral(
        "insert into [商品信息] ([父结点],[商品类别],[商品编号],[商品名称],[单位],[是否计库存],[预设进价],[预售单价],"
        "[数量],[销售总数],[是否兑换],[兑换积分],[备注]) values(1,'饮料','B01','毛巾','条',1,5,8,5,0,1,10,'')"));
    d.data().run(QStringLiteral("update [会员信息] set [会员积分]=10000000000 where [会员卡号]='M1'"));
    d.load(kCard);
}

void nothing(InputDesk&) {}

// ---- the gestures -----------------------------------------------------------------

// 会员卡类型设置, adding "季卡"; `which` picks the box.
template <int which>
void cardType(InputDesk& d, const Fill& fill) {
    TklxszForm& f = *d.w().klxszForm;
    f.prepareAdd();
    f.Edit1->setText(QStringLiteral("09"));
    f.Edit2->setText(QStringLiteral("季卡"));
    if (which >= 5) {
        f.CheckBox1->setChecked(true);
        f.CheckBox1Click();
        f.RadioButton1->setChecked(true);
        f.RadioButton1Click();
    }
    QLineEdit* boxes[] = {f.Edit3, f.Edit4, f.CurrencyEdit1, f.Edit5, f.MaskEdit1, f.MaskEdit2};
    fill(boxes[which - 1]);
    f.BitBtn1Click();
}

// 增加会员 from the front desk.
template <int which>
void memberEntry(InputDesk& d, const Fill& fill) {
    ThyxxlrForm& f = *d.w().hyxxlrForm;
    f.prepareAdd(ThyxxlrForm::FrontDesk);
    f.Edit1->setText(QStringLiteral("N1"));
    f.Edit2->setText(QStringLiteral("新会员"));
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("年卡")));
    f.Edit9->setText(QStringLiteral("5"));
    f.Edit10->setText(QStringLiteral("6"));
    QLineEdit* boxes[] = {f.DateEdit1, f.Edit9, f.Edit10};
    fill(boxes[which - 1]);
    f.BitBtn1Click();
}

// 增加交费 for the panel's member: the card tab (1) or the recharge tab (2, 3).
template <int which>
void payment(InputDesk& d, const Fill& fill) {
    ThyjfForm& f = *d.w().hyjfForm;
    f.prepareFrontDesk(members::paymentMember(*d.panel().member()));
    d.modalScript().on(QStringLiteral("TVornPreview"), [](QDialog&) { return 0; });
    if (which == 1) {
        f.PageControl1->setCurrentIndex(0);
        f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("十次卡")));
        f.ComboBox1Change();
        fill(f.CurrencyEdit1);
    } else {
        f.PageControl1->setCurrentIndex(1);
        f.CurrencyEdit2->setMoney(core::Money::fromCents(10000));
        f.CurrencyEdit2Change();
        fill(which == 2 ? f.CurrencyEdit2 : f.CurrencyEdit3);
        (which == 2 ? f.CurrencyEdit2Change() : f.CurrencyEdit3Change());
    }
    f.BitBtn1Click();
}

// 会员请假 from the panel.
template <int which>
void leave(InputDesk& d, const Fill& fill) {
    ThyqjlrForm& f = *d.w().hyqjlrForm;
    f.prepareFrontDesk(members::leaveMember(*d.panel().member()));
    fill(which == 1 ? f.DateEdit1 : f.DateEdit2);
    f.DateEditChange();
    f.BitBtn1Click();
}

// 会员销假 of the leave on the panel's tab.
void earlyEnd(InputDesk& d, const Fill& fill) {
    ThyxjForm& f = *d.w().hyxjForm;
    d.data().ADOQ_hyqjhykh.setRecNo(0);
    ASSERT_TRUE(f.prepare(d.data().ADOQ_hyqjhykh, members::leaveMember(*d.panel().member())));
    fill(f.DateEdit1);
    f.BitBtn1Click();
}

template <int which>
void leaveList(InputDesk& d, const Fill& fill) {
    ThyqjForm& f = *d.w().hyqjForm;
    f.prepare();
    fill(which == 1 ? f.DateEdit1 : f.DateEdit2);
    f.BitBtn1Click();
}

template <int which>
void paymentList(InputDesk& d, const Fill& fill) {
    ThyczForm& f = *d.w().hyczForm;
    f.prepare();
    fill(which == 1 ? f.DateEdit1 : f.DateEdit2);
    f.BitBtn1Click();
}

// 商品基本信息, adding a stocked, exchangeable article.
template <int which>
void goodsEntry(InputDesk& d, const Fill& fill) {
    TspxxlrForm& f = *d.w().spxxlrForm;
    f.prepareAdd();
    f.Edit1->setText(QStringLiteral("饮料"));
    f.Edit2->setText(QStringLiteral("X01"));
    f.Edit3->setText(QStringLiteral("矿泉水"));
    f.CheckBox2->setChecked(true);
    f.CheckBox2Click();
    f.CheckBox1->setChecked(true);
    f.CheckBox1Click();
    QLineEdit* boxes[] = {f.CurrencyEdit1, f.CurrencyEdit2, f.Edit4, f.Edit5};
    fill(boxes[which - 1]);
    f.BitBtn1Click();
}

// A purchase (or purchase return) line of 可乐.
template <int which, bool purchase>
void goodsLine(InputDesk& d, const Fill& fill) {
    TjhsplrForm& f = purchase ? static_cast<TjhsplrForm&>(*d.w().jhsplrForm) : *d.w().thsplrForm;
    f.prepareAdd(QStringLiteral("A01"), QStringLiteral("可乐"), QStringLiteral("瓶"), 5, QString(),
                 core::Money::fromCents(250));
    fill(which == 1 ? static_cast<QLineEdit*>(f.CurrencyEdit1) : f.Edit1);
    f.EditChange();
    f.BitBtn1Click();
}

template <int which>
void purchaseQuery(InputDesk& d, const Fill& fill) {
    TjhcxForm& f = *d.w().jhcxForm;
    f.prepare();
    fill(which == 1 ? f.DateEdit1 : f.DateEdit2);
    f.BitBtn1Click();
}

template <int which>
void salesQuery(InputDesk& d, const Fill& fill) {
    TxfcxForm& f = *d.w().xfcxForm;
    f.prepare();
    fill(which == 1 ? f.DateEdit1 : f.DateEdit2);
    f.BitBtn1Click();
}

template <int which>
void movementQuery(InputDesk& d, const Fill& fill) {
    TkcxxqkForm& f = *d.w().kcxxqkForm;
    f.prepare(QStringLiteral("A01"), QStringLiteral("可乐"), QStringLiteral("瓶"), 5);
    fill(which == 1 ? f.DateEdit1 : f.DateEdit2);
    f.BitBtn1Click();
}

// 衣柜设置, adding lockers B<start>…B<end>.
template <int which>
void lockerBatch(InputDesk& d, const Fill& fill) {
    TzjygForm& f = *d.w().zjygForm;
    f.prepareAdd();
    f.Edit3->setText(QStringLiteral("B"));
    f.Edit1->setText(QStringLiteral("1"));
    f.Edit2->setText(QStringLiteral("3"));
    f.CurrencyEdit1->setMoney(core::Money::fromCents(5000));
    QLineEdit* boxes[] = {f.Edit1, f.Edit2, f.CurrencyEdit1};
    fill(boxes[which - 1]);
    f.BitBtn1Click();
}

// 修改衣柜: the deposit of A1.
void lockerEdit(InputDesk& d, const Fill& fill) {
    TygszForm& list = *d.w().ygszForm;
    list.prepare();
    d.data().ADODS_ygsz.setRecNo(0);
    d.modalScript().on(QStringLiteral("TzjygForm"), [&d, &fill](QDialog&) {
        TzjygForm& f = *d.w().zjygForm;
        fill(f.CurrencyEdit1);
        f.BitBtn1Click();
        return f.result();
    });
    list.SpeedButton2Click();
}

// 衣柜出租 in the management view: A1 for the member chosen in the picker.
template <int which>
void lockerDeskRent(InputDesk& d, const Fill& fill) {
    const std::optional<lockers::Locker> a1 = lockers::lockerByCode(d.data(), QStringLiteral("A1"));
    ASSERT_TRUE(a1);
    TczygForm& f = *d.w().czygForm;
    f.prepare(*a1);
    d.pickNextMember(kCard);
    f.SpeedButton1Click();
    QLineEdit* boxes[] = {f.DateEdit1, f.DateEdit2, f.CurrencyEdit1};
    fill(boxes[which - 1]);
    if (which == 3) f.CurrencyEdit1Change();
    f.BitBtn1Click();
}

// 租用衣柜 from the panel: A1 for the panel's member.
template <int which>
void lockerRent(InputDesk& d, const Fill& fill) {
    TxzygForm& f = *d.w().xzygForm;
    f.prepare(TxzygForm::FrontDesk, {kCard, QStringLiteral("张三"), QStringLiteral("年卡")});
    QLineEdit* boxes[] = {f.DateEdit1, f.DateEdit2, f.CurrencyEdit1};
    fill(boxes[which - 1]);
    if (which == 3) f.CurrencyEdit1Change();
    f.BitBtn1Click();
}

// 衣柜续费 from the panel.
template <int which>
void lockerRenew(InputDesk& d, const Fill& fill) {
    const std::optional<lockers::RunningRental> r = lockers::rentalOfMember(d.data(), kCard, QStringLiteral("A1"));
    ASSERT_TRUE(r);
    TygxfForm& f = *d.w().ygxfForm;
    f.prepare(TygxfForm::FrontDesk, *r);
    fill(which == 1 ? static_cast<QLineEdit*>(f.DateEdit1) : f.CurrencyEdit1);
    f.BitBtn1Click();
}

template <int which>
void lockerLedger(InputDesk& d, const Fill& fill) {
    TygglForm& f = *d.w().ygglForm;
    f.prepare();
    fill(which == 1 ? f.DateEdit1 : f.DateEdit2);
    f.BitBtn2Click();
}

// 购买私教 from the panel.
template <int which>
void lessonPurchase(InputDesk& d, const Fill& fill) {
    TgmsjForm& f = *d.w().gmsjForm;
    f.prepareFrontDesk(training::trainingMember(*d.panel().member()));
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("李教练")));
    f.CurrencyEdit1->setMoney(core::Money::fromCents(10000));
    f.Edit2->setText(QStringLiteral("2"));
    QLineEdit* boxes[] = {f.CurrencyEdit1, f.Edit2, f.DateEdit1};
    fill(boxes[which - 1]);
    f.BitBtn1Click();
}

// 私教消费 from the panel, of the one purchase.
template <int which>
void lessonUse(InputDesk& d, const Fill& fill) {
    TsjxfForm& f = *d.w().sjxfForm;
    f.prepareFrontDesk(training::trainingMember(*d.panel().member()));
    f.Edit2->setText(QStringLiteral("1"));
    fill(which == 1 ? f.Edit2 : static_cast<QLineEdit*>(f.DateEdit1));
    f.BitBtn1Click();
}

// 私教管理: the summary, detail and consumption queries share the date boxes.
template <int which>
void lessonQueries(InputDesk& d, const Fill& fill) {
    TsjglForm& f = *d.w().sjglForm;
    f.prepare();
    QLineEdit* boxes[] = {f.DateEdit1, f.DateEdit2, f.DateEdit3, f.DateEdit4};
    fill(boxes[which - 1]);
    if (which <= 2) {
        f.BitBtn1Click();
        f.BitBtn2Click();
    } else {
        f.BitBtn3Click();
    }
}

ThyxfForm& saleWindow(InputDesk& d, bool sale) {
    return sale ? *d.w().hyxfForm : static_cast<ThyxfForm&>(*d.w().hythForm);
}

// The sale (or return) window open for the panel's member, `quantity` 可乐 picked into
// the basket (nullptr: the picker left open).
void startSale(InputDesk& d, bool sale, const char* quantity) {
    shop(d);
    ThyxfForm& f = saleWindow(d, sale);
    f.prepare(*sales::readSaleMember(d.data(), kCard));
    f.Edit1->setText(QStringLiteral("A01"));
    f.BitBtn1Click();
    if (!quantity) return;
    f.Edit3->setText(QString::fromLatin1(quantity));
    f.BitBtn6Click();
}

template <bool sale>
void saleOpen(InputDesk& d) { startSale(d, sale, nullptr); }
template <bool sale>
void saleBasket(InputDesk& d) { startSale(d, sale, "1"); }

// 会员消费 (or 会员退货) of 可乐 for the panel's member, by credit card (a return goes back
// to the card). `which`: 1 the picker's quantity; 2, 3, 4 the line editor's price,
// quantity and rate (no checkout); 5 the cash tendered; 6, 7 the stored-value and cash parts of a mixed
// payment.
template <int which, bool sale = true>
void goodsSale(InputDesk& d, const Fill& fill) {
    ThyxfForm& f = saleWindow(d, sale);
    if (which == 1) {
        fill(f.Edit3);
        f.BitBtn6Click();
    }
    if (which >= 2 && which <= 4) {
        d.data().ADODS_tmphyxf.setRecNo(0);
        d.modalScript().on(QStringLiteral("TxgxfForm"), [&d, &fill](QDialog&) {
            TxgxfForm& l = *d.w().xgxfForm;
            QLineEdit* boxes[] = {l.CurrencyEdit1, l.Edit1, l.Edit2};
            fill(boxes[which - 2]);
            l.BitBtn1Click();
            return l.result();
        });
        f.BitBtn2Click();
        return; // the editor's 确定 wrote the line; a refused edit leaves the basket as it was
    }
    if (sale) (which == 5 ? f.RadioButton2 : which >= 6 ? f.RadioButton4 : f.RadioButton3)->setChecked(true);
    if (which == 5) {
        d.modalScript().on(QStringLiteral("TxjjzForm"), [&d, &fill](QDialog&) {
            TxjjzForm& c = *d.w().xjjzForm;
            fill(c.CurrencyEdit2);
            c.BitBtn1Click();
            return c.result();
        });
    }
    if (which >= 6) {
        d.modalScript().on(QStringLiteral("TlhjzForm"), [&d, &fill](QDialog&) {
            TlhjzForm& m = *d.w().lhjzForm;
            QCheckBox* part = which == 6 ? m.CheckBox1 : m.CheckBox2;
            part->setChecked(true);
            (which == 6 ? m.CheckBox1Click() : m.CheckBox2Click());
            fill(which == 6 ? m.CurrencyEdit2 : m.CurrencyEdit3);
            m.BitBtn1Click();
            return m.result();
        });
    }
    d.promptScript().answer(true);
    d.modalScript().on(QStringLiteral("TVornPreview"), [](QDialog&) { return 0; });
    f.BitBtn4Click();
}

// 兑换商品 for the panel's member: 1 the quantity of 毛巾, 2 the points for membership days.
template <int which>
void exchange(InputDesk& d, const Fill& fill) {
    TdhspForm& f = *d.w().dhspForm;
    f.prepare(*d.panel().member());
    db::Dataset& goods = d.data().ADODS_kdhsp;
    const QString wanted = which == 1 ? QStringLiteral("毛巾") : QString::fromUtf8(sales::kMembershipItem);
    for (goods.first(); !goods.eof(); goods.next())
        if (goods.text(QStringLiteral("商品名称")) == wanted) break;
    ASSERT_FALSE(goods.eof());
    if (which == 1) {
        d.modalScript().on(QStringLiteral("TzjdhspForm"), [&d, &fill](QDialog&) {
            TzjdhspForm& l = *d.w().zjdhspForm;
            fill(l.Edit1);
            l.BitBtn1Click();
            return l.result();
        });
    } else {
        d.modalScript().on(QStringLiteral("TjfdhhjForm"), [&d, &fill](QDialog&) {
            TjfdhhjForm& m = *d.w().jfdhhjForm;
            fill(m.Edit1);
            m.BitBtn1Click();
            return m.result();
        });
    }
    f.BitBtn1Click();
    f.BitBtn3Click();
}

// 其它设置: `which` picks the box.
template <int which>
void otherSettings(InputDesk& d, const Fill& fill) {
    TqtszForm& f = *d.w().qtszForm;
    f.prepare();
    QLineEdit* boxes[] = {f.CurrencyEdit1, f.CurrencyEdit2, f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5};
    fill(boxes[which - 1]);
    f.BitBtn1Click();
}

const QVariant kRefused;
const QVariant kZero = 0;

const InputBox kBoxes[] = {
    // Settings: card types.
    {"CardType_Visits", Kind::Whole, nothing, cardType<1>, "select [有效次数] from [会员卡类型] where [类型编号]='09'", kZero},
    {"CardType_Days", Kind::Whole, nothing, cardType<2>, "select [有效天数] from [会员卡类型] where [类型编号]='09'", kZero},
    {"CardType_Price", Kind::Money, nothing, cardType<3>, "select [售价] from [会员卡类型] where [类型编号]='09'", kZero},
    {"CardType_Discount", Kind::Decimal, nothing, cardType<4>, "select [折扣率] from [会员卡类型] where [类型编号]='09'", 1},
    {"CardType_From", Kind::Time, nothing, cardType<5>, "select [时间1] from [会员卡类型] where [类型编号]='09'", kRefused},
    {"CardType_To", Kind::Time, nothing, cardType<6>, "select [时间2] from [会员卡类型] where [类型编号]='09'", kRefused},
    // Members: entry, payment, leave, the lists.
    {"MemberEntry_Joined", Kind::Date, member, memberEntry<1>, "select [加入时间] from [会员信息] where [会员卡号]='N1'", kRefused},
    {"MemberEntry_BirthMonth", Kind::Whole, member, memberEntry<2>,
     "select cast(substr([会员生日],1,2) as integer) from [会员信息] where [会员卡号]='N1'", kZero},
    {"MemberEntry_BirthDay", Kind::Whole, member, memberEntry<3>,
     "select cast(substr([会员生日],4,2) as integer) from [会员信息] where [会员卡号]='N1'", kZero},
    {"Payment_CardAmount", Kind::Money, member, payment<1>, "select [充值金额] from [会员充值]", kZero},
    {"Payment_Recharge", Kind::Money, member, payment<2>, "select [充值金额] from [会员充值]", kZero},
    {"Payment_Discount", Kind::Money, member, payment<3>, "select [优惠金额] from [会员充值]", kZero},
    {"Leave_From", Kind::Date, member, leave<1>, "select [开始日期] from [会员请假]", kRefused},
    {"Leave_To", Kind::Date, member, leave<2>, "select [结束日期] from [会员请假]", kRefused},
    {"EarlyEnd_Day", Kind::Date, memberOnLeave, earlyEnd, "select [结束日期] from [会员请假]", kRefused},
    {"LeaveList_From", Kind::Date, memberOnLeave, leaveList<1>, nullptr, kRefused},
    {"LeaveList_To", Kind::Date, memberOnLeave, leaveList<2>, nullptr, kRefused},
    {"PaymentList_From", Kind::Date, member, paymentList<1>, nullptr, kRefused},
    {"PaymentList_To", Kind::Date, member, paymentList<2>, nullptr, kRefused},
    // Goods.
    {"Goods_Cost", Kind::Money, goodsItem, goodsEntry<1>, "select [预设进价] from [商品信息] where [商品编号]='X01'", kZero},
    {"Goods_Price", Kind::Money, goodsItem, goodsEntry<2>, "select [预售单价] from [商品信息] where [商品编号]='X01'", kZero},
    {"Goods_Stock", Kind::Decimal, goodsItem, goodsEntry<3>, "select [数量] from [商品信息] where [商品编号]='X01'", kZero},
    {"Goods_Points", Kind::Whole, goodsItem, goodsEntry<4>, "select [兑换积分] from [商品信息] where [商品编号]='X01'", kZero},
    {"PurchaseLine_Price", Kind::Money, goodsItem, goodsLine<1, true>, "select [单价] from [选择商品]", kZero},
    {"PurchaseLine_Quantity", Kind::Decimal, goodsItem, goodsLine<2, true>, "select [数量] from [选择商品]", kRefused},
    {"ReturnLine_Price", Kind::Money, goodsItem, goodsLine<1, false>, "select [单价] from [选择商品]", kZero},
    {"ReturnLine_Quantity", Kind::Decimal, goodsItem, goodsLine<2, false>, "select [数量] from [选择商品]", kRefused},
    {"PurchaseQuery_From", Kind::Date, goodsItem, purchaseQuery<1>, nullptr, kRefused},
    {"PurchaseQuery_To", Kind::Date, goodsItem, purchaseQuery<2>, nullptr, kRefused},
    {"SalesQuery_From", Kind::Date, goodsItem, salesQuery<1>, nullptr, kRefused},
    {"SalesQuery_To", Kind::Date, goodsItem, salesQuery<2>, nullptr, kRefused},
    {"MovementQuery_From", Kind::Date, goodsItem, movementQuery<1>, nullptr, kRefused},
    {"MovementQuery_To", Kind::Date, goodsItem, movementQuery<2>, nullptr, kRefused},
    // Lockers.
    {"LockerBatch_Start", Kind::Whole, nothing, lockerBatch<1>,
     "select min(cast(substr([衣柜编号],2) as integer)) from [衣柜设置] where substr([衣柜编号],1,1)='B'", kZero},
    {"LockerBatch_End", Kind::Whole, nothing, lockerBatch<2>,
     "select max(cast(substr([衣柜编号],2) as integer)) from [衣柜设置] where substr([衣柜编号],1,1)='B'", kRefused},
    {"LockerBatch_Deposit", Kind::Money, nothing, lockerBatch<3>,
     "select min([押金]) from [衣柜设置] where substr([衣柜编号],1,1)='B'", kZero},
    {"LockerEdit_Deposit", Kind::Money, lockersAndMember, lockerEdit,
     "select [押金] from [衣柜设置] where [衣柜编号]='A1'", kZero},
    {"LockerDeskRent_From", Kind::Date, lockersAndMember, lockerDeskRent<1>, "select [起始日期] from [衣柜出租]", kRefused},
    {"LockerDeskRent_To", Kind::Date, lockersAndMember, lockerDeskRent<2>, "select [截止日期] from [衣柜出租]", kRefused},
    {"LockerDeskRent_Rent", Kind::Money, lockersAndMember, lockerDeskRent<3>, "select [租金] from [衣柜出租]", kZero},
    {"LockerRent_From", Kind::Date, lockersAndMember, lockerRent<1>, "select [起始日期] from [衣柜出租]", kRefused},
    {"LockerRent_To", Kind::Date, lockersAndMember, lockerRent<2>, "select [截止日期] from [衣柜出租]", kRefused},
    {"LockerRent_Rent", Kind::Money, lockersAndMember, lockerRent<3>, "select [租金] from [衣柜出租]", kZero},
    {"LockerRenew_End", Kind::Date, rentedLocker, lockerRenew<1>,
     "select [截止日期] from [衣柜出租] order by [编号] desc limit 1", kRefused},
    {"LockerRenew_Fee", Kind::Money, rentedLocker, lockerRenew<2>,
     "select [租金] from [衣柜出租] order by [编号] desc limit 1", kZero},
    {"LockerLedger_From", Kind::Date, rentedLocker, lockerLedger<1>, nullptr, kRefused},
    {"LockerLedger_To", Kind::Date, rentedLocker, lockerLedger<2>, nullptr, kRefused},
    // Personal training.
    {"LessonPurchase_Price", Kind::Money, coachAndMember, lessonPurchase<1>, "select [单价] from [购买私教]", kZero},
    {"LessonPurchase_Quantity", Kind::Whole, coachAndMember, lessonPurchase<2>, "select [数量] from [购买私教]", kRefused},
    {"LessonPurchase_Date", Kind::Date, coachAndMember, lessonPurchase<3>, "select [购买日期] from [购买私教]", kRefused},
    {"LessonUse_Quantity", Kind::Whole, lessonsBought, lessonUse<1>, "select [消费数量] from [私教消费]", kRefused},
    {"LessonUse_Date", Kind::Date, lessonsBought, lessonUse<2>, "select [消费日期] from [私教消费]", kRefused},
    {"LessonQueries_From", Kind::Date, lessonsBought, lessonQueries<1>, nullptr, kRefused},
    {"LessonQueries_To", Kind::Date, lessonsBought, lessonQueries<2>, nullptr, kRefused},
    {"LessonQueries_UseFrom", Kind::Date, lessonsBought, lessonQueries<3>, nullptr, kRefused},
    {"LessonQueries_UseTo", Kind::Date, lessonsBought, lessonQueries<4>, nullptr, kRefused},
    // Sales: the basket, the line editor, the payment windows; returns; points exchange.
    // The basket keeps what the boxes put in a line whether or not the checkout took it.
    {"Sale_Quantity", Kind::Decimal, saleOpen<true>, goodsSale<1>, "select [数量] from [临时会员消费]", kZero},
    {"SaleLine_Price", Kind::Money, saleBasket<true>, goodsSale<2>, "select [单价] from [临时会员消费]", kZero},
    {"SaleLine_Quantity", Kind::Decimal, saleBasket<true>, goodsSale<3>, "select [数量] from [临时会员消费]", kZero},
    {"SaleLine_Rate", Kind::Decimal, saleBasket<true>, goodsSale<4>, "select [折扣率] from [临时会员消费]", kZero},
    // The tendered cash is not kept: the box only has to hold an amount.
    {"SaleCash_Tendered", Kind::Money, saleBasket<true>, goodsSale<5>, nullptr, kZero},
    {"SaleMixed_Card", Kind::Money, saleBasket<true>, goodsSale<6>, "select [储值卡] from [金额记录]", kZero},
    {"SaleMixed_Cash", Kind::Money, saleBasket<true>, goodsSale<7>, "select [现金] from [金额记录]", kZero},
    {"SaleReturn_Quantity", Kind::Decimal, saleOpen<false>, goodsSale<1, false>, "select [数量] from [临时会员消费]", kZero},
    {"SaleReturnLine_Price", Kind::Money, saleBasket<false>, goodsSale<2, false>, "select [单价] from [临时会员消费]", kZero},
    {"SaleReturnLine_Quantity", Kind::Decimal, saleBasket<false>, goodsSale<3, false>, "select [数量] from [临时会员消费]", kZero},
    {"Exchange_Quantity", Kind::Whole, shop, exchange<1>, "select [数量] from [兑换商品]", kZero},
    {"Exchange_MembershipPoints", Kind::Whole, shop, exchange<2>, "select [兑换积分] from [兑换商品]", kZero},
    // Settings: the other settings.
    {"OtherSettings_IntroductionRate", Kind::Money, nothing, otherSettings<1>, "select [介绍积分] from [其它设置]", kZero},
    {"OtherSettings_ConsumptionRate", Kind::Money, nothing, otherSettings<2>, "select [消费积分] from [其它设置]", kZero},
    {"OtherSettings_ExchangePoints", Kind::Whole, nothing, otherSettings<3>, "select [使用积分] from [其它设置]", kZero},
    {"OtherSettings_ExchangeDays", Kind::Whole, nothing, otherSettings<4>, "select [兑换会籍] from [其它设置]", kZero},
    {"OtherSettings_LockerDays", Kind::Whole, nothing, otherSettings<5>, "select [衣柜提醒] from [其它设置]", kZero},
    {"OtherSettings_MemberDays", Kind::Whole, nothing, otherSettings<6>, "select [会员提醒] from [其它设置]", kZero},
    {"OtherSettings_BirthdayDays", Kind::Whole, nothing, otherSettings<7>, "select [生日提醒] from [其它设置]", kZero},
};

// ---- entering text as an operator does ----------------------------------------------

void typeText(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    box->del();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &release);
    }
}

void pasteText(QLineEdit* box, const QString& text) {
    box->setFocus();
    QGuiApplication::clipboard()->setText(text);
    box->selectAll();
    box->paste();
}

// Leaves the box as the Tab key does.
void leave(QLineEdit* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

// The value the box shows once left; nullopt when it holds nothing that may be stored.
std::optional<QVariant> shownValue(Kind kind, QLineEdit* box, const QVariant& empty) {
    const QString t = box->text().trimmed();
    switch (kind) {
    case Kind::Money: {
        core::Money m;
        if (!core::Money::parse(t, &m)) return empty.isValid() && t.isEmpty() ? std::optional<QVariant>(empty) : std::nullopt;
        return QVariant::fromValue<qlonglong>(m.cents());
    }
    case Kind::Date: {
        const QDate d = static_cast<ui::DateEdit*>(box)->date();
        if (!d.isValid()) return std::nullopt;
        return d;
    }
    case Kind::Time: {
        auto* e = static_cast<ui::TimeEdit*>(box);
        if (!e->isValid()) return std::nullopt;
        return e->time().toString(QStringLiteral("HH:mm"));
    }
    case Kind::Whole: {
        if (t.isEmpty()) return empty.isValid() ? std::optional<QVariant>(empty) : std::nullopt;
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (!ok) return std::nullopt;
        return v;
    }
    case Kind::Decimal: {
        if (t.isEmpty()) return empty.isValid() ? std::optional<QVariant>(empty.toDouble()) : std::nullopt;
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v)) return std::nullopt;
        return v;
    }
    }
    return std::nullopt;
}

bool sameValue(Kind kind, const QVariant& stored, const QVariant& shown) {
    if (stored.isNull() || !stored.isValid()) return false;
    switch (kind) {
    case Kind::Money: {
        const double y = stored.toDouble();
        return std::isfinite(y) && std::fabs(y) < 1e13 && core::Money::fromYuan(y).cents() == shown.toLongLong();
    }
    case Kind::Date: return core::parseDateTime(stored.toString()).date() == shown.toDate();
    case Kind::Time: return stored.toString() == shown.toString();
    case Kind::Whole: return stored.toLongLong() == shown.toLongLong() && stored.toDouble() == shown.toDouble();
    case Kind::Decimal: return stored.toDouble() == shown.toDouble();
    }
    return false;
}

// A number no box of the desk can mean (an amount wrapped round, an infinity, a count of
// twenty digits) in the rows the attempt added or changed.
QString absurdNumber(const QStringList& before, const QStringList& after) {
    for (const QString& line : after) {
        if (before.contains(line)) continue;
        for (const QString& cell : line.split(QLatin1Char('|'))) {
            if (!cell.startsWith(QLatin1String("real:")) && !cell.startsWith(QLatin1String("integer:"))) continue;
            bool ok = false;
            const double v = cell.section(QLatin1Char(':'), 1).toDouble(&ok);
            if (!ok || !std::isfinite(v) || std::fabs(v) >= 1e13) return line;
        }
    }
    return {};
}

// A message in the program's own words: Chinese, and no engine text.
bool clearMessage(const QString& text) {
    bool cjk = false;
    for (const QChar c : text)
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff) cjk = true;
    for (const char* engine : {"sql", "constraint", "database", "datatype", "mismatch", "nan", "inf"})
        if (text.contains(QLatin1String(engine), Qt::CaseInsensitive)) return false;
    return cjk;
}

TEST_P(InputDesk, HostileTextIsTheBoxsDefaultOrAClearRefusal) {
    ASSERT_NE(windows, nullptr);
    const InputBox& row = GetParam();
    int writes = 0;
    for (const Route route : {Route::Paste, Route::Type}) {
        for (const QString& text : kHostile) {
            const std::string what = std::string(row.name) + (route == Route::Paste ? " pasted " : " typed ") + "\"" +
                                     text.toStdString() + "\"";
            SCOPED_TRACE(what);
            // Every attempt starts from the same database: the actions' own transactions nest
            // inside this one, which is rolled back at the end of the attempt.
            db::Transaction attempt(conn());
            row.arrange(*this);
            ASSERT_TRUE(prompts.shown().empty()) << prompts.lastText().toStdString();
            const QStringList before = testsupport::dumpDatabase(conn());
            std::optional<QVariant> shown;
            bool filled = false;
            QString boxText;
            row.act(*this, [&](QLineEdit* box) {
                (route == Route::Paste ? pasteText : typeText)(box, text);
                leave(box);
                boxText = box->text();
                shown = shownValue(row.kind, box, row.empty);
                filled = true;
            });
            ASSERT_TRUE(filled) << "the gesture never reached the box";
            const QStringList messages = prompts.texts();
            prompts.clear();
            modals.dropUnused();
            prompts.dropUnused();
            for (const QString& m : messages) EXPECT_TRUE(clearMessage(m)) << "message: " << m.toStdString();
            if (!row.stored) {
                // A filter box: the query ran on what the box shows, a usable value, or the
                // window refused what the box holds.
                EXPECT_TRUE(shown.has_value() || !messages.isEmpty())
                    << "the box was left holding \"" << boxText.toStdString() << "\" and nothing was said";
                continue;
            }
            const QStringList after = testsupport::dumpDatabase(conn());
            const bool wrote = after != before;
            const QVariant stored = db::scalar(conn(), QString::fromUtf8(row.stored));
            if (!wrote) {
                // An edit that saves what the row already held changes nothing either.
                if (shown && sameValue(row.kind, stored, *shown)) {
                    ++writes;
                    continue;
                }
                EXPECT_FALSE(messages.isEmpty()) << "nothing written and nothing said; the box holds \""
                                                 << boxText.toStdString() << "\"";
                continue;
            }
            ++writes;
            EXPECT_EQ(absurdNumber(before, after), QString()) << "the box holds \"" << boxText.toStdString() << "\"";
            ASSERT_TRUE(shown.has_value()) << "written although the box holds \"" << boxText.toStdString() << "\"";
            EXPECT_TRUE(sameValue(row.kind, stored, *shown))
                << "stored " << stored.toString().toStdString() << " while the box shows \"" << boxText.toStdString()
                << "\"";
        }
    }
    // The text a box refuses leaves its good value: some attempts must have saved. A date
    // box keeps what was typed, and none of these texts is a date: every attempt is refused.
    if (row.stored && row.kind == Kind::Date) {
        EXPECT_EQ(writes, 0) << "a text that is no date was saved";
    } else if (row.stored) {
        EXPECT_GT(writes, 0) << "no attempt saved: the gesture does not reach the save";
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, InputDesk, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<InputBox>& i) { return std::string(i.param.name); });

} // namespace
