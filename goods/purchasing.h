#pragma once
// Purchasing and purchase returns: the lines collected in the scratch table 选择商品
// (numbered 1..n in entry order, renumbered after a delete) and their confirmation, which
// writes one stock movement per line and moves the goods' stock, all in one transaction.
#include "core/money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class DataModule;
class Dataset;
}

namespace goods {

enum class Direction { Purchase, Return };

// "采购进货" / "采购退货"
QString movementKind(Direction d);

struct Line {
    QString code;
    QString name;
    QString unit;
    core::Money price;
    double quantity = 0;
    core::Money total;
};

// price x quantity, rounded to the cent by the one money rule.
core::Money lineTotal(core::Money price, double quantity);

// The quantity box: empty counts as 0 for the total; a text that is no number reads as
// nullopt.
std::optional<double> quantityOf(const QString& text);
// The refusal of the line dialog's "确定" for a quantity text; empty when it is good.
QString quantityProblem(const QString& text, Direction d);
// The refusal of the line dialog's "确定": the quantity's, else that of a price x quantity
// beyond whole cents (Money::lineFits); empty when the line is good.
QString lineProblem(const QString& quantityText, core::Money price, Direction d);

// What the line dialog shows of the goods item beside the line.
struct GoodsFacts {
    core::Money cost; // 预设进价, the reference price
    double stock = 0;
    QString remark;
};
std::optional<GoodsFacts> goodsFacts(db::DataModule& dm, const QString& code);

// Empties 选择商品 (a window opening).
void clearLines(db::DataModule& dm);
// Appends a line numbered (lines before) + 1; returns its number. addLine and changeLine
// throw core::Error, nothing written, for a price x quantity beyond whole cents.
int addLine(db::DataModule& dm, const Line& line);
// Sets the price, quantity and total of line `number`.
void changeLine(db::DataModule& dm, int number, core::Money price, double quantity);
// Deletes line `number` and numbers the rest 1..n in table order.
void deleteLine(db::DataModule& dm, int number);

// Writes every line of 选择商品, first to last: a movement row dated `today` (a return
// with its quantity negated, the amount positive in both kinds) and the goods' stock
// moved by the line's quantity. One transaction: an engine error leaves movements and
// stock as they were. Returns the number of lines written.
int confirmLines(db::DataModule& dm, Direction d, const QString& operatorName, const QDate& today);

// Opens the price history of the item (ADOQ_jhls, or ADOQ_thls for returns), newest first.
db::Dataset& openHistory(db::DataModule& dm, Direction d, const QString& code);

} // namespace goods
