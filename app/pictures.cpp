/*
 * Paints command pictures with QPainter and keeps each finished one for the life of the program.
 * The caption alone decides colour and symbol, so controls with the same caption look alike at any
 * size. The cache has no lock, so calls belong in the GUI thread.
 */
#include "app/pictures.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace app {
namespace {

QColor plateColour(const QString& caption) {
    // Commands of one kind share a colour: members green, money gold, goods orange,
    // settings blue, maintenance grey, the rest teal.
    static const QList<QPair<QString, QColor>> kinds = {
        {QStringLiteral("会员"), QColor(46, 139, 87)},   {QStringLiteral("交费"), QColor(200, 150, 20)},
        {QStringLiteral("消费"), QColor(200, 150, 20)},  {QStringLiteral("商品"), QColor(220, 110, 30)},
        {QStringLiteral("设置"), QColor(40, 90, 170)},   {QStringLiteral("数据"), QColor(110, 110, 120)},
        {QStringLiteral("操作"), QColor(110, 110, 120)}, {QStringLiteral("提醒"), QColor(190, 60, 60)},
        {QStringLiteral("报表"), QColor(120, 70, 160)},  {QStringLiteral("统计"), QColor(120, 70, 160)},
        {QStringLiteral("密码"), QColor(60, 60, 60)},    {QStringLiteral("退出"), QColor(170, 40, 40)},
    };
    // The first match in list order wins: 会员消费统计 contains 会员, 消费 and 统计, and turns green because
    // 会员 stands first.
    for (const auto& k : kinds)
        if (caption.contains(k.first)) return k.second;
    return QColor(20, 130, 140);
}

} // namespace

QPixmap commandPicture(const QString& caption, const QSize& size) {
    static QHash<QString, QPixmap> cache;
    // The size is part of the key because tool bar and side bar ask for different ones: 会员管理 at 70
    // by 40 is kept as "会员管理70x40".
    const QString key = caption + QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;

    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = plateColour(caption);
    const QRectF plate = QRectF(pm.rect()).adjusted(1, 1, -1, -1);
    QLinearGradient g(plate.topLeft(), plate.bottomLeft());
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(1, c.darker(120));
    p.setPen(QPen(c.darker(150), 1));
    p.setBrush(g);
    p.drawRoundedRect(plate, 6, 6);
    // The symbol: the first character of the caption's last word in a white disc.
    const qreal d = std::min(plate.width(), plate.height()) * 0.78;
    // At 70 by 40 the plate is 68 by 38, so the disc is 29.64 wide and the font below 17 pixels.
    const QRectF disc(plate.center().x() - d / 2, plate.center().y() - d / 2, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(disc);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(static_cast<int>(d * 0.6));
    f.setBold(true);
    p.setFont(f);
    p.setPen(c.darker(130));
    // Leaving the program reads as 退 (out), not as 系 of 系统.
    const QString glyph = caption == QStringLiteral("退出系统") ? QStringLiteral("退")
                          : caption.size() > 2                 ? caption.mid(caption.size() - 2, 1)
                                                               : caption.left(1);
    // 会员管理 shows 管, the second character from its end; 健身 has only two characters and shows the
    // first.
    p.drawText(disc, Qt::AlignCenter, glyph);
    p.end();
    cache.insert(key, pm);
    return pm;
}

} // namespace app
