#pragma once
// Member entry (会员信息录入): the checks of a new or edited member and their writes.
// Adding a member sells the card: the member row, the payment for the card's price, the
// locker chosen in the window and the introducer's points are written together.
#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {
class DataModule;
class Dataset;
}

namespace members {

// What the entry window holds, as typed (texts are trimmed when stored).
struct MemberEntry {
    QString card;
    QString name;
    QString type;
    QString mobile;
    QString phone;
    QDate joined;
    int visits = 0; // 有效次数 shown
    int days = 0;   // 有效天数 shown
    core::Money price;
    QString password;
    QString confirm;
    QString month; // birthday month box
    QString day;   // birthday day box
    QString sex;
    QString coach;
    QString locker; // 衣柜编号 box
    QString consultant;
    QString needs;
    QString introducer;     // 介绍人 (name)
    QString introducerCard; // 介绍人卡号
    QString remark;
    QString photo; // full path or empty
};

// The controls a refusal puts the focus on.
enum class Field { None, Card, Name, Type, Password, Month, Day };

struct Refusal {
    QString message;         // empty: the entry passes
    bool warning = false;    // warning icon rather than the error icon
    Field focus = Field::None;
    bool clearBirthday = false; // both birthday boxes are emptied
    bool refused() const { return !message.isEmpty(); }
};

// The birthday rules alone (an empty box counts as 0).
Refusal checkBirthday(const QString& month, const QString& day);
// "03-07"; "00-00" when no birthday was entered. Only for boxes that passed the check.
QString birthdayText(const QString& month, const QString& day);

// Every check of "确定", in order; the card's existence only when adding.
Refusal checkEntry(db::DataModule& dm, const MemberEntry& e, bool adding);

// Adds the member in one transaction: member row; payment when the price is not 0; the
// locker rental from the 临时衣柜出租 row when a locker was chosen; the introducer's
// points. Throws core::Error (nothing written) when the engine refuses any of them.
void addMember(db::DataModule& dm, const MemberEntry& e, const QString& operatorName, const QDateTime& now);

// Updates the personal data of the card's member in one transaction. Both password
// boxes empty keep the stored password.
void modifyMember(db::DataModule& dm, const MemberEntry& e);

// The member's row of 会员信息, every column, in the data module's scratch query (valid
// until its next use); empty when no member has the card.
db::Dataset& memberRow(db::DataModule& dm, const QString& card);

// The points an introducer earns for a card of `price`: the price over 介绍积分, both
// rounded to whole numbers first, the remainder dropped; 0 when the setting rounds to 0.
long long introducerPoints(core::Money price, double perPoint);

} // namespace members
