#pragma once
#include <QWidget>

// The borderless picture shown while the program loads, until a login succeeds.
class TsplashForm : public QWidget {
public:
    TsplashForm();

protected:
    void paintEvent(QPaintEvent*) override;
};
