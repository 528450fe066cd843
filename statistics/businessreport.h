#pragma once
// The business report (营业报表): the takings of a period of whole days from the payment,
// consumption, personal-training and locker journals, and the texts of its summary sheet.
#include "core/datetext.h"
#include "core/money.h"
#include "reports/reportlayout.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <QString>
#include <vector>

namespace db {
class DataModule;
}

namespace statistics {

// The three period choices of the window.
enum class BusinessPeriod { Today, ThisMonth, Custom };

// A period as queried: its days and the text the sheet and the printouts show for it.
struct QueriedPeriod {
    core::DayRange range;
    QString text; // "2024-05-10", "2024-05-01 至 2024-05-10", or the two date texts
};
// Today; the first of today's month to today; or the two dates (as the window's date
// fields show them: fromText, toText).
QueriedPeriod businessPeriod(BusinessPeriod choice, const QDate& today, const QDate& from, const QDate& to);

// The payment kinds, told by the first four characters of 充值说明.
inline constexpr const char* kOpeningPrefix = "续费等级";  // member entry with a card
inline constexpr const char* kRenewalPrefix = "交费等级";  // card renewal
inline constexpr const char* kTopUpPrefix = "会员交费";    // stored-value top-up

struct BusinessFigures {
    core::Money opening;     // 开户收费
    core::Money renewal;     // 续会籍收费
    core::Money topUp;       // 储值卡交费
    core::Money discount;    // 储值优惠: 优惠金额 of every payment
    core::Money cardSpend;   // 储值卡消费
    core::Money cashSpend;   // 现金消费
    core::Money creditSpend; // 信用卡消费
    long long lessonsSold = 0;  // 购买数量
    long long lessonsGiven = 0; // 赠送数量
    core::Money lessonAmount;   // 金额合计 of the lessons sold
    core::Money rent;           // 租金合计
    core::Money deposit;        // 押金合计

    core::Money spendTotal() const { return cardSpend + cashSpend + creditSpend; }
    core::Money lockerTotal() const { return rent + deposit; }
    // Cash taken in: the fees, the top-ups, cash consumption, lessons sold and locker
    // rent and deposits (stored-value and card consumption and discounts are not cash).
    core::Money cashIncome() const {
        return opening + renewal + topUp + cashSpend + lessonAmount + rent + deposit;
    }
    bool operator==(const BusinessFigures&) const = default;
};

// The figures of the days, one aggregate statement per journal (an empty sum is 0).
BusinessFigures businessFigures(db::DataModule& dm, const core::DayRange& range);
// The same figures with the payments read row by row and added up one at a time.
BusinessFigures walkBusinessFigures(db::DataModule& dm, const core::DayRange& range);

// The value fields of the summary sheet by the window's label names (Label19 the period
// text, Label20 ... Label40): "0.00元" for money, "3次" for counts.
struct SheetValue {
    const char* windowLabel; // the sheet's field, "Label20"
    const char* reportLabel; // the same value on the printed sheet, "QRLabel25"
};
// Every value field of the sheet, in print order, from the period (Label19/QRLabel24).
const std::vector<SheetValue>& sheetValues();
// The texts of the sheet before any "统计": "查询日期：" and the placeholders.
QHash<QString, QString> sheetPlaceholders();
// The texts of the sheet for a period's figures.
QHash<QString, QString> sheetTexts(const QString& periodText, const BusinessFigures& f);
// The same values as figures for an export, by the window's label names: money as a
// core::Money, counts as whole numbers (the period, Label19, is not among them).
QHash<QString, QVariant> sheetFigures(const BusinessFigures& f);
// The printed sheet's labels for the window's texts, with the print time.
reports::Labels sheetReportLabels(const QHash<QString, QString>& sheet, const QDateTime& printed);

} // namespace statistics
