#pragma once
// 增加兑换商品: how many units of one exchangeable item, the points they need and a
// remark; 确定 puts the line into the exchange basket.
#include "sales/exchange.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
namespace db {
class DataModule;
}

class TzjdhspForm : public QDialog {
public:
    explicit TzjdhspForm(db::DataModule& dm);

    // Quantity 1, its points, an empty remark; the result starts at 0.
    void prepare(const QString& code, const QString& name, long long unitPoints);

    void Edit1Change();  // 所需积分 follows the quantity
    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

    QLabel* Label3; // 商品编号
    QLabel* Label4; // 商品名称
    QLineEdit* Edit1; // 兑换数量
    QLineEdit* Edit2; // 所需积分
    QLineEdit* Edit3; // 备注
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    db::DataModule& m_dm;
    QString m_code, m_name;
    long long m_unitPoints = 0;
};
