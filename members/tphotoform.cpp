/*
 * Shows a picture in a window resized to fit it, placed from the main window's size when one is
 * set.
 */
#include "members/tphotoform.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

TphotoForm::TphotoForm() {
    setObjectName(QStringLiteral("TphotoForm"));
    setWindowTitle(QStringLiteral("会员照片"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    // An explicit minimum replaces the pixmap-sized one a QLabel would ask for, so the window can
    // shrink below the picture.
    Image1->setMinimumSize(1, 1);
    l->addWidget(Image1);
}

// Main 1000x700 and picture 600x900 give (200, 0).
QPoint TphotoForm::placeFor(const QSize& main, const QSize& picture) {
    const int left = picture.width() > main.width() ? 0 : (main.width() - picture.width()) / 2;
    const int top = picture.height() > main.height() ? 0 : (main.height() - picture.height()) / 2;
    return {left, top};
}

void TphotoForm::loadPicture(const QImage& picture) {
    Image1->setPixmap(QPixmap::fromImage(picture));
    resize(picture.size());
    if (m_main) move(placeFor(m_main->size(), picture.size()));
}
