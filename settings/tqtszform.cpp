/*
 * Carries one OtherSettings record from the database into the boxes and back. prepare() loads the
 * record and has to run before a showing, because the constructor leaves the boxes unfilled;
 * openFromPointsWindow() calls it itself and then shows the window. The save handler builds a
 * fresh record from the boxes, stores it and keeps a copy in m_saved. That copy is how a caller
 * learns what was saved, and it stays empty after a cancel.
 */
#include "settings/tqtszform.h"

#include "core/clock.h"
#include "core/session.h"
#include "ui/edits.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The validator limits typing to nine digits, so the largest entry, 999999999, still fits a 32-bit
// int. It also accepts an empty box, which is why the save handler has to check each text again.
QLineEdit* numberBox(QWidget* parent, const char* name) {
    auto* e = ui::make<QLineEdit>(parent, name);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
    e->setFixedWidth(70);
    return e;
}

// A sentence with boxes in it: "会员交费 [100] 元介绍人积一分".
QHBoxLayout* sentence(std::initializer_list<std::pair<QString, QWidget*>> parts, const QString& tail) {
    // The captions have no parent yet and the boxes arrive as children of the dialog. Adding the
    // finished row to a group box's layout moves both into that group box, which then owns them.
    auto* l = new QHBoxLayout;
    for (const auto& [caption, box] : parts) {
        l->addWidget(new QLabel(caption));
        l->addWidget(box);
    }
    l->addWidget(new QLabel(tail));
    l->addStretch(1);
    return l;
}

} // namespace

TqtszForm::TqtszForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TqtszForm"));
    setWindowTitle(QStringLiteral("其它设置"));
    auto* outer = new QVBoxLayout(this);
    CurrencyEdit1 = ui::make<ui::CurrencyEdit>(this, "CurrencyEdit1");
    CurrencyEdit2 = ui::make<ui::CurrencyEdit>(this, "CurrencyEdit2");
    CurrencyEdit1->setFixedWidth(90);
    CurrencyEdit2->setFixedWidth(90);
    Edit1 = numberBox(this, "Edit1");
    Edit2 = numberBox(this, "Edit2");
    Edit3 = numberBox(this, "Edit3");
    Edit4 = numberBox(this, "Edit4");
    Edit5 = numberBox(this, "Edit5");

    auto* points = new QGroupBox(QStringLiteral("积分设置"), this);
    auto* pl = new QVBoxLayout(points);
    pl->addLayout(sentence({{QStringLiteral("会员交费"), CurrencyEdit1}}, QStringLiteral("元介绍人积一分")));
    pl->addLayout(sentence({{QStringLiteral("会员消费"), CurrencyEdit2}}, QStringLiteral("元积一分")));
    // Two caption and box pairs make one sentence: with 100 in Edit1 and 30 in Edit2 it reads as
    // 100 points exchanged for 30 days of membership.
    pl->addLayout(sentence({{QStringLiteral("使    用"), Edit1}, {QStringLiteral("积分可兑换"), Edit2}},
                           QStringLiteral("天会籍")));
    outer->addWidget(points);

    auto* remind = new QGroupBox(QStringLiteral("提醒设置"), this);
    auto* rl = new QVBoxLayout(remind);
    rl->addLayout(sentence({{QStringLiteral("衣柜到期提前"), Edit3}}, QStringLiteral("天提醒")));
    rl->addLayout(sentence({{QStringLiteral("会员到期提前"), Edit4}}, QStringLiteral("天提醒")));
    rl->addLayout(sentence({{QStringLiteral("会员生日提前"), Edit5}}, QStringLiteral("天提醒")));
    CheckBox1 = ui::make<QCheckBox>(remind, "CheckBox1");
    CheckBox1->setText(QStringLiteral("系统运行时显示每日提醒窗口"));
    rl->addWidget(CheckBox1);
    outer->addWidget(remind);

    auto* desk = new QGroupBox(QStringLiteral("前台设置"), this);
    auto* dl = new QHBoxLayout(desk);
    CheckBox2 = ui::make<QCheckBox>(desk, "CheckBox2");
    CheckBox2->setText(QStringLiteral("无人值守状态"));
    dl->addWidget(CheckBox2);
    dl->addWidget(new QLabel(QStringLiteral("(会员刷卡后自动登记)"), desk));
    dl->addStretch(1);
    outer->addWidget(desk);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    ui::enterMovesFocus(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TqtszForm::prepare() {
    // Dropped before the read, so that neither a failed load nor a cancelled showing can hand out
    // the record of an earlier save.
    m_saved.reset();
    const settings::OtherSettings s = settings::readOtherSettings(m_dm);
    CurrencyEdit1->setMoney(s.introductionRate);
    CurrencyEdit2->setMoney(s.consumptionRate);
    Edit1->setText(QString::number(s.exchangePoints));
    Edit2->setText(QString::number(s.exchangeDays));
    Edit3->setText(QString::number(s.lockerDays));
    Edit4->setText(QString::number(s.memberDays));
    Edit5->setText(QString::number(s.birthdayDays));
    CheckBox1->setChecked(s.dailyReminders);
    CheckBox2->setChecked(s.unattended);
    CurrencyEdit1->setFocus();
}

// The result is filled after an accepted showing and otherwise stays nullopt. If prepare() throws,
// the window is not shown at all.
std::optional<settings::OtherSettings> TqtszForm::openFromPointsWindow() {
    std::optional<settings::OtherSettings> result;
    ui::runHandler([&] {
        prepare();
        if (ui::showModal(*this) == QDialog::Accepted) result = m_saved;
    });
    return result;
}

// Nothing is stored until every number box has been parsed. A return inside the lambda skips
// accept(), so the window stays open with the user's entries.
void TqtszForm::BitBtn1Click() {
    ui::runHandler([&] {
        settings::OtherSettings s;
        s.introductionRate = CurrencyEdit1->money();
        s.consumptionRate = CurrencyEdit2->money();
        struct Box {
            QLineEdit* edit;
            int* into;
            const char* what;
        };
        // Each row ties a box to the field it fills and to the name used in its error message. The
        // table order is the checking order, so the first bad box is the one reported and focused.
        const Box boxes[] = {{Edit1, &s.exchangePoints, "兑换所需的积分"},
                             {Edit2, &s.exchangeDays, "兑换的会籍天数"},
                             {Edit3, &s.lockerDays, "衣柜到期提前提醒的天数"},
                             {Edit4, &s.memberDays, "会员到期提前提醒的天数"},
                             {Edit5, &s.birthdayDays, "会员生日提前提醒的天数"}};
        for (const Box& b : boxes) {
            const std::optional<int> n = settings::wholeNumber(b.edit->text());
            if (!n) {
                ui::error(QString::fromUtf8(b.what) + QStringLiteral("只能填写整数！"));
                b.edit->setFocus();
                b.edit->selectAll();
                return;
            }
            *b.into = *n;
            // Shows the number as it will be stored. Boxes ahead of a rejected one have already
            // been rewritten this way when the loop stops.
            b.edit->setText(QString::number(*n));
        }
        s.dailyReminders = CheckBox1->isChecked();
        s.unattended = CheckBox2->isChecked();
        // The store comes first: if it throws, m_saved stays empty and the unattended switch is
        // not touched, so neither gets ahead of the database.
        settings::saveOtherSettings(m_dm, s, core::session().operatorName, core::now());
        m_saved = s;
        // The callback is optional, and calling an empty std::function would throw after the
        // settings had already been stored.
        if (m_applyUnattended) m_applyUnattended(s.unattended);
        ui::warning(QStringLiteral("设置保存成功！"));
        accept();
    });
}

void TqtszForm::BitBtn2Click() { reject(); }
