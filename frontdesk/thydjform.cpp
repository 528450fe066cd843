/*
 * Builds the check-in confirmation dialog and reports the user's answer through Result. The
 * constructor lays out two pictures stacked in one cell, a read-only memo and the two buttons.
 * prepare() has to run before each showing: it puts in one member's photo and memo and sets the
 * answer back to 0. Both buttons and reject() end in the two click handlers, which store Result
 * before the dialog closes.
 */
#include "frontdesk/thydjform.h"

#include "ui/formlayout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A grey head-and-shoulders outline on a light card: the member has no photo.
QPixmap placeholderPicture() {
    // Same size as the picture labels, so the label's scaling leaves the drawing undistorted.
    QPixmap pm(150, 180);
    pm.fill(QColor(236, 240, 244));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 180, 192));
    p.drawEllipse(QRectF(47, 30, 56, 62));
    QPainterPath body;
    // The shoulders run from x 20 to x 130 along the bottom edge, symmetric about x 75, which is
    // also the centre of the head (47 + 56 / 2).
    body.moveTo(20, 180);
    body.cubicTo(22, 120, 50, 104, 75, 104);
    body.cubicTo(100, 104, 128, 120, 130, 180);
    body.closeSubpath();
    p.drawPath(body);
    return pm;
}

} // namespace

ThydjForm::ThydjForm() {
    setObjectName(QStringLiteral("ThydjForm"));
    setWindowTitle(QStringLiteral("会员登记"));
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);

    GroupBox1 = ui::make<QGroupBox>(this, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("会员照片"));
    auto* pg = new QGridLayout(GroupBox1);
    Image1 = ui::make<QLabel>(GroupBox1, "Image1");
    Image2 = ui::make<QLabel>(GroupBox1, "Image2");
    for (QLabel* l : {Image1, Image2}) {
        // A photo of another size is stretched to the label without keeping its proportions: 300
        // by 300 is halved in width but only reduced to 0.6 in height.
        l->setScaledContents(true);
        l->setFixedSize(150, 180);
        pg->addWidget(l, 0, 0); // both in the same place; one is shown
    }
    Image1->setPixmap(placeholderPicture());
    row->addWidget(GroupBox1);

    GroupBox2 = ui::make<QGroupBox>(this, "GroupBox2");
    GroupBox2->setTitle(QStringLiteral("会员提醒内容"));
    auto* mg = new QVBoxLayout(GroupBox2);
    Memo1 = ui::make<QTextEdit>(GroupBox2, "Memo1");
    Memo1->setReadOnly(true);
    QFont bold = Memo1->font();
    bold.setBold(true);
    Memo1->setFont(bold);
    Memo1->setTextColor(QColor(0, 0, 255));
    Memo1->setMinimumWidth(330);
    mg->addWidget(Memo1);
    row->addWidget(GroupBox2, 1);

    Label1 = ui::make<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("您确定是否要进行会员登记，点击“确定”按钮"));
    Label2 = ui::make<QLabel>(this, "Label2");
    Label2->setText(QStringLiteral("进行登记，否则点“退出”按钮。"));
    for (QLabel* l : {Label1, Label2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
        outer->addWidget(l);
    }

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("退出"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    // As large as the photo, the memo and the note need, and no larger.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    FormCreate();
}

void ThydjForm::FormCreate() { Result = 0; }

void ThydjForm::prepare(const QString& memo, const QImage& photo) {
    // Back to the placeholder first, so that a member without a photo does not appear with the
    // picture of the one before.
    Image1->show();
    Image2->hide();
    Image2->clear();
    if (!photo.isNull()) {
        Image2->setPixmap(QPixmap::fromImage(photo));
        Image2->show();
        Image1->hide();
    }
    QString text = memo;
    // Each LF starts a new text block, the unit that the centring below applies to.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(text);
    // Centred lines, blue bold.
    QTextCursor c(Memo1->document());
    // The formats go on after the text because setPlainText replaces the whole document. Merging
    // changes only the properties set here.
    c.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(centred);
    QTextCharFormat blue;
    blue.setForeground(QColor(0, 0, 255));
    blue.setFontWeight(QFont::Bold);
    c.mergeCharFormat(blue);
    // A 1 left from an earlier use would otherwise read as a confirmation.
    Result = 0;
    BitBtn1->setFocus();
}

void ThydjForm::BitBtn1Click() {
    // Stored before accept(), so that whatever reacts to the dialog's closing already reads the
    // new answer.
    Result = 1;
    accept();
}

void ThydjForm::BitBtn2Click() {
    Result = 0;
    // The base class is named on purpose: a plain reject() would reach the override below, which
    // calls this handler again without end.
    QDialog::reject();
}

void ThydjForm::reject() { BitBtn2Click(); }
