/*
 * Reads, checks, saves and deletes the membership card types, and turns their time slots into
 * text. saveCardType() chains the other parts: checkCardType() for empty or duplicate keys,
 * storedValues() to convert the typed text, then the SQL and the action log, all before one
 * commit. Problems come back in two ways: a CardTypeProblem for code and name, a thrown
 * core::Error for malformed numbers or times. Members refer to a type by its name, which is why
 * the name stays fixed after adding and is what the in-use check looks for.
 */
#include "settings/cardtypes.h"

#include "core/errors.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "ops/actionlog.h"

namespace settings {
namespace {

// findCardType() reads these columns by position, 0 for 编号 up to 11 for 时间3; a change of order
// here must be made there too.
const QString kFindByName = QStringLiteral(
    "select [编号],[类型编号],[类型名称],[有效次数],[有效天数],[售价],[折扣率],[是否有时间段],[时间段类型],[时间1],"
    "[时间2],[时间3] from [会员卡类型] where [类型名称]=:lxmc");
const QString kCodeExists = QStringLiteral("select * from [会员卡类型] where [类型编号]=:lxbh");
const QString kNameExists = QStringLiteral("select * from [会员卡类型] where [类型名称]=:lxmc");
const QString kInsert = QStringLiteral(
    "insert into [会员卡类型] ([类型编号],[类型名称],[有效次数],[有效天数],[售价],[折扣率],[是否有时间段],[时间段类型],"
    "[时间1],[时间2],[时间3]) values(:lxbh,:lxmc,:yxcs,:yxts,:sj,:zkl,:sjd,:sjdlx,:sj1,:sj2,:sj3)");
// Uses the same parameter names as kInsert plus :bh, so saveCardType() can build one map for both.
const QString kUpdate = QStringLiteral(
    "update [会员卡类型] set [类型编号]=:lxbh,[类型名称]=:lxmc,[有效次数]=:yxcs,[有效天数]=:yxts,[售价]=:sj,"
    "[折扣率]=:zkl,[是否有时间段]=:sjd,[时间段类型]=:sjdlx,[时间1]=:sj1,[时间2]=:sj2,[时间3]=:sj3 where [编号]=:bh");
const QString kStoredNames = QStringLiteral("select [类型编号],[类型名称] from [会员卡类型] where [编号]=:bh");
const QString kInUse = QStringLiteral("select * from [会员信息] where [会员类型]=:hylx");
const QString kDelete = QStringLiteral("delete from [会员卡类型] where [编号]=:bh");

// True when the query gives at least one row. The SQL must have exactly the one placeholder named
// by param.
bool exists(db::DataModule& dm, const QString& sql, const QString& param, const QString& value) {
    db::Statement st(dm.mainADOC, sql);
    st.bind(param, value);
    return st.next();
}

// Empty text counts as 0 and spaces around the number are ignored, so " 30 " gives 30. "12.5",
// letters or a value beyond the int range throw, which ends the save before anything is written.
int wholeNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok) throw core::Error(QStringLiteral("“%1”不是有效的整数！").arg(t));
    return v;
}

// The caller chooses what an empty box means; the discount rate passes 1.0.
double number(const QString& text, double empty) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return empty;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw core::Error(QStringLiteral("“%1”不是有效的数字！").arg(t));
    return v;
}

QString timeOfDay(const QString& text) {
    if (!isTimeOfDay(text)) throw core::Error(notATime(text));
    return text;
}

} // namespace

// Accepts exactly "hh:mm" from 00:00 to 23:59. "24:00" fails on the hour and "9:05" on the length.
bool isTimeOfDay(const QString& text) {
    // The length is tested first, because the at() calls here and below need all five characters
    // to exist.
    if (text.size() != 5 || text.at(2) != QLatin1Char(':')) return false;
    // Each digit is tested separately since toInt() would also accept a sign: "+9:05" has the
    // right length and would pass as hour 9.
    for (int i : {0, 1, 3, 4})
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9')) return false;
    return text.left(2).toInt() <= 23 && text.mid(3).toInt() <= 59;
}

QString notATime(const QString& text) { return QStringLiteral("“%1”不是有效的时间！").arg(text); }

QStringList cardTypeNames(db::DataModule& dm) {
    // By 编号: the unique index on the name would otherwise hand the names back sorted.
    db::Statement st(dm.mainADOC, QStringLiteral("select [类型名称] from [会员卡类型] order by [编号]"));
    QStringList names;
    while (st.next()) names << st.value(0).toString();
    return names;
}

std::optional<CardType> findCardType(db::DataModule& dm, const QString& name) {
    db::Statement st(dm.mainADOC, kFindByName);
    st.bind(QStringLiteral("lxmc"), name);
    if (!st.next()) return std::nullopt;
    CardType t;
    t.id = st.value(0).toLongLong();
    t.code = st.value(1).toString();
    t.name = st.value(2).toString();
    t.visits = st.value(3).toInt();
    t.days = st.value(4).toInt();
    t.price = core::Money::fromYuan(st.value(5).toDouble());
    // A missing rate reads as 1.0, the same value storedValues() gives an empty box.
    t.discount = st.value(6).isNull() ? 1.0 : st.value(6).toDouble();
    t.hasSlot = st.value(7).toLongLong() != 0;
    t.slotKind = st.value(8).toInt();
    t.time1 = st.value(9).toString();
    t.time2 = st.value(10).toString();
    t.time3 = st.value(11).toString();
    return t;
}

// Gives a daily slot as "08:00至12:00" and a weekday slot as the characters of the chosen days. No
// slot, or a kind other than these two, gives an empty text.
QString slotText(bool hasSlot, int kind, const QString& time1, const QString& time2, const QString& time3) {
    if (!hasSlot) return {};
    if (kind == kDailySlot) return time1 + QStringLiteral("至") + time2;
    if (kind == kWeekdaySlot) {
        static const QString names = QStringLiteral("一二三四五六七");
        QString out;
        // Position i of the mask belongs to character i of names, so "1010000" becomes "一三". The
        // second bound allows for a stored mask shorter than seven characters.
        for (int i = 0; i < 7 && i < time3.size(); ++i)
            if (time3.at(i) == QLatin1Char('1')) out += names.at(i);
        return out;
    }
    return {};
}

// Compares the trimmed code and name, the same form storedValues() saves. The first problem found
// is returned, code before name.
CardTypeProblem checkCardType(db::DataModule& dm, const CardTypeEntry& e, bool adding) {
    const QString code = e.code.trimmed();
    const QString name = e.name.trimmed();
    if (code.isEmpty()) return CardTypeProblem::EmptyCode;
    if (name.isEmpty()) return CardTypeProblem::EmptyName;
    // Only a new type is looked up: an existing one would find its own row, and saveCardType()
    // keeps its stored code and name anyway.
    if (adding) {
        if (exists(dm, kCodeExists, QStringLiteral("lxbh"), code)) return CardTypeProblem::CodeExists;
        if (exists(dm, kNameExists, QStringLiteral("lxmc"), name)) return CardTypeProblem::NameExists;
    }
    return CardTypeProblem::None;
}

QString problemText(CardTypeProblem p) {
    switch (p) {
    case CardTypeProblem::EmptyCode: return QStringLiteral("类型编号不能为空！");
    case CardTypeProblem::EmptyName: return QStringLiteral("类型名称不能为空！");
    case CardTypeProblem::CodeExists: return QStringLiteral("该类型编号已存在！");
    case CardTypeProblem::NameExists: return QStringLiteral("该类型名称已存在！");
    case CardTypeProblem::None: break;
    }
    return {};
}

// Writes one character per day in array order, the order slotText() reads back: first and third
// day set give "1010000".
QString weekdayMask(const std::array<bool, 7>& days) {
    QString mask;
    for (bool d : days) mask += d ? QLatin1Char('1') : QLatin1Char('0');
    return mask;
}

// Converts the typed entry into the values of a row and throws on the first malformed one. The id
// is not filled in; saveCardType() passes it separately.
CardType storedValues(const CardTypeEntry& e) {
    CardType t;
    t.code = e.code.trimmed();
    t.name = e.name.trimmed();
    t.visits = wholeNumber(e.visits);
    t.days = wholeNumber(e.days);
    t.price = e.price;
    t.discount = number(e.discount, 1.0);
    // Without "使用时段" the row says kind 0 with empty times, whatever else was ticked.
    t.hasSlot = e.useSlot;
    if (e.useSlot && !e.weekly) {
        // Check-in compares these as "hh:nn" texts, so nothing else may be stored.
        t.slotKind = kDailySlot;
        t.time1 = timeOfDay(e.from);
        t.time2 = timeOfDay(e.to);
    } else if (e.useSlot) {
        // A weekly slot uses only time3; the daily times in the entry are neither checked nor
        // stored.
        t.slotKind = kWeekdaySlot;
        t.time3 = weekdayMask(e.weekdays);
    }
    return t;
}

// Returns None after a commit, or the problem found with nothing written. id is used only when
// adding is false. The transaction opens before the check, so the duplicate lookup and the insert
// belong to the same one.
CardTypeProblem saveCardType(db::DataModule& dm, const CardTypeEntry& e, bool adding, long long id) {
    db::Transaction tx(dm.mainADOC);
    const CardTypeProblem p = checkCardType(dm, e, adding);
    if (p != CardTypeProblem::None) return p;
    CardType t = storedValues(e);
    if (!adding) {
        // Members refer to a type by its name: a stored type keeps its code and name
        // whatever the boxes hold.
        db::Statement st(dm.mainADOC, kStoredNames);
        st.bind(QStringLiteral("bh"), id);
        if (st.next()) {
            t.code = st.value(0).toString();
            t.name = st.value(1).toString();
        }
    }
    QVariantMap params{{QStringLiteral("lxbh"), t.code},
                       {QStringLiteral("lxmc"), t.name},
                       {QStringLiteral("yxcs"), t.visits},
                       {QStringLiteral("yxts"), t.days},
                       {QStringLiteral("sj"), t.price.yuan()},
                       {QStringLiteral("zkl"), t.discount},
                       {QStringLiteral("sjd"), t.hasSlot},
                       {QStringLiteral("sjdlx"), t.slotKind},
                       {QStringLiteral("sj1"), t.time1},
                       {QStringLiteral("sj2"), t.time2},
                       {QStringLiteral("sj3"), t.time3}};
    QString summary;
    if (adding) {
        dm.run(kInsert, params);
        summary = QStringLiteral("增加会员类型 %1（%2），售价 %3").arg(t.name, t.code, t.price.text());
    } else {
        // The old row has to be read before the update, or the comparison below would find no
        // differences. t.name is the stored name at this point, so the lookup does not depend on
        // what was typed.
        const std::optional<CardType> old = findCardType(dm, t.name);
        params.insert(QStringLiteral("bh"), id);
        dm.run(kUpdate, params);
        QStringList changes;
        if (old) {
            // Slots are compared as display text, so one comparison covers the switch, the kind
            // and the times, and the log shows the same wording.
            const auto slot = [](const CardType& c) {
                return c.hasSlot ? slotText(true, c.slotKind, c.time1, c.time2, c.time3) : QStringLiteral("不限时段");
            };
            if (old->visits != t.visits)
                changes << ops::changed(QStringLiteral("有效次数"), QString::number(old->visits), QString::number(t.visits));
            if (old->days != t.days)
                changes << ops::changed(QStringLiteral("有效天数"), QString::number(old->days), QString::number(t.days));
            if (old->price != t.price) changes << ops::changed(QStringLiteral("售价"), old->price.text(), t.price.text());
            if (old->discount != t.discount)
                changes << ops::changed(QStringLiteral("折扣率"), QString::number(old->discount), QString::number(t.discount));
            if (slot(*old) != slot(t)) changes << ops::changed(QStringLiteral("有效时段"), slot(*old), slot(t));
        }
        // An unchanged type is still updated and logged, with "，无变化" in place of the list of
        // changes.
        summary = QStringLiteral("修改会员类型 ") + t.name +
                  (changes.isEmpty() ? QStringLiteral("，无变化") : QStringLiteral("：") + changes.join(QStringLiteral("；")));
    }
    // Logged before the commit: if this throws, commit() is not reached.
    ops::logAction(dm, {QStringLiteral("会员类型设置"), {}, summary, {}, {}, {}, {}});
    tx.commit();
    return CardTypeProblem::None;
}

bool cardTypeInUse(db::DataModule& dm, const QString& name) {
    return exists(dm, kInUse, QStringLiteral("hylx"), name);
}

// id selects the row to delete while name drives the in-use check, so both must come from the same
// card type.
bool deleteCardType(db::DataModule& dm, long long id, const QString& name) {
    db::Transaction tx(dm.mainADOC);
    // A type still held by a member is kept: the result is false, with no delete and no log entry.
    if (cardTypeInUse(dm, name)) return false;
    dm.run(kDelete, {{QStringLiteral("bh"), id}});
    ops::logAction(dm, {QStringLiteral("会员类型设置"), {}, QStringLiteral("删除会员类型 ") + name, {}, {}, {}, {}});
    tx.commit();
    return true;
}

} // namespace settings
