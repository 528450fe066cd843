/*
 * Shows the day's reminders as a modal list beside a blinking bell. Both entry points run the
 * daily pass first; present() then sets the check box, lays out the grid and opens the window. The
 * grid reads a dataset that belongs to the data module, so done() closes it whichever way the
 * window ends. The switch behind the check box is stored by the close button alone.
 */
#include "reminders/tmrtxform.h"

#include "core/clock.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "reminders/dailyreminders.h"
#include "ui/dbgrid.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A bell with a red dot: the picture that blinks while the window is open.
QPixmap bellPicture() {
    QPixmap pm(48, 56);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bell;
    bell.moveTo(8, 42);
    bell.cubicTo(12, 36, 10, 14, 24, 12);
    bell.cubicTo(38, 14, 36, 36, 40, 42);
    bell.closeSubpath();
    p.setPen(QPen(QColor(120, 80, 0), 2));
    p.setBrush(QColor(250, 196, 40));
    p.drawPath(bell);
    p.drawRect(QRectF(6, 42, 36, 4));
    p.drawEllipse(QPointF(24, 50), 4, 4);
    p.setBrush(QColor(220, 30, 30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(38, 12), 6, 6);
    return pm;
}

} // namespace

TmrtxForm::TmrtxForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TmrtxForm"));
    setWindowTitle(QStringLiteral("每日提醒"));
    setFixedSize(572, 350);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 6, 6);
    auto* side = new QFrame(this);
    side->setFixedWidth(64);
    // A plain frame does not paint its own background; without this the grey set in the palette
    // below would not show.
    side->setAutoFillBackground(true);
    QPalette pal = side->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    side->setPalette(pal);
    auto* sl = new QVBoxLayout(side);
    Image1 = ui::make<QLabel>(side, "Image1");
    Image1->setPixmap(bellPicture());
    Image1->setAlignment(Qt::AlignCenter);
    sl->addWidget(Image1);
    sl->addStretch(1);
    outer->addWidget(side);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 6, 0, 0);
    DBGrid1 = ui::make<ui::DBGrid>(this, "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_dm.ADODS_mrtx);
    right->addWidget(DBGrid1, 1);
    auto* bottom = new QHBoxLayout;
    CheckBox1 = ui::make<QCheckBox>(this, "CheckBox1");
    CheckBox1->setText(QStringLiteral("系统运行时显示每日提醒窗口"));
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("关闭"));
    bottom->addWidget(CheckBox1);
    bottom->addStretch(1);
    bottom->addWidget(BitBtn1);
    right->addLayout(bottom);
    outer->addLayout(right, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each timeout flips the picture, so a full blink takes 1.2 seconds. showEvent() starts the
    // timer, not the constructor.
    Timer1->setInterval(600);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TmrtxForm::layoutGrid() {
    DBGrid1->centreTitles();
    // Widths go by position: a change in the column order of the list has to be followed here.
    DBGrid1->setWidths({60, 60, 80, 120, 120});
}

void TmrtxForm::present(bool ticked) {
    CheckBox1->setChecked(ticked);
    layoutGrid();
    ui::showModal(*this);
}

void TmrtxForm::showAfterLogin() {
    ui::runHandler([&] {
        const reminders::DailyPassResult r =
            reminders::runDailyPass(m_dm, core::today(), reminders::DailyPass::AfterLogin);
        // No window opens on this path, so done() will not run and the list has to be closed here.
        if (!r.ran || r.rows == 0) {
            m_dm.ADODS_mrtx.close();
            return;
        }
        present(true);
    });
}

void TmrtxForm::showOnDemand() {
    ui::runHandler([&] {
        const reminders::DailyPassResult r = reminders::runDailyPass(m_dm, core::today(), reminders::DailyPass::OnDemand);
        present(r.showAfterLogin);
    });
}

void TmrtxForm::BitBtn1Click() {
    ui::runHandler([&] {
        // Saved before accept(): if saving throws, accept() is skipped and the window stays open
        // with the tick as the user left it.
        reminders::saveShowAfterLogin(m_dm, CheckBox1->isChecked(), core::session().operatorName, core::now());
        accept();
    });
}

// The side strip has a fixed width, so the grid does not shift when the picture disappears.
void TmrtxForm::Timer1Timer() { Image1->setHidden(!Image1->isHidden()); }

void TmrtxForm::showEvent(QShowEvent* e) {
    // The last showing may have ended in the hidden half of a blink.
    Image1->setVisible(true);
    Timer1->start();
    QDialog::showEvent(e);
}

void TmrtxForm::hideEvent(QHideEvent* e) {
    Timer1->stop();
    QDialog::hideEvent(e);
}

void TmrtxForm::done(int r) {
    // accept() and reject() both pass through here.
    Timer1->stop();
    m_dm.ADODS_mrtx.close();
    QDialog::done(r);
}
