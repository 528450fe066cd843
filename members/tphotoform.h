#pragma once
// 会员照片: a member's picture at its own size, stretched over the whole window.
#include <QDialog>
#include <QImage>

class QLabel;

class TphotoForm : public QDialog {
public:
    TphotoForm();

    // The main window the picture is centred over.
    void setMainWindow(QWidget* main) { m_main = main; }
    // Loads the picture, sizes the window to it and places it; the caller shows it.
    void loadPicture(const QImage& picture);
    // Where the picture goes for a main window of that size: centred, or at 0 where
    // the picture is wider (taller) than the main window.
    static QPoint placeFor(const QSize& main, const QSize& picture);

    QLabel* Image1;

private:
    QWidget* m_main = nullptr;
};
