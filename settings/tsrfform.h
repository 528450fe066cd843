#pragma once
// 设置输入法: the preferred input method, written to the settings file; start-up applies it.
#include <QDialog>

class QComboBox;
class QPushButton;

class TsrfForm : public QDialog {
public:
    TsrfForm();

    // The list of the input methods the system offers (filled when the window is made);
    // `methods` replaces it (tests, and a system whose list changed).
    void fillList(const QStringList& methods);
    // The menu item 设置输入法: the stored preference shown.
    void prepare();

    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

    QComboBox* ComboBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
