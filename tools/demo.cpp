/*
 * Fills an empty database with a generated fitness club and about a year of its journals, inside
 * one transaction. run() writes settings, staff and goods and plans the lockers first, because
 * members draw on them. member() then plans one member in memory, settles purchases against
 * payments and writes the rows, while locker states and monthly sales gather in the Club. Lockers
 * and stock purchases follow from those totals. The random sequences have fixed seeds, so the
 * order of draws is part of the result: one draw more or less changes everything after it in that
 * sequence.
 */
#include "tools/demo.h"

#include "core/clock.h"
#include "core/errors.h"
#include "core/money.h"
#include "db/connection.h"
#include "db/fileengine.h"
#include "db/schema.h"
#include "db/statement.h"
#include "tools/democatalogue.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace demo {
namespace {

using core::Money;
namespace cat = demo::catalogue;

// splitmix64: small, fast, and the same sequence with every compiler and library, so a
// club of a given size comes out the same everywhere.
class Rng {
  public:
    explicit Rng(uint64_t seed) : m_state(seed) {}

    // The state only moves by a constant step and the output is mixed from a copy of it. Unsigned
    // arithmetic wraps by definition in C++, so the overflow in these products gives the same bits
    // everywhere.
    uint64_t next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // lo..hi, both included.
    long long between(long long lo, long long hi) {
        // An empty or reversed range gives lo and spends no draw, so such a call leaves the
        // sequence where it was.
        if (hi <= lo) return lo;
        // between(5, 8) takes the draw modulo 4, giving 0..3, and so returns 5..8.
        return lo + static_cast<long long>(next() % static_cast<uint64_t>(hi - lo + 1));
    }
    // A size of 0 also gives 0, which is no valid index, so callers must make sure that the list
    // has entries. The same holds for pick().
    int index(size_t size) { return static_cast<int>(between(0, static_cast<long long>(size) - 1)); }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result is
    // at least 0 and always below 1, which personName() needs for its index.
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Spends one draw whatever p is. Behind && or in a conditional it may not be reached at all,
    // so reordering such a condition changes the sequence.
    bool chance(double p) { return unit() < p; }
    template <class T> const T& pick(std::span<const T> items) {
        return items[static_cast<size_t>(index(items.size()))];
    }

  private:
    uint64_t m_state;
};

// Picks an index by weight; built once from the weights.
class Weighted {
  public:
    explicit Weighted(std::initializer_list<int> weights) : Weighted(std::vector<int>(weights)) {}
    // Stores running sums: the weights {3, 4, 2, 1} become {3, 7, 9, 10}. At least one weight must
    // be positive, or pick() has nothing to choose from.
    explicit Weighted(const std::vector<int>& weights) {
        int sum = 0;
        for (int w : weights)
            m_cumulative.push_back(sum += w);
    }
    int pick(Rng& rng) const {
        // Finds the first running sum above r. With {3, 7, 9, 10}, r runs from 0 to 9: 0..2 give
        // index 0, 3..6 index 1, 7..8 index 2 and 9 index 3. An entry of weight 0 is never chosen.
        const long long r = rng.between(0, m_cumulative.back() - 1);
        return static_cast<int>(std::upper_bound(m_cumulative.begin(), m_cumulative.end(), r) -
                                m_cumulative.begin());
    }

  private:
    std::vector<int> m_cumulative;
};

// Days are Julian day numbers, moments seconds counted from the start of Julian day 0:
// plain integers to plan with, turned into QDate/QDateTime only when bound.
using Day = qint64;
using Moment = qint64;
constexpr qint64 kDaySeconds = 86400;

// As long as second is below 86400, dividing a moment by kDaySeconds gives the day back and the
// remainder gives the second. write() and lessons() recover the day this way.
Moment at(Day d, qint64 second) {
    return d * kDaySeconds + second;
}
// Day 0 means "not set" throughout the planning and is bound as a null value: a card without an
// expiry, a member who never checked in, a locker that is not rented.
QVariant dateValue(Day d) {
    return d ? QVariant(QDate::fromJulianDay(d)) : QVariant();
}
// The stored form is the wall-clock text. Planned as UTC, the moment needs no time zone
// lookup (a look at the zone file per value when local) and meets no daylight-saving gap.
QVariant momentValue(Moment m) {
    // The remainder is at most 86399, so the milliseconds reach 86,399,000 and fit an int.
    return QDateTime(QDate::fromJulianDay(m / kDaySeconds),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(m % kDaySeconds) * 1000), Qt::UTC);
}
// Planning counts in cents and the tables hold yuan: 1999 cents are bound as 19.99.
QVariant moneyValue(Money m) {
    return QVariant(m.yuan());
}
QVariant text(const char* utf8) {
    return QVariant(QString::fromUtf8(utf8));
}

// A prepared statement run once per row, reset and bound again for the next: the
// values come in the order the statement names its parameters.
class Rows {
  public:
    // m_names is read from m_st, so m_st has to stay declared before it.
    Rows(db::Connection& c, const char* sql)
        : m_st(c, QString::fromUtf8(sql)), m_names(m_st.parameterNames()) {}

    void add(std::initializer_list<QVariant> values) {
        // Values are matched to parameters by position alone. This check catches a missing or
        // extra value, but two swapped ones go through unnoticed, so a change to a statement must
        // be repeated in its add() calls.
        if (values.size() != static_cast<size_t>(m_names.size()))
            throw core::Error(
                QStringLiteral("演示数据：参数个数不符（%1）").arg(m_names.join(QLatin1Char(','))));
        qsizetype i = 0;
        for (const QVariant& v : values)
            m_st.bind(m_names[i++], v);
        m_st.exec();
        m_st.reset();
        // Counted after exec() has returned, so a row that threw is not included in the summary.
        ++m_count;
    }
    long long count() const { return m_count; }

  private:
    db::Statement m_st;
    QStringList m_names;
    long long m_count = 0;
};

const char* const kInsertCardType =
    "insert into [会员卡类型] "
    "([类型编号],[类型名称],[有效次数],[有效天数],[售价],[折扣率],[是否有时间段],[时间段类型],"
    "[时间1],[时间2],[时间3]) values(:lxbh,:lxmc,:yxcs,:yxts,:sj,:zkl,:sjd,:sjdlx,:sj1,:sj2,:sj3)";
const char* const kInsertPosition = "insert into [职务] ([职务名称]) values(:zwmc)";
const char* const kInsertStaff = "insert into [员工设置] ([姓名],[职务],[联系电话],[联系地址],[状态],[备注]) "
                                 "values(:xm,:zw,:lxdh,:lxdz,:zt,:bz)";
// The parent column takes 0 for a top-level category and otherwise the id of a category inserted
// earlier.
const char* const kInsertCategory = "insert into [商品类别] ([类别名称],[父结点]) values(:lbmc,:fjd)";
const char* const kInsertGoods =
    "insert into [商品信息] "
    "([父结点],[商品类别],[商品编号],[商品名称],[单位],[是否计库存],[预设进价],[预售单价],[数量],"
    "[销售总数],[是否兑换],[兑换积分],[备注]) "
    "values(:fjd,:splb,:spbh,:spmc,:dw,:sfjkc,:ysjj,:ysdj,:sl,:xszs,:sfdh,:dhjf,:bz)";
// Goods are listed with nothing in stock and nothing sold; the year's movements add to both.
const char* const kUpdateStock =
    "update [商品信息] set [数量]=[数量]+:sl,[销售总数]=[销售总数]+:xszs where [商品编号]=:spbh";
const char* const kInsertLocker =
    "insert into [衣柜设置] ([衣柜编号],[衣柜名称],[押金],[状态],[会员卡号],[会员姓名],[到期日期],[备注]) "
    "values(:ygbh,:ygmc,:yj,:zt,:hykh,:hyxm,:dqrq,:bz)";
// One table holds three kinds of rows told apart by [出租状态]: a running rental (租用), and for an
// earlier one the closed rental (注销) and the return of the locker (退柜).
const char* const kInsertRental =
    "insert into [衣柜出租] "
    "([会员卡号],[会员姓名],[衣柜编号],[衣柜名称],[出租状态],[登记日期],[起始日期],[截止日期],"
    "[租金],[押金],[备注],[会员类型]) "
    "values(:hykh,:hyxm,:ygbh,:ygmc,:czzt,:djrq,:qsrq,:jzrq,:zj,:yj,:bz,:hylx)";
// write() passes 27 values in exactly this order; a column added here needs its value at the same
// place there.
const char* const kInsertMember =
    "insert into [会员信息] "
    "([会员卡号],[会员姓名],[会员类型],[移动电话],[固定电话],[加入时间],[开卡日期],[到期日期],"
    "[会员状态],[会员密码],[会员生日],[性别],[健身教练],[衣柜编号],[会籍顾问],[健身需求],[介绍人],["
    "介绍人卡号],[备注说明],"
    "[会员照片],[消费总额],[刷卡次数],[会员积分],[卡内余额],[有效次数],[有效天数],[售价]) "
    "values(:hykh,:hyxm,:hylx,:yddh,:gddh,:jrsj,:kkrq,:dqrq,:hyzt,:hymm,:hysr,:xb,:jsjl,:ygbh,:hjgw,:jsxq,:"
    "jsr,:jsrkh,"
    ":bzsm,:hyzp,:xfze,:skcs,:hyjf,:knye,:yxcs,:yxts,:sj)";
// Adds to the stored points instead of setting them, because the introducer's row is already
// written when a later member names that introducer.
const char* const kAddPoints = "update [会员信息] set [会员积分]=[会员积分]+:jf where [会员卡号]=:hykh";
const char* const kInsertVisit =
    "insert into [会员登记] ([会员卡号],[会员姓名],[会员类型],[登记时间],[操作员]) "
    "values(:hykh,:hyxm,:hylx,:djsj,:czy)";
const char* const kInsertPayment =
    "insert into [会员充值] "
    "([充值日期],[会员卡号],[会员姓名],[充值金额],[优惠金额],[充值说明],[操作员],[备注]) "
    "values(:czrq,:hykh,:hyxm,:czje,:yhje,:czsm,:czy,:bz)";
const char* const kInsertMoney =
    "insert into [金额记录] ([会员卡号],[会员姓名],[储值卡],[现金],[信用卡],[日期],[操作员]) "
    "values(:hykh,:hyxm,:czk,:xj,:xyk,:rq,:czy)";
// Purchases are entered with a positive quantity, sales and returns to the supplier with a
// negative one.
const char* const kInsertMovement =
    "insert into [商品进退单] "
    "([日期],[状态说明],[商品编号],[商品名称],[单位],[单价],[数量],[折扣率],[总金额],[操作员]) "
    "values(:rq,:ztsm,:spbh,:spmc,:dw,:dj,:sl,:zkl,:zje,:czy)";
const char* const kInsertSale =
    "insert into [会员消费] "
    "([消费日期],[会员卡号],[会员姓名],[商品编号],[商品名称],[单位],[单价],[数量],[折扣率],[总金额],"
    "[操作员],[付款方式],[备注]) values(:xfrq,:hykh,:hyxm,:spbh,:spmc,:dw,:dj,:sl,:zkl,:zje,:czy,:fkfs,:bz)";

const char* const kInsertLessons =
    "insert into [购买私教] ([购买日期],[会员卡号],[会员姓名],[教练姓名],[单价],[数量],[总金额],[状态],[备注],[操作员]) "
    "values(:gmrq,:hykh,:hyxm,:jlxm,:dj,:sl,:zje,:zt,:bz,:czy)";
// The copy carries the journal row's 编号 and the lessons still left on it.
const char* const kInsertLessonsCopy =
    "insert into [购买私教副本] ([编号],[购买日期],[会员卡号],[会员姓名],[教练姓名],[单价],[数量],[总金额],[状态],"
    "[备注],[操作员]) values(:bh,:gmrq,:hykh,:hyxm,:jlxm,:dj,:sl,:zje,:zt,:bz,:czy)";
const char* const kInsertLessonUse =
    "insert into [私教消费] ([消费日期],[会员卡号],[会员姓名],[消费数量],[教练],[备注],[操作员]) "
    "values(:xfrq,:hykh,:hyxm,:xfsl,:jl,:bz,:czy)";

// Tables that must be empty: the demo club is only ever written into a new database.
const char* const kClubTables[] = {"会员卡类型", "员工设置", "商品类别", "衣柜设置", "会员信息", "会员登记"};

// What is kept of a member after member() returns, so that later members can name an introducer
// and pastRentals() can name a tenant. The type is an index into cat::cardTypes().
struct MemberRef {
    QString card;
    QString name;
    int type;
    Day joined;
};

// Kept in memory until all members are planned, because rentLocker() still changes the state and
// fills in card, member and end. The row is then written once by insertLockers().
struct Locker {
    QString code;
    QString name;
    Money deposit;
    QString state;
    QString remark;
    QString card;
    QString member;
    Day end = 0;
};

// The bonus comes on top of the amount paid. Only payments marked storedValue raise the card
// balance; the others pay for the card itself.
struct Payment {
    Moment at;
    Money amount;
    Money bonus;
    QString text;
    QString remark;
    bool storedValue; // a recharge of the card balance
};

// goods is an index into cat::goods(), not the article code, and amount is the line total with the
// member's discount taken off.
struct Line {
    int goods;
    int quantity;
    Money amount;
};

struct Purchase {
    Moment at;
    std::vector<Line> lines;
    Money total;
};

// Lessons with a coach bought (or given) on one day; `left` is what the consumption after
// it has not used up.
struct LessonPack {
    Day day;
    QString coach;
    Money price; // per lesson; 0 for a gift
    int lessons;
    int left;
};

// card, cash and credit add up to the purchase total in each mode. The pointer leads into
// Member::purchases, so that vector must not grow or be reordered once settle() has run.
struct Checkout {
    const Purchase* purchase;
    Money card;
    Money cash;
    Money credit;
    const char* mode;
};

// One member as planned before any of the member's rows is written.
struct Member {
    int typeIndex = 0;
    const cat::CardType* type = nullptr;
    QString typeName;
    Money price;
    QString card;
    QString name;
    bool male = false;
    bool fresh = false;    // joined in the last days, not come in yet
    bool lapsed = false;   // stopped coming: expired, or no longer visits
    bool disabled = false; // card cancelled
    Day joined = 0;
    Day opened = 0; // 0 = never checked in
    Day expiry = 0; // 0 = none
    // Terms bought after the first one. planPayments() turns each into a payment, so it has to
    // agree with the distance from opened to expiry.
    int renewals = 0;
    std::vector<Moment> visits;
    // May exceed the number of entries in visits, since it also counts check-ins from before the
    // year of journals.
    long long swipes = 0;
    long long visitsLeft = 0;
    std::vector<Payment> payments;
    std::vector<Purchase> purchases;
    std::vector<Checkout> checkouts;
    // Changed only by settle(), which never takes more from the card than it holds, so it does not
    // go below zero.
    Money balance;
    Money spent;
    long long points = 0;
    QString locker;
};

class Club {
  public:
    // Members are initialised in the order of their declaration: m_first and m_last are computed
    // from m_today, which must stay declared before them. Today is read just once, so a run that
    // passes midnight keeps the same year.
    Club(db::Connection& c, int members, QTextStream* log)
        : m_c(c), m_members(members), m_log(log), m_rng(0x746F6C76616D6F31ULL),
          m_today(core::today().toJulianDay()), m_first(m_today - 365), m_last(m_today - 1),
          m_cardWeights(weightsOf(cat::cardTypes())), m_goodsWeights(weightsOf(cat::goods())),
          m_visits(c, kInsertVisit), m_payments(c, kInsertPayment), m_moneyRows(c, kInsertMoney),
          m_movements(c, kInsertMovement), m_sales(c, kInsertSale), m_rentals(c, kInsertRental),
          m_memberRows(c, kInsertMember), m_addPoints(c, kAddPoints), m_lessonRows(c, kInsertLessons),
          m_lessonCopies(c, kInsertLessonsCopy), m_lessonUses(c, kInsertLessonUse) {}

    Summary run();

  private:
    // Keeps the order of the catalogue, so an index picked by weight is directly an index into the
    // catalogue list.
    template <class T> static std::vector<int> weightsOf(std::span<const T> items) {
        std::vector<int> w;
        for (const T& i : items)
            w.push_back(i.weight);
        return w;
    }

    QString personName(bool male);
    QString mobile();
    QString address();
    void clubInfo();
    void cardTypes();
    void staff();
    void goods();
    void planLockers();
    void member(int i);
    void planCard(Member& m);
    void planVisits(Member& m);
    void planPayments(Member& m);
    void planPurchases(Member& m);
    void settle(Member& m);
    void rentLocker(Member& m);
    void write(const Member& m, int i);
    void lessons(const Member& m);
    void pastRentals();
    void restock();
    void insertLockers();

    bool allowedDay(const cat::CardType& t, Day d) const;
    static int allowedDaysPerWeek(const cat::CardType& t);
    qint64 visitSecond(const cat::CardType& t);
    qint64 shopSecond() { return m_rng.between(9 * 3600, 21 * 3600); }
    int monthIndex(Day d) const;

    db::Connection& m_c;
    int m_members;
    QTextStream* m_log;
    Rng m_rng;
    // Personal training draws from its own sequence, so that adding it left every other
    // row of a club of a given size as it was.
    Rng m_lessonRng{0x746F6C76617369ULL};
    const Day m_today;
    const Day m_first; // first day of the year of journals
    const Day m_last;  // yesterday: every journal row lies before today
    const QString m_operator = QString::fromUtf8(db::schema::kSuperUser);
    // Both rates are read by clubInfo(), which therefore has to run before the first member. A
    // rate of 0 switches the points of its kind off.
    Money m_pointsRate;   // yuan of goods per point
    Money m_referralRate; // yuan of a new member's price per point for the introducer
    Weighted m_cardWeights;
    Weighted m_goodsWeights;
    // The weights add up to 80. Index 13 has weight 10 and stands for 19:00, so about one such
    // visit in eight falls in that hour.
    const Weighted m_hours{3, 6, 5, 4, 4, 3, 4, 3, 3, 3, 4, 6, 9, 10, 8, 5}; // 06:00 to 21:59

    std::vector<QString> m_coaches;
    std::vector<QString> m_trainers; // the personal trainers among the coaches
    std::vector<QString> m_advisors;
    std::vector<MemberRef> m_refs;
    // Complete once planLockers() is done. It must not be reordered or shortened afterwards,
    // because m_freeLockers refers to it by position.
    std::vector<Locker> m_lockers;
    std::vector<int> m_freeLockers; // shuffled indexes of lockers still to rent out
    double m_rentChance = 0;
    std::vector<std::vector<long long>> m_soldByMonth; // per goods item, per month of the year

    Rows m_visits, m_payments, m_moneyRows, m_movements, m_sales, m_rentals, m_memberRows, m_addPoints;
    Rows m_lessonRows, m_lessonCopies, m_lessonUses;
    Summary m_sum;
};

QString Club::personName(bool male) {
    // The most common surnames come up most often.
    const auto surnames = cat::surnames();
    // Squaring pulls the index to the front: half of the draws have u below 0.5 and land in the
    // first quarter of the list. The list must therefore start with the most common surnames.
    const double u = m_rng.unit();
    QString name =
        QString::fromUtf8(surnames[static_cast<size_t>(u * u * static_cast<double>(surnames.size()))]);
    const auto given = male ? cat::maleGivenChars() : cat::femaleGivenChars();
    name += QString::fromUtf8(m_rng.pick(given));
    // About six names in ten get a second given character. The second pick is drawn only then, so
    // names use a varying number of draws.
    if (m_rng.chance(0.6)) name += QString::fromUtf8(m_rng.pick(given));
    return name;
}

QString Club::mobile() {
    // The number is padded with zeros to eight digits, so 4217 becomes 00004217 and every number
    // has the same length after its prefix.
    return QString::fromLatin1(m_rng.pick(cat::mobilePrefixes())) +
           QStringLiteral("%1").arg(m_rng.between(0, 99999999), 8, 10, QLatin1Char('0'));
}

QString Club::address() {
    return QString::fromUtf8(m_rng.pick(cat::districts())) + QString::fromUtf8(m_rng.pick(cat::streets())) +
           QStringLiteral("%1号").arg(m_rng.between(1, 300));
}

int Club::allowedDaysPerWeek(const cat::CardType& t) {
    // Only window type 2 restricts weekdays. Its text has one character per day from Monday on, so
    // "1111100" counts as 5.
    if (t.window != 2) return 7;
    return static_cast<int>(std::count(t.weekdays, t.weekdays + 7, '1'));
}

bool Club::allowedDay(const cat::CardType& t, Day d) const {
    if (t.window != 2) return true;
    const int wd = QDate::fromJulianDay(d).dayOfWeek(); // Monday 1 .. Sunday 7
    // dayOfWeek() starts at 1 for Monday and the text at 0, hence the -1: Sunday is day 7 and
    // reads position 6.
    return t.weekdays[wd - 1] == '1';
}

qint64 Club::visitSecond(const cat::CardType& t) {
    if (t.window == 1) {
        const QTime from = QTime::fromString(QString::fromLatin1(t.from), QStringLiteral("hh:mm"));
        const QTime to = QTime::fromString(QString::fromLatin1(t.to), QStringLiteral("hh:mm"));
        // Inside the window to the minute: "hh:nn" of the moment lies between its ends.
        return m_rng.between(from.msecsSinceStartOfDay() / 1000, to.msecsSinceStartOfDay() / 1000 + 59);
    }
    // Index 13 gives 19:00:00 to 19:59:59, as the weights start at six o'clock.
    return (6 + m_hours.pick(m_rng)) * 3600LL + m_rng.between(0, 3599);
}

// Counts calendar months and not spans of thirty days: from 20 May to 3 June is 1. Days before the
// month of m_first would give a negative index.
int Club::monthIndex(Day d) const {
    const QDate a = QDate::fromJulianDay(m_first);
    const QDate b = QDate::fromJulianDay(d);
    return (b.year() - a.year()) * 12 + b.month() - a.month();
}

void Club::clubInfo() {
    // The update has no condition and so sets every row of the table.
    db::execute(m_c,
                QStringLiteral("update [用户信息] set [用户名称]=:yhmc,[联系电话]=:lxdh,[联系地址]=:lxdz"),
                {{QStringLiteral("yhmc"), QStringLiteral("阳光健身俱乐部")},
                 {QStringLiteral("lxdh"), QStringLiteral("0571-88886666")},
                 {QStringLiteral("lxdz"), QStringLiteral("城东区建设路88号")}});
    // A value that cannot be read as a number becomes 0, which turns these points off and keeps
    // settle() from dividing by zero.
    m_pointsRate =
        Money::fromYuan(db::scalar(m_c, QStringLiteral("select [消费积分] from [其它设置]")).toDouble());
    m_referralRate =
        Money::fromYuan(db::scalar(m_c, QStringLiteral("select [介绍积分] from [其它设置]")).toDouble());
}

void Club::cardTypes() {
    Rows rows(m_c, kInsertCardType);
    for (const cat::CardType& t : cat::cardTypes())
        rows.add({text(t.code), text(t.name), t.visits, t.days,
                  moneyValue(Money::fromCents(t.priceYuan * 100LL)), t.discount, t.window != 0, t.window,
                  text(t.from), text(t.to), text(t.weekdays)});
    m_sum.cardTypes = rows.count();
}

void Club::staff() {
    Rows positions(m_c, kInsertPosition);
    for (const char* p : cat::extraPositions())
        positions.add({text(p)});
    Rows rows(m_c, kInsertStaff);
    for (const cat::StaffGroup& g : cat::staffGroups()) {
        const QString position = QString::fromUtf8(g.position);
        // Personal trainers count as coaches too, so their names go into both m_coaches and
        // m_trainers.
        const bool coach = position == QStringLiteral("健身教练") || position == QStringLiteral("私人教练");
        const bool advisor = position == QStringLiteral("会籍顾问");
        for (int i = 0; i < g.count; ++i) {
            // One coach has left and one advisor works part-time: neither is offered.
            QString state = QStringLiteral("正常");
            QString remark;
            // Just the last person of the group gets the other state, so a group with a single
            // coach would offer nobody for that position.
            if (i == g.count - 1 && position == QStringLiteral("健身教练")) {
                state = QStringLiteral("离职");
                remark = QStringLiteral("已离职");
            } else if (i == g.count - 1 && advisor) {
                state = QStringLiteral("其它");
                remark = QStringLiteral("兼职");
            }
            const QString name = personName(m_rng.chance(coach ? 0.6 : 0.4));
            rows.add({name, position, mobile(), address(), state, remark});
            // Only staff in the normal state enter the lists from which members get a coach or an
            // advisor. The lists may stay empty, and their users check for that.
            if (state == QStringLiteral("正常")) {
                if (coach) m_coaches.push_back(name);
                if (position == QStringLiteral("私人教练")) m_trainers.push_back(name);
                if (advisor) m_advisors.push_back(name);
            }
        }
    }
    m_sum.staff = rows.count();
}

void Club::goods() {
    std::vector<long long> ids;
    Rows categories(m_c, kInsertCategory);
    for (const cat::Category& k : cat::categories()) {
        // k.parent is a position in the catalogue and is looked up among the ids collected so far,
        // so a parent must be listed before its children.
        categories.add({text(k.name), k.parent < 0 ? 0LL : ids[static_cast<size_t>(k.parent)]});
        // Has to be read right after add(), before anything else is inserted on this connection.
        ids.push_back(m_c.insertedId());
    }
    m_sum.categories = categories.count();
    Rows rows(m_c, kInsertGoods);
    for (const cat::Goods& g : cat::goods()) {
        rows.add({ids[static_cast<size_t>(g.category)],
                  text(cat::categories()[static_cast<size_t>(g.category)].name), text(g.code), text(g.name),
                  text(g.unit), g.stocked, moneyValue(Money::fromCents(g.costCents)),
                  moneyValue(Money::fromCents(g.priceCents)), 0.0, 0.0, g.exchangePoints != 0,
                  g.exchangePoints, QString()});
    }
    m_sum.goods = rows.count();
    // One counter per article and calendar month, from the month of m_first to that of m_last. A
    // year starting on 21 May and ending on 19 May touches 13 months; one from 1 May to 30 April
    // touches 12.
    m_soldByMonth.assign(cat::goods().size(),
                         std::vector<long long>(static_cast<size_t>(monthIndex(m_last) + 1), 0));
}

void Club::planLockers() {
    // Rows of a hundred lockers, A1..A100, B1..; the larger C and D lockers take a higher deposit.
    const int count = std::clamp(m_members / 50, 20, 400);
    // One locker per fifty members, between 20 and 400: 5000 members get 100 lockers. The upper
    // limit keeps the row letters within A to D.
    for (int i = 0; i < count; ++i) {
        Locker l;
        const QChar row = QLatin1Char(static_cast<char>('A' + i / 100));
        // Position 0 becomes A1, 99 becomes A100 and 100 becomes B1.
        l.code = QStringLiteral("%1%2").arg(row).arg(i % 100 + 1);
        l.name = l.code + QStringLiteral("衣柜");
        l.deposit = Money::fromCents(i / 100 < 2 ? 5000 : 10000);
        l.state = QStringLiteral("可用");
        if (m_rng.chance(0.02)) {
            l.state = QStringLiteral("损坏");
            l.remark = QStringLiteral("门锁损坏");
        } else if (m_rng.chance(0.01)) {
            l.state = QStringLiteral("占用");
            l.remark = QStringLiteral("员工使用");
        } else {
            // Damaged lockers and those used by staff are left out, so rentLocker() cannot hand
            // them out.
            m_freeLockers.push_back(i);
        }
        m_lockers.push_back(l);
    }
    // A shuffle from the end: each place swaps with a random one at or before it. rentLocker() can
    // then take lockers from the back and still get a random one.
    for (size_t i = m_freeLockers.size(); i > 1; --i)
        std::swap(m_freeLockers[i - 1], m_freeLockers[static_cast<size_t>(m_rng.index(i))]);
    // About six lockers in ten rented, spread over the members who still come.
    const double rented = 0.6 * static_cast<double>(m_freeLockers.size());
    // With 5000 members and 97 free lockers this is 58.2 / 3750, about 1.6 percent per member. The
    // inner max avoids a division by zero without members, and the min caps the chance when there
    // are more lockers than members to fill them.
    m_rentChance = std::min(1.0, rented / std::max(1.0, 0.75 * m_members));
}

// The order of the steps matters. Visits need the opening and expiry, payments and purchases need
// the visits, settle() needs both lists sorted by time, and the member's row carries the balance
// and the locker, so write() comes after them.
void Club::member(int i) {
    Member m;
    m.typeIndex = m_cardWeights.pick(m_rng);
    m.type = &cat::cardTypes()[static_cast<size_t>(m.typeIndex)];
    m.typeName = QString::fromUtf8(m.type->name);
    m.price = Money::fromCents(m.type->priceYuan * 100LL);
    m.male = m_rng.chance(0.55);
    m.name = personName(m.male);
    // Derived from the member's position, so card numbers are unique and ascend in the order of
    // writing.
    m.card = QString::number(10000001LL + i);
    planCard(m);
    planVisits(m);
    planPayments(m);
    planPurchases(m);
    settle(m);
    rentLocker(m);
    write(m, i);
    lessons(m);
}

void Club::planCard(Member& m) {
    // The card's life: joined, opened at the first check-in, expiry. 0 = not set.
    const cat::CardType& type = *m.type;
    m.fresh = m_rng.chance(0.02); // joined in the last days, not come in yet
    // The && matters for the sequence too: a fresh member spends no draw here. Two in ten of the
    // others have lapsed, and one in ten of those has a cancelled card.
    m.lapsed = !m.fresh && m_rng.chance(0.2);
    m.disabled = m.lapsed && m_rng.chance(0.1);
    if (m.fresh) {
        m.joined = m_today - m_rng.between(1, 14);
    } else if (type.days > 0) {
        // Paid once and renewed a few times, each renewal adding the type's days to the expiry.
        const int most = std::max(1, 365 / type.days);
        const double u = m_rng.unit();
        // 45 percent never renewed, 30 percent once, 15 percent twice and the rest three times or
        // more. A 30-day card may reach 12 renewals; a 365-day card gets exactly 3, because the
        // upper limit is at least 3.
        m.renewals = u < 0.45   ? 0
                     : u < 0.75 ? 1
                     : u < 0.9  ? 2
                                : static_cast<int>(m_rng.between(3, std::max(3, most)));
        // The expiry is drawn first and the opening is counted back from it. A lapsed card ended 1
        // to 400 days ago, a running one still has between one day and a full term left.
        m.expiry = m.lapsed ? m_today - m_rng.between(1, 400) : m_today + m_rng.between(1, type.days);
        // The first term counts as well: a 30-day card with 2 renewals was opened 90 days before
        // it expires.
        m.opened = m.expiry - static_cast<Day>(m.renewals + 1) * type.days;
        // Drops the earliest terms of a card reaching back more than six years. Renewals and
        // opening move together, so the expiry stays where it was.
        while (m.renewals > 0 && m.opened < m_today - 6 * 365) {
            --m.renewals;
            m.opened += type.days;
        }
        // The first check-in was admitted, so it fell on an allowed weekday, before today.
        while (!allowedDay(type, m.opened)) {
            ++m.opened;
            ++m.expiry;
        }
        // A card with a whole term ahead opens today, and the forward search may also have passed
        // yesterday. This goes back until the day is both past and allowed.
        while (m.opened > m_last || !allowedDay(type, m.opened)) {
            --m.opened;
            --m.expiry;
        }
        m.joined = m.opened - m_rng.between(0, 10);
    } else {
        // A counted card without a term joined at most 330 days before yesterday, so all its
        // visits fall into the year of journals. planPayments() relies on this when it takes the
        // number of visits as the number used.
        m.joined = type.visits > 0 ? m_last - m_rng.between(0, 330) : m_today - m_rng.between(1, 730);
        m.opened = m.joined + m_rng.between(0, 5);
        while (!allowedDay(type, m.opened))
            ++m.opened;
        // A first check-in that would fall today or later has not happened yet, so the member
        // counts as never checked in and gets no visits.
        if (m.opened > m_last) m.opened = 0;
    }
}

void Club::planVisits(Member& m) {
    // A habit of so many visits per week, on days the card admits, inside its validity; the
    // first visit of a card opened within the year is on its opening day.
    const cat::CardType& type = *m.type;
    const double u = m_rng.unit();
    // Three groups of members: 30 percent come 0.1 to 0.4 times a week, 45 percent 0.4 to 1 time
    // and 25 percent 1 to 2.2 times.
    const double habit = u < 0.3    ? 0.1 + 0.3 * m_rng.unit()
                         : u < 0.75 ? 0.4 + 0.6 * m_rng.unit()
                                    : 1.0 + 1.2 * m_rng.unit();
    const double perWeek = std::min(habit, static_cast<double>(allowedDaysPerWeek(type)));
    if (!m.opened) return;
    Day to = m_last;
    // The expiry day itself no longer admits a visit.
    if (m.expiry) to = std::min(to, m.expiry - 1);
    // A lapsed member whose card has no expiry simply stops coming on a random day.
    if (m.lapsed && !m.expiry) to = m_rng.between(m.opened, m_last);
    const Day from = std::max(m.opened, m_first);
    std::vector<Day> days;
    // The opening day is kept out of the candidates because it is added separately below;
    // otherwise it could be drawn a second time.
    for (Day d = from; d <= to; ++d)
        if (d != m.opened && allowedDay(type, d)) days.push_back(d);
    const bool firstInYear = m.opened >= m_first && m.opened <= to;
    // A habit of 1.5 over 70 days gives 15 visits, of which the opening day takes one when it lies
    // in the year. If the card ended before the year began, the span is cut to 0 and no visits are
    // wanted.
    long long wanted = std::llround(perWeek * static_cast<double>(std::max<Day>(0, to - from + 1)) / 7.0);
    if (firstInYear) wanted = std::max(0LL, wanted - 1);
    wanted = std::min<long long>(wanted, static_cast<long long>(days.size()));
    // A partial shuffle: only the first wanted places are filled with random days from the rest of
    // the list. The days are distinct, so a member comes at most once a day.
    for (long long k = 0; k < wanted; ++k)
        std::swap(days[static_cast<size_t>(k)],
                  days[static_cast<size_t>(m_rng.between(k, static_cast<long long>(days.size()) - 1))]);
    days.resize(static_cast<size_t>(wanted));
    if (firstInYear) days.push_back(m.opened);
    // Later steps need ascending visits: planPayments() takes the last entry as the latest one,
    // and finds the visit that starts a new card by its position.
    std::sort(days.begin(), days.end());
    for (Day d : days)
        m.visits.push_back(at(d, visitSecond(type)));
    // Visits of the years before count in the swipes, their rows are gone.
    long long older = 0;
    // A card opened 70 days before the year with a habit of 2 a week adds 20 swipes. The min ends
    // the count at the card's last day if that lies before the year.
    if (m.opened < m_first)
        older = std::llround(perWeek * static_cast<double>(std::min(m_first, to + 1) - m.opened) / 7.0);
    m.swipes = static_cast<long long>(m.visits.size()) + older;
}

void Club::planPayments(Member& m) {
    // The card bought at joining, renewals, and stored-value recharges.
    const cat::CardType& type = *m.type;
    // A type without a price leaves no payment for joining.
    if (m.price.cents() != 0)
        m.payments.push_back({at(m.joined, shopSecond()), m.price, Money(),
                              QStringLiteral("续费等级：") + m.typeName, QStringLiteral("添加会员时续费"),
                              false});
    m.visitsLeft = type.visits;
    if (type.visits > 0) {
        // A counted card is bought again when its visits run out, just before the next visit.
        const long long used = static_cast<long long>(m.visits.size());
        // Rounds up to whole cards: 25 visits on a card of 10 need (25 + 9) / 10 = 3 cards and
        // leave 5 visits. Without any visits the max still counts the one card bought.
        const long long cards = std::max(1LL, (used + type.visits - 1) / type.visits);
        m.visitsLeft = cards * type.visits - used;
        // With 10 visits per card the second card is paid just before visit index 10, the eleventh
        // visit. The index stays inside the list because the last card has at least one visit on
        // it.
        for (long long k = 1; k < cards; ++k)
            m.payments.push_back({m.visits[static_cast<size_t>(k * type.visits)] - m_rng.between(60, 600),
                                  m.price, Money(), QStringLiteral("交费等级：") + m.typeName, QString(),
                                  false});
    }
    for (int k = 1; k <= m.renewals; ++k) {
        // Renewed up to a week before the running term ends. The clamp keeps the payment from
        // falling before the joining day or after yesterday.
        const Day d =
            std::clamp(m.opened + static_cast<Day>(k) * type.days - m_rng.between(0, 7), m.joined, m_last);
        m.payments.push_back({at(d, shopSecond()), m.price, Money(),
                              QStringLiteral("交费等级：") + m.typeName, QString(), false});
    }
    // A type with neither visits nor days lives from its balance alone.
    const bool storedValueCard = type.visits == 0 && type.days == 0;
    // An opened stored-value card is charged one to three times, an unopened one exactly once. Of
    // the other members, 15 percent charge their card once.
    const int recharges = storedValueCard ? (m.opened ? static_cast<int>(m_rng.between(1, 3)) : 1)
                                          : (m_rng.chance(0.15) ? 1 : 0);
    // The tier picks the same position in both arrays below: tier 2 pays 1000 yuan and is credited
    // 1150.
    static const Weighted tiers{3, 4, 2, 1};
    static const int amounts[] = {200, 500, 1000, 2000};
    static const int bonuses[] = {0, 50, 150, 400};
    // Recharges other than the first on a stored-value card are placed no later than the last
    // visit day, so a member who stopped coming does not go on paying.
    const Day lastActive = m.visits.empty() ? m_last : m.visits.back() / kDaySeconds;
    for (int k = 0; k < recharges; ++k) {
        const int t = tiers.pick(m_rng);
        const Moment when =
            storedValueCard && k == 0
                ? at(m.joined, shopSecond())
                : at(m_rng.between(std::max(m.joined, m_first), std::max(m.joined, lastActive)),
                     shopSecond());
        m.payments.push_back({when, Money::fromCents(amounts[t] * 100LL),
                              Money::fromCents(bonuses[t] * 100LL), QStringLiteral("会员交费"), QString(),
                              true});
    }
    // Needed by settle(), which goes through the payments once with a single index.
    std::sort(m.payments.begin(), m.payments.end(),
              [](const Payment& a, const Payment& b) { return a.at < b.at; });
}

void Club::planPurchases(Member& m) {
    // A drink or a towel after a visit, at the member's discount.
    if (m.visits.empty()) return;
    const int count = static_cast<int>(m_rng.between(0, 7));
    // write() rounds the discount in the same way, so the rate stored with a sale is the one its
    // amount was computed with.
    const double rate = core::roundHalfEven(m.type->discount, 2);
    for (int k = 0; k < count; ++k) {
        const Moment visit = m.visits[static_cast<size_t>(m_rng.index(m.visits.size()))];
        Moment when = visit + m_rng.between(300, 5400);
        // A purchase at 22:30 or later moves to one minute after the visit: a visit at 21:50 with
        // a delay of 45 minutes buys at 21:51 instead of 22:35.
        if (when % kDaySeconds >= 22 * 3600 + 1800) when = visit + 60;
        Purchase p{when, {}, Money()};
        // The second draw is made only if the first fails: 60 percent buy one line, 30 percent two
        // and 10 percent three.
        const int lines = m_rng.chance(0.6) ? 1 : m_rng.chance(0.75) ? 2 : 3;
        for (int l = 0; l < lines; ++l) {
            const int g = m_goodsWeights.pick(m_rng);
            // An article drawn twice is skipped, so a purchase may have fewer lines than planned.
            // It is never empty, because the first line has nothing to collide with.
            if (std::any_of(p.lines.begin(), p.lines.end(), [g](const Line& x) { return x.goods == g; }))
                continue;
            const cat::Goods& item = cat::goods()[static_cast<size_t>(g)];
            const int quantity = m_rng.chance(0.8) ? 1 : static_cast<int>(m_rng.between(1, item.maxQuantity));
            const Money amount = Money::lineAmount(Money::fromCents(item.priceCents), quantity, rate);
            p.lines.push_back({g, quantity, amount});
            p.total += amount;
        }
        m.purchases.push_back(std::move(p));
    }
    // Sorted first, so that the pass below can push equal moments apart: 100, 100, 100 becomes
    // 100, 101, 102. Its <= also catches a purchase that the shift before it has overtaken.
    std::sort(m.purchases.begin(), m.purchases.end(),
              [](const Purchase& a, const Purchase& b) { return a.at < b.at; });
    // One checkout per moment, so a money row and its sales rows share their time.
    for (size_t k = 1; k < m.purchases.size(); ++k)
        if (m.purchases[k].at <= m.purchases[k - 1].at) m.purchases[k].at = m.purchases[k - 1].at + 1;
}

void Club::settle(Member& m) {
    // Payments and purchases in time order: the balance at each checkout decides how it is
    // paid, as the checkout window allows (stored value only up to the balance).
    size_t next = 0;
    // next lives outside the lambda, so each payment is credited once over all calls. Only
    // payments strictly before the moment count; one in the same second comes too late for that
    // checkout.
    auto creditUntil = [&](Moment until) {
        for (; next < m.payments.size() && m.payments[next].at < until; ++next)
            if (m.payments[next].storedValue) m.balance += m.payments[next].amount + m.payments[next].bonus;
    };
    for (const Purchase& p : m.purchases) {
        creditUntil(p.at);
        Checkout co{&p, Money(), Money(), Money(), "现金结帐"};
        // The chance is drawn only when the card covers the whole purchase. If it fails, the test
        // of the next branch fails as well and the purchase goes to credit card or cash.
        if (m.balance.cents() > 0 && m.balance >= p.total && m_rng.chance(0.85)) {
            co.card = p.total;
            co.mode = "储值卡结帐";
        } else if (m.balance.cents() > 0 && m.balance < p.total && m_rng.chance(0.5)) {
            // Uses the card up and pays the rest in cash: with 30 yuan on the card and 45 to pay,
            // card gets 30, cash 15, and the balance drops to 0.
            co.card = m.balance;
            co.cash = p.total - m.balance;
            co.mode = "联合结帐";
        } else if (m_rng.chance(0.3)) {
            co.credit = p.total;
            co.mode = "信用卡结帐";
        } else {
            co.cash = p.total;
        }
        m.balance -= co.card;
        m.spent += p.total;
        // Only whole points per checkout: at a rate of 10 yuan a purchase of 25.90 gives 2, and
        // the remainder is not carried to the next one.
        if (m_pointsRate.cents() > 0) m.points += p.total.cents() / m_pointsRate.cents();
        m.checkouts.push_back(co);
    }
    // Credits the recharges made after the last purchase; without this the stored balance would
    // lack them.
    creditUntil(std::numeric_limits<Moment>::max());
}

void Club::rentLocker(Member& m) {
    // Some of the members who still come rent a locker; one rental in ten is overdue.
    const bool current = !m.disabled && !(m.lapsed && !m.expiry) && (!m.expiry || m.expiry > m_today);
    // current leaves out cancelled cards, expired cards and lapsed members without an expiry. The
    // checks run in this order, so a member who cannot rent spends no draw.
    if (!current || m_freeLockers.empty() || !m_rng.chance(m_rentChance)) return;
    Locker& l = m_lockers[static_cast<size_t>(m_freeLockers.back())];
    // Removing the locker from the free list keeps it from being rented twice.
    m_freeLockers.pop_back();
    // Terms and rents share their positions: 90 days cost 80 yuan.
    static const int terms[] = {30, 90, 180, 365};
    static const int rents[] = {30, 80, 150, 280};
    static const Weighted termWeights{4, 3, 2, 2};
    const int t = termWeights.pick(m_rng);
    // One in ten starts more than a full term ago, so the rental ended 1 to 20 days before today.
    // The others end at least one day after today.
    Day start = m_rng.chance(0.1) ? m_today - m_rng.between(1, 20) - terms[t]
                                  : m_today - m_rng.between(0, terms[t] - 1);
    // No rental starts before the member joined or later than yesterday. The end is computed
    // afterwards, so the term keeps its length, but a rental planned as overdue can become a
    // running one for a recent member.
    start = std::clamp(start, m.joined, m_last);
    const Day end = start + terms[t];
    l.state = QStringLiteral("已租");
    l.card = m.card;
    l.member = m.name;
    l.end = end;
    m.locker = l.code;
    m_rentals.add({m.card, m.name, l.code, l.name, QStringLiteral("租用"), dateValue(start), dateValue(start),
                   dateValue(end), moneyValue(Money::fromCents(rents[t] * 100LL)), moneyValue(l.deposit),
                   QString(), m.typeName});
    ++m_sum.rentedLockers;
}

void Club::write(const Member& m, int i) {
    // The introducer earns points once, for every so many yuan of the new member's card.
    QString introducer, introducerCard;
    // From the twentieth position on, m_refs is certain to have entries. The member's own entry is
    // added further down, so nobody can introduce themselves.
    if (i >= 20 && m_rng.chance(0.05)) {
        const MemberRef& ref = m_refs[static_cast<size_t>(m_rng.index(m_refs.size()))];
        introducer = ref.name;
        introducerCard = ref.card;
        const long long per = std::llround(m_referralRate.yuan());
        // Whole points only: at a rate of 10 yuan a card of 1280 gives 128 points. A price below
        // the rate gives none, and the update is skipped.
        if (per > 0 && std::llround(m.price.yuan()) / per > 0)
            m_addPoints.add({static_cast<double>(std::llround(m.price.yuan()) / per), ref.card});
    }
    // The value kept for the 15 percent of members without a known birthday.
    QString birthday = QStringLiteral("00-00");
    if (!m_rng.chance(0.15)) {
        // February has 28 days here because the birthday is stored without a year, so each date
        // drawn exists in every year.
        static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int month = static_cast<int>(m_rng.between(1, 12));
        birthday = QStringLiteral("%1-%2")
                       .arg(month, 2, 10, QLatin1Char('0'))
                       .arg(m_rng.between(1, monthDays[month - 1]), 2, 10, QLatin1Char('0'));
    }
    const QString coach = !m_coaches.empty() && m_rng.chance(0.4)
                              ? m_coaches[static_cast<size_t>(m_rng.index(m_coaches.size()))]
                              : QString();
    const QString advisor = !m_advisors.empty() && m_rng.chance(0.7)
                                ? m_advisors[static_cast<size_t>(m_rng.index(m_advisors.size()))]
                                : QString();
    const QString fixedPhone =
        m_rng.chance(0.25)
            ? QStringLiteral("0571-8%1").arg(m_rng.between(0, 9999999), 7, 10, QLatin1Char('0'))
            : QString();

    // Goes in with final totals, after all planning. The points alone can still grow, when a later
    // member names this one as introducer.
    m_memberRows.add({m.card,
                      m.name,
                      m.typeName,
                      mobile(),
                      fixedPhone,
                      dateValue(m.joined),
                      dateValue(m.opened),
                      dateValue(m.expiry),
                      m.disabled ? QStringLiteral("禁用") : QStringLiteral("可用"),
                      QString(),
                      birthday,
                      m.male ? QStringLiteral("男") : QStringLiteral("女"),
                      coach,
                      m.locker,
                      advisor,
                      text(m_rng.pick(cat::fitnessGoals())),
                      introducer,
                      introducerCard,
                      QString(),
                      QString(),
                      moneyValue(m.spent),
                      m.swipes,
                      static_cast<double>(m.points),
                      moneyValue(m.balance),
                      m.visitsLeft,
                      m.type->days,
                      moneyValue(m.price)});
    m_refs.push_back({m.card, m.name, m.typeIndex, m.joined});

    for (const Payment& p : m.payments)
        m_payments.add({momentValue(p.at), m.card, m.name, moneyValue(p.amount), moneyValue(p.bonus), p.text,
                        m_operator, p.remark});
    for (Moment v : m.visits)
        m_visits.add({m.card, m.name, m.typeName, momentValue(v), m_operator});
    const double rate = core::roundHalfEven(m.type->discount, 2);
    for (const Checkout& co : m.checkouts) {
        const QVariant when = momentValue(co.purchase->at);
        const Day day = co.purchase->at / kDaySeconds;
        // One money row per checkout splits the total into card, cash and credit card. It uses the
        // same moment as the sales rows below, which ties them together.
        m_moneyRows.add({m.card, m.name, moneyValue(co.card), moneyValue(co.cash), moneyValue(co.credit),
                         when, m_operator});
        for (const Line& l : co.purchase->lines) {
            const cat::Goods& item = cat::goods()[static_cast<size_t>(l.goods)];
            const QVariant unitPrice = moneyValue(Money::fromCents(item.priceCents));
            // Only goods with counted stock leave a movement and enter the monthly sales, from
            // which restock() works out what had to be bought. The sales row is written either
            // way.
            if (item.stocked) {
                m_soldByMonth[static_cast<size_t>(l.goods)][static_cast<size_t>(monthIndex(day))] +=
                    l.quantity;
                m_movements.add({dateValue(day), QStringLiteral("商品销售"), text(item.code), text(item.name),
                                 text(item.unit), unitPrice, -static_cast<double>(l.quantity), rate,
                                 moneyValue(-l.amount), m_operator});
            }
            m_sales.add({when, m.card, m.name, text(item.code), text(item.name), text(item.unit), unitPrice,
                         static_cast<double>(l.quantity), rate, moneyValue(l.amount), m_operator,
                         QString::fromUtf8(co.mode), QString()});
        }
        ++m_sum.checkouts;
    }
}

void Club::lessons(const Member& m) {
    // About one regular in eight trains with a coach: packs of 10, 20 or 30 lessons bought on
    // a visit, now and then two lessons given with one; one lesson taken on most later visits,
    // from the oldest pack that has lessons left (a consumption uses one purchase only).
    Rng& r = m_lessonRng;
    // The chance comes last and is drawn only for members who qualify. At least six visits also
    // guarantee that the index for the purchases below has a range to draw from.
    if (m.disabled || m.visits.size() < 6 || m_coaches.empty() || !r.chance(0.12)) return;
    // Without any personal trainers the ordinary coaches take the lessons.
    const std::vector<QString>& coaches = m_trainers.empty() ? m_coaches : m_trainers;
    const QString usual = coaches[static_cast<size_t>(r.index(coaches.size()))];
    const int packs = r.chance(0.7) ? 1 : r.chance(0.75) ? 2 : 3;
    std::vector<size_t> buyAt;
    // The range leaves out the last visit, so at least one visit follows each purchase on which a
    // lesson could be taken.
    for (int k = 0; k < packs; ++k)
        buyAt.push_back(static_cast<size_t>(r.index(m.visits.size() - 1)));
    std::sort(buyAt.begin(), buyAt.end());
    // Two purchases drawn for the same visit become one. With {3, 3, 7} left as it was, the loop
    // would wait for the second 3 after passing it and never reach 7.
    buyAt.erase(std::unique(buyAt.begin(), buyAt.end()), buyAt.end());

    static const int sizes[] = {10, 20, 30};
    // Prices are per lesson and fall with the size of the pack: 10 at 200 yuan, 20 at 180, 30 at
    // 160.
    static const int prices[] = {200, 180, 160};
    std::vector<LessonPack> bought;
    size_t nextBuy = 0;
    long long uses = 0;
    for (size_t v = 0; v < m.visits.size(); ++v) {
        const Day day = m.visits[v] / kDaySeconds;
        if (nextBuy < buyAt.size() && buyAt[nextBuy] == v) {
            ++nextBuy;
            const QString coach = r.chance(0.8) ? usual : coaches[static_cast<size_t>(r.index(coaches.size()))];
            const int size = static_cast<int>(r.between(0, 2));
            bought.push_back({day, coach, Money::fromCents(prices[size] * 100LL), sizes[size], sizes[size]});
            // The gift stands behind the pack it came with, so its two lessons are used after the
            // paid ones. The price of 0 is what marks it as a gift when the rows are written.
            if (r.chance(0.15)) bought.push_back({day, coach, Money(), 2, 2});
            continue;
        }
        if (!r.chance(0.65)) continue;
        // Packs were added in the order of the visits, so the first with lessons left is the
        // oldest.
        const auto pack = std::find_if(bought.begin(), bought.end(), [](const LessonPack& p) { return p.left > 0; });
        if (pack == bought.end()) continue;
        // Two lessons are taken only from a pack that still has two, so left never goes below 0
        // and a use does not spread over two packs.
        const int taken = pack->left >= 2 && r.chance(0.1) ? 2 : 1;
        pack->left -= taken;
        m_lessonUses.add({dateValue(day), m.card, m.name, static_cast<double>(taken), pack->coach, QString(),
                          m_operator});
        ++uses;
    }
    // Written after all visits, because the copy needs the final number of lessons left.
    for (const LessonPack& p : bought) {
        const bool gift = p.price.cents() == 0;
        const Money total = Money::fromCents(p.price.cents() * p.lessons);
        const QString state = gift ? QStringLiteral("赠送") : QStringLiteral("购买");
        m_lessonRows.add({dateValue(p.day), m.card, m.name, p.coach, moneyValue(p.price),
                          static_cast<double>(p.lessons), moneyValue(total), state, QString(), m_operator});
        // insertedId() is evaluated before this add() runs, so it still gives the id of the
        // journal row just written. An insert between the two calls would break the link.
        m_lessonCopies.add({m_c.insertedId(), dateValue(p.day), m.card, m.name, p.coach, moneyValue(p.price),
                            static_cast<double>(p.left), moneyValue(total), state, QString(), m_operator});
    }
}

void Club::pastRentals() {
    // Earlier rentals of lockers that are free now: a cancelled rental and its return.
    for (Locker& l : m_lockers) {
        // Rented, damaged and occupied lockers are passed over. The check for an empty m_refs
        // comes before the draws, so a club without members gets no past rentals.
        if (l.state != QStringLiteral("可用") || m_refs.empty() || !m_rng.chance(0.35)) continue;
        const MemberRef& ref = m_refs[static_cast<size_t>(m_rng.index(m_refs.size()))];
        const int term = m_rng.chance(0.5) ? 30 : 90;
        const Day lo = std::max(ref.joined, m_today - 700);
        // The rental then ended at least 60 days ago, and with the return up to 5 days later
        // everything lies well in the past. A member who joined after this day leaves the range
        // empty and the locker is skipped.
        const Day hi = m_today - 60 - term;
        if (hi < lo) continue;
        const Day start = m_rng.between(lo, hi);
        const Day end = start + term;
        const Day back = end + m_rng.between(0, 5);
        const QString type = QString::fromUtf8(cat::cardTypes()[static_cast<size_t>(ref.type)].name);
        m_rentals.add({ref.card, ref.name, l.code, l.name, QStringLiteral("注销"), dateValue(start),
                       dateValue(start), dateValue(end),
                       moneyValue(Money::fromCents(term == 30 ? 3000 : 8000)), moneyValue(l.deposit),
                       QString(), type});
        // The return books the deposit with a minus sign, so the deposits of the two rows cancel
        // out.
        m_rentals.add({ref.card, ref.name, l.code, l.name, QStringLiteral("退柜"), dateValue(back),
                       QVariant(), QVariant(), moneyValue(Money()), moneyValue(-l.deposit), QString(), type});
    }
}

// Runs after the members, since only then are the tenants and the end of each rental known. A free
// locker has end 0 and gets no date.
void Club::insertLockers() {
    Rows rows(m_c, kInsertLocker);
    for (const Locker& l : m_lockers)
        rows.add(
            {l.code, l.name, moneyValue(l.deposit), l.state, l.card, l.member, dateValue(l.end), l.remark});
    m_sum.lockers = rows.count();
}

void Club::restock() {
    // Stock counted goods are bought in on the first of every month, in whole packs, enough for
    // that month's sales; the year starts with an opening purchase and two packs to spare.
    Rows stock(m_c, kUpdateStock);
    const auto items = cat::goods();
    for (size_t g = 0; g < items.size(); ++g) {
        const cat::Goods& item = items[g];
        if (!item.stocked) continue;
        long long bought = 0, sold = 0;
        const std::vector<long long>& months = m_soldByMonth[g];
        for (size_t m = 0; m < months.size(); ++m) {
            // Rounds up to whole packs: 30 sold in packs of 24 gives (30 + 23) / 24 * 24 = 48. A
            // month without sales stays at 0 and buys nothing, except the first, which gets the
            // two spare packs.
            long long quantity = (months[m] + item.pack - 1) / item.pack * item.pack;
            if (m == 0) quantity += 2LL * item.pack;
            sold += months[m];
            if (quantity == 0) continue;
            bought += quantity;
            // The opening purchase is dated the day before the year starts, so the goods are there
            // before the first sale.
            Day day = m_first - 1;
            if (m > 0) {
                const QDate first = QDate::fromJulianDay(m_first);
                // Counts months from the first day of the starting month: a year starting on 20
                // May has its purchase for m = 1 on 1 June.
                day = QDate(first.year(), first.month(), 1).addMonths(static_cast<int>(m)).toJulianDay();
            }
            const Money cost = Money::fromCents(item.costCents);
            m_movements.add({dateValue(day), QStringLiteral("采购进货"), text(item.code), text(item.name),
                             text(item.unit), moneyValue(cost), static_cast<double>(quantity), 1.0,
                             moneyValue(Money::lineAmount(cost, static_cast<double>(quantity), 1.0)),
                             m_operator});
            // Now and then a quarter of a pack goes back to the supplier a week after the
            // delivery (faulty or near its date): less than the two packs bought to spare.
            if ((g + m) % 5 == 0 && quantity >= item.pack && day + 7 < m_today) {
                // A pack of 24 sends back 6; the max makes small packs send back at least one
                // piece.
                const long long back = std::max(1, item.pack / 4);
                // Taken off before the totals are written, so the stock figure agrees with the
                // movements.
                bought -= back;
                m_movements.add({dateValue(day + 7), QStringLiteral("采购退货"), text(item.code), text(item.name),
                                 text(item.unit), moneyValue(cost), -static_cast<double>(back), 1.0,
                                 moneyValue(Money::lineAmount(cost, static_cast<double>(back), 1.0)),
                                 m_operator});
            }
        }
        // What remains is the two spare packs plus the surplus from rounding up, less the returns.
        stock.add({static_cast<double>(bought - sold), static_cast<double>(sold), text(item.code)});
    }
}

Summary Club::run() {
    QElapsedTimer timer;
    timer.start();
    // Checked before the transaction opens, so a database that already holds club data is refused
    // before any row is written.
    for (const char* table : kClubTables) {
        const QString name = QString::fromUtf8(table);
        if (db::scalar(m_c, QStringLiteral("select count(*) from [%1]").arg(name)).toLongLong() > 0)
            throw core::Error(
                QStringLiteral("数据库中已有俱乐部数据（表 %1 不为空），演示俱乐部只能填入新建的空数据库。")
                    .arg(name));
    }
    if (m_members < 0) throw core::Error(QStringLiteral("会员人数不能为负数。"));

    db::Transaction tx(m_c);
    // A larger page cache while the journals are written: their date indexes grow in random order.
    if (db::FileEngine* file = m_c.fileEngine()) file->setCacheSize(262144);
    clubInfo();
    cardTypes();
    staff();
    goods();
    planLockers();
    // Aims at a progress line per tenth of the members. With fewer than ten the division gives 0,
    // and the max keeps the modulo below from dividing by it.
    const int step = std::max(1, m_members / 10);
    for (int i = 0; i < m_members; ++i) {
        member(i);
        if (m_log && (i + 1) % step == 0) {
            *m_log << QStringLiteral("会员 %1/%2，用时 %3 秒")
                          .arg(i + 1)
                          .arg(m_members)
                          .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
                   << Qt::endl;
        }
    }
    // These three need all members done: past rentals pick from m_refs, locker rows carry the
    // tenants, and restock() needs the complete monthly sales.
    pastRentals();
    insertLockers();
    restock();
    tx.commit();
    if (db::FileEngine* file = m_c.fileEngine()) file->setCacheSize(65536);
    m_c.checkpoint();

    // Read after restock(), because the movements count covers the sales and the purchases alike.
    m_sum.members = m_memberRows.count();
    m_sum.visits = m_visits.count();
    m_sum.payments = m_payments.count();
    m_sum.salesLines = m_sales.count();
    m_sum.stockMovements = m_movements.count();
    m_sum.lessonPurchases = m_lessonRows.count();
    m_sum.lessonUses = m_lessonUses.count();
    m_sum.seconds = static_cast<double>(timer.elapsed()) / 1000.0;
    return m_sum;
}

} // namespace

Summary fill(db::Connection& c, int members, QTextStream* log) {
    Club club(c, members, log);
    return club.run();
}

// Each arg() replaces the lowest marker still in the text, so the calls must follow the numbers %1
// to %15. Moving a figure within the sentence needs no change to the calls.
QString summaryText(const Summary& s) {
    return QStringLiteral(
               "演示俱乐部已生成，用时 %1 秒：\n"
               "  会员卡类型 %2 种，员工 %3 名，商品类别 %4 个，商品 %5 种，衣柜 %6 个（已租 %7 个）\n"
               "  会员 %8 名，来访 %9 次，交费 %10 笔，消费 %11 单（明细 %12 行），库存变动 %13 行\n"
               "  私教购买 %14 笔，私教消费 %15 次\n")
        .arg(s.seconds, 0, 'f', 1)
        .arg(s.cardTypes)
        .arg(s.staff)
        .arg(s.categories)
        .arg(s.goods)
        .arg(s.lockers)
        .arg(s.rentedLockers)
        .arg(s.members)
        .arg(s.visits)
        .arg(s.payments)
        .arg(s.checkouts)
        .arg(s.salesLines)
        .arg(s.stockMovements)
        .arg(s.lessonPurchases)
        .arg(s.lessonUses);
}

// Counts the rows per table in the order of the schema and leaves out tables marked as scratch.
// The main. prefix ties each count to that schema.
std::vector<std::pair<QString, long long>> tableCounts(db::Connection& c) {
    std::vector<std::pair<QString, long long>> counts;
    for (const db::schema::Table& t : db::schema::tables()) {
        if (t.scratch) continue;
        const QString name = QString::fromUtf8(t.name);
        counts.emplace_back(
            name, db::scalar(c, QStringLiteral("select count(*) from main.[%1]").arg(name)).toLongLong());
    }
    return counts;
}

} // namespace demo
