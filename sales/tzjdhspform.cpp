/*
 * Collects quantity and remark for one exchange item and adds it to the exchange basket. prepare()
 * remembers code, name and points per unit; the points box follows the quantity through
 * sales::linePoints(). 确定 builds an ExchangeLine from the remembered item and the boxes, and
 * closes the window only if adding it succeeded.
 */
#include "sales/tzjdhspform.h"

#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TzjdhspForm::TzjdhspForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TzjdhspForm"));
    setWindowTitle(QStringLiteral("增加兑换商品"));
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Label3 = ui::make<QLabel>(this, "Label3");
    Label4 = ui::make<QLabel>(this, "Label4");
    for (QLabel* l : {Label3, Label4}) l->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    ui::acceptNumber(Edit1, 6);
    Edit2 = ui::make<QLineEdit>(this, "Edit2");
    // Display only; the value is always derived from the quantity.
    Edit2->setEnabled(false);
    Edit3 = ui::make<QLineEdit>(this, "Edit3");
    ui::addField(g, 0, 0, QStringLiteral("商品编号："), Label3);
    ui::addField(g, 1, 0, QStringLiteral("商品名称："), Label4);
    ui::addField(g, 2, 0, QStringLiteral("兑换数量："), Edit1);
    ui::addField(g, 3, 0, QStringLiteral("所需积分："), Edit2);
    ui::addField(g, 4, 0, QStringLiteral("备    注："), Edit3);
    g->setColumnStretch(1, 1);
    outer->addLayout(g);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(320, 220);
    ui::enterMovesFocus(this);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TzjdhspForm::prepare(const QString& code, const QString& name, long long unitPoints) {
    m_code = code;
    m_name = name;
    // Set before the quantity box, whose textChanged signal calculates with it.
    m_unitPoints = unitPoints;
    Label3->setText(code);
    Label4->setText(name);
    Edit1->setText(QStringLiteral("1"));
    Edit3->clear();
    // Called directly because setText("1") sends no signal when the box already holds 1; the
    // points of the previous item would then remain on show.
    Edit1Change();
    setResult(0);
    Edit1->setFocus();
    Edit1->selectAll();
}

void TzjdhspForm::Edit1Change() {
    Edit2->setText(QString::number(sales::linePoints(Edit1->text().toDouble(), m_unitPoints)));
}

void TzjdhspForm::BitBtn1Click() {
    sales::ExchangeLine l;
    l.code = m_code;
    l.name = m_name;
    l.quantity = Edit1->text().trimmed().isEmpty() ? 0 : Edit1->text().toDouble();
    // Recalculated from the quantity with the same function as the display, not parsed back from
    // the text of Edit2.
    l.points = sales::linePoints(l.quantity, m_unitPoints);
    l.remark = Edit3->text();
    // If runHandler() reports failure, the window stays open with the input intact, so the user
    // can correct it and press 确定 again.
    if (ui::runHandler([&] { sales::addExchangeLine(m_dm, l); })) accept();
}

void TzjdhspForm::BitBtn2Click() { reject(); }
