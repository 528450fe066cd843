#pragma once
#include <QDialog>

// 版权信息: the program's name, version and owner.
class TbqxxForm : public QDialog {
public:
    TbqxxForm();
};

// 软件简介: what the program does, in a few lines.
class TrjjsForm : public QDialog {
public:
    TrjjsForm();
};
