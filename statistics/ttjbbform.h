#pragma once
// 统计报表: the launcher of the six statistics windows. Each button runs the main
// window's command of its caption: the same gate, preparation and window.
#include <QDialog>
#include <functional>

class QPushButton;

class TtjbbForm : public QDialog {
public:
    TtjbbForm();

    // What a button does with its caption (the main window's command dispatch).
    void setRunCommand(std::function<void(const QString&)> run) { m_run = std::move(run); }

    void fcShapeBtn1Click(); // 会员消费统计
    void fcShapeBtn2Click(); // 营业报表
    void fcShapeBtn3Click(); // 衣柜查询管理
    void fcShapeBtn4Click(); // 会籍顾问业绩
    void fcShapeBtn5Click(); // 兑换商品统计
    void fcShapeBtn6Click(); // 会员来访统计

    QPushButton* fcShapeBtn1;
    QPushButton* fcShapeBtn2;
    QPushButton* fcShapeBtn3;
    QPushButton* fcShapeBtn4;
    QPushButton* fcShapeBtn5;
    QPushButton* fcShapeBtn6;

private:
    void run(QPushButton* button);
    std::function<void(const QString&)> m_run;
};
