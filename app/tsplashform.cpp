/*
 * Paints a fixed-size splash picture entirely in code, without an image file: a diagonal gradient,
 * a dumbbell and three lines of text, redrawn on each paint event.
 */
#include "app/tsplashform.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TsplashForm::TsplashForm() {
    setObjectName(QStringLiteral("splashForm"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(500, 228);
    // Needs the fixed size set first, since rect() supplies the offset: on a 1920x1080 screen at
    // the origin, (959, 539) minus (249, 113) puts the corner at (710, 426).
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void TsplashForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(20, 90, 160));
    g.setColorAt(1, QColor(40, 170, 120));
    p.fillRect(rect(), g);
    // A stylised dumbbell.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    // Bar and plates share the centre line y = 114, half the height of 228: 104 + 10, 84 + 30, 94
    // + 20.
    p.drawRoundedRect(40, 104, 90, 20, 6, 6);
    p.drawRoundedRect(30, 84, 18, 60, 4, 4);
    p.drawRoundedRect(122, 84, 18, 60, 4, 4);
    p.drawRoundedRect(16, 94, 14, 40, 4, 4);
    p.drawRoundedRect(140, 94, 14, 40, 4, 4);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("华文中宋"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(170, 60, 320, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("朴岸健身房管理系统"));
    // The painter keeps its own copy of the font, so a change to f needs another setFont.
    f.setPixelSize(14);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(172, 112, 320, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("会员 · 前台 · 商品 · 私教 · 统计"));
    p.drawText(QRect(172, 180, 320, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("正在加载，请稍候……"));
}
