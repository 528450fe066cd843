#pragma once
// The demo club: card types, staff, goods, lockers and members with a year of visits,
// payments, purchases and personal training, written into a new, empty database.
#include <QString>
#include <utility>
#include <vector>

class QTextStream;

namespace db {
class Connection;
}

namespace demo {

struct Summary {
    long long cardTypes = 0;
    long long staff = 0;
    long long categories = 0;
    long long goods = 0;
    long long lockers = 0;
    long long rentedLockers = 0;
    long long members = 0;
    long long visits = 0;
    long long payments = 0;
    long long checkouts = 0;
    long long salesLines = 0;
    long long stockMovements = 0;
    long long lessonPurchases = 0; // 购买私教 rows, gifts among them
    long long lessonUses = 0;      // 私教消费 rows
    double seconds = 0;
};

// Fills the club into `c` in one transaction: the same number of members on the same day
// gives the same club. Visits, payments and purchases fall in the year before
// core::today(). Progress goes to `log` when given. Throws core::Error, with nothing
// written, when the database already holds club data (card types, staff, goods,
// lockers or members).
Summary fill(db::Connection& c, int members, QTextStream* log = nullptr);

// A few lines saying what fill() wrote.
QString summaryText(const Summary& s);

// Rows of every table of the file (the scratch tables left out), in schema order.
std::vector<std::pair<QString, long long>> tableCounts(db::Connection& c);

} // namespace demo
