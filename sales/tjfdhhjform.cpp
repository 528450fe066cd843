/*
 * Turns points into membership days and puts them into the exchange basket as one line. prepare
 * sets the limit, the expiry and the ratio, and Edit1Change then shows the days and the new date
 * while points are typed. BitBtn1Click stores the line with that text as its remark. The member's
 * points and expiry aren't changed here.
 */
#include "sales/tjfdhhjform.h"

#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TjfdhhjForm::TjfdhhjForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TjfdhhjForm"));
    setWindowTitle(QStringLiteral("积分兑换会籍"));
    auto* outer = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Label2 = ui::make<QLabel>(this, "Label2");
    Label3 = ui::make<QLabel>(this, "Label3");
    for (QLabel* l : {Label2, Label3}) l->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    ui::acceptNumber(Edit1, 9);
    ui::addField(g, 0, 0, QStringLiteral("可用积分："), Label2);
    ui::addField(g, 1, 0, QStringLiteral("兑换比率："), Label3);
    ui::addField(g, 2, 0, QStringLiteral("兑换积分："), Edit1);
    g->setColumnStretch(1, 1);
    outer->addLayout(g);
    Label4 = ui::make<QLabel>(this, "Label4");
    Label4->setStyleSheet(QStringLiteral("color: rgb(255,0,0); font-weight: bold;"));
    outer->addWidget(Label4);
    Label5 = ui::make<QLabel>(this, "Label5");
    Label5->setText(QStringLiteral("提示：会员可根据兑换比率用积分来兑换会籍，换取的会籍会自动"));
    Label7 = ui::make<QLabel>(this, "Label7");
    Label7->setText(QStringLiteral("加到截止日期上。兑换比率可以在系统设置中设置。"));
    outer->addWidget(Label5);
    outer->addWidget(Label7);
    Label6 = ui::make<QLabel>(this, "Label6");
    Label6->setText(QStringLiteral("点击这里设置"));
    Label6->setStyleSheet(QStringLiteral("color: rgb(0,0,255); text-decoration: underline;"));
    Label6->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the click is caught in eventFilter.
    Label6->installEventFilter(this);
    Label6->hide();
    outer->addWidget(Label6);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(420, 250);
    ui::enterMovesFocus(this);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// An empty function keeps the link hidden. The function must return true when the settings were
// changed, as only then is the ratio read again.
void TjfdhhjForm::setSettingsWindow(std::function<bool()> open) {
    m_settings = std::move(open);
    Label6->setVisible(static_cast<bool>(m_settings));
}

// expiry must be a valid date, since days are added to it; TdhspForm checks this before calling.
void TjfdhhjForm::prepare(long long points, const QDate& expiry) {
    m_points = points;
    m_expiry = expiry;
    ui::runHandler([&] { m_ratio = sales::readRatio(m_dm); });
    Label2->setText(QString::number(points) + QStringLiteral("分"));
    Label3->setText(sales::ratioText(m_ratio));
    Edit1->clear();
    // Called directly because clear() sends no signal when the field is already empty, and Label4
    // would keep the previous member's result.
    Edit1Change();
    setResult(0);
    Edit1->setFocus();
}

// Empty text gives 0, so an untouched field counts as zero points.
long long TjfdhhjForm::typedPoints() const { return Edit1->text().trimmed().toLongLong(); }

// Points beyond those available show no result: "确定" refuses them.
void TjfdhhjForm::Edit1Change() {
    // The limit itself is allowed: with 500 points available, 500 shows a result and 501 clears
    // it.
    const long long points = typedPoints();
    if (points > m_points) {
        Label4->clear();
        return;
    }
    const long long days = sales::daysFor(points, m_ratio);
    Label4->setText(sales::membershipResultText(days, m_expiry.addDays(days)));
}

void TjfdhhjForm::BitBtn1Click() {
    const long long points = typedPoints();
    if (points > m_points) {
        ui::error(QStringLiteral("兑换积分不能大于可用积分！"));
        Edit1->setFocus();
        return;
    }
    sales::ExchangeLine l;
    l.code = QString::fromUtf8(sales::kMembershipCode);
    l.name = QString::fromUtf8(sales::kMembershipItem);
    l.quantity = 1;
    l.points = points;
    // Label4 is filled here, because points over the limit, the one case that clears it, were
    // refused above.
    l.remark = Label4->text();
    // The dialog closes only if the line was stored; after a failure it stays open with the points
    // still typed.
    if (ui::runHandler([&] { sales::addExchangeLine(m_dm, l); })) accept();
}

void TjfdhhjForm::BitBtn2Click() { reject(); }

void TjfdhhjForm::Label6Click() {
    if (!m_settings || !m_settings()) return;
    ui::runHandler([&] { m_ratio = sales::readRatio(m_dm); });
    Label3->setText(sales::ratioText(m_ratio));
    // The points stay as typed, but their days must be worked out again with the new ratio.
    Edit1Change();
}

bool TjfdhhjForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label6 && event->type() == QEvent::MouseButtonRelease) {
        Label6Click();
        // True ends the handling of the click here; other events go on to QDialog.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
