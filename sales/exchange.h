#pragma once
// Points exchange (兑换商品): exchangeable goods and membership days bought with the
// member's points. The basket is 临时兑换商品; saving and deleting a saved exchange are
// one transaction each, computed from the member's row as the transaction reads it.
// An exchange of membership days keeps the days it added (会籍天数), so that deleting it
// takes back exactly those days whatever the ratio is by then.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class DataModule;
}

namespace sales {

// The goods that stand for membership days.
inline constexpr const char* kMembershipItem = "积分换会籍";
inline constexpr const char* kMembershipCode = "000000";
bool isMembershipLine(const QString& name);

// 其它设置: every `points` (使用积分, P) buy `days` (兑换会籍, D) of membership.
struct ExchangeRatio {
    long long points = 0;
    long long days = 0;
};
ExchangeRatio readRatio(db::DataModule& dm);
// N = (x × D) div P; 0 when P is 0 (or not above 0).
long long daysFor(long long points, const ExchangeRatio& r);
// "使用1000积分可换30天会籍"
QString ratioText(const ExchangeRatio& r);
// "会籍增加75天，截止日期到2024-08-14"
QString membershipResultText(long long days, const QDate& expiry);

struct ExchangeLine {
    int number = 0; // 序号
    QString code, name;
    double quantity = 1;
    long long points = 0; // the line's points (quantity x unit points)
    QString remark;
};

// 所需积分 of a goods line: quantity (whole units) x unit points.
long long linePoints(double quantity, long long unitPoints);

void emptyExchangeBasket(db::DataModule& dm);
ExchangeLine addExchangeLine(db::DataModule& dm, const ExchangeLine& line);
void deleteExchangeLine(db::DataModule& dm, int number);
std::vector<ExchangeLine> exchangeLines(db::DataModule& dm);
long long exchangeTotal(const std::vector<ExchangeLine>& lines);

struct ExchangeSaved {
    long long points = 0;   // the member's points after the save
    QDate expiry;           // the member's expiry after the save (invalid: none)
    int lines = 0;
};

// Saves the basket for the member (today's date, the operator). Throws core::Error,
// nothing written: an empty basket ("请选择要兑换的商品！"), basket points above the
// member's points ("兑换商品所需积分大于余额积分，不能兑换！"), a missing member, an
// engine failure. A membership line's remark says the expiry it actually wrote.
ExchangeSaved saveExchange(db::DataModule& dm, const QString& card, const QString& operatorName,
                           const QDate& today);

struct ExchangeDeleted {
    long long points = 0;
    QDate expiry;
};
// Deletes the saved exchange `id` (兑换商品.编号): gives back its points, its stock as a
// "兑换商品删除" movement and, for membership days, the days it added. Throws core::Error
// when the row is gone.
ExchangeDeleted deleteExchange(db::DataModule& dm, long long id, const QString& operatorName, const QDate& today);

} // namespace sales
