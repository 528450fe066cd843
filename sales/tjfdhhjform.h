#pragma once
// 积分兑换会籍: points turned into membership days at the ratio of the settings; 确定
// puts the membership line into the exchange basket. "点击这里设置" opens the other
// settings and shows the ratio they saved.
#include "sales/exchange.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
namespace db {
class DataModule;
}

class TjfdhhjForm : public QDialog {
public:
    explicit TjfdhhjForm(db::DataModule& dm);

    // The other-settings window: returns true when it saved. Without it the link is hidden.
    void setSettingsWindow(std::function<bool()> open);

    // The member's points and expiry; the ratio read now; an empty points box.
    void prepare(long long points, const QDate& expiry);

    void Edit1Change();  // the result line
    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消
    void Label6Click();  // 点击这里设置

    long long typedPoints() const;
    const sales::ExchangeRatio& ratio() const { return m_ratio; }

    QLabel* Label2;   // 可用积分
    QLabel* Label3;   // 兑换比率
    QLineEdit* Edit1; // 兑换积分
    QLabel* Label4;   // 会籍增加 N 天，截止日期到 …
    QLabel* Label5;   // the note, first line
    QLabel* Label7;   // the note, second line
    QLabel* Label6;   // 点击这里设置
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::DataModule& m_dm;
    std::function<bool()> m_settings;
    sales::ExchangeRatio m_ratio;
    long long m_points = 0;
    QDate m_expiry;
};
