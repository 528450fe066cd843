/*
 * Shows the stored input method name in an editable list and writes the chosen or typed text back
 * to the settings file. The constructor fills the list, and prepare() then selects the stored name
 * for a showing.
 */
#include "settings/tsrfform.h"

#include "core/errors.h"
#include "core/paths.h"
#include "core/settings.h"
#include "settings/inputmethods.h"
#include "ui/formlayout.h"
#include "ui/handler.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TsrfForm::TsrfForm() {
    setObjectName(QStringLiteral("TsrfForm"));
    setWindowTitle(QStringLiteral("设置输入法"));
    auto* outer = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    ComboBox1 = ui::make<QComboBox>(this, "ComboBox1");
    // Editable: emptying the box goes back to the system's default input method.
    ComboBox1->setEditable(true);
    ComboBox1->setMinimumWidth(200);
    row->addWidget(new QLabel(QStringLiteral("请选择输入法："), this));
    row->addWidget(ComboBox1, 1);
    outer->addLayout(row);
    auto* note = new QLabel(QStringLiteral("注：软件重启后输入法设置生效！"), this);
    note->setStyleSheet(QStringLiteral("color: red"));
    outer->addWidget(note);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    fillList(settings::installedInputMethods());
}

// Qt makes the first entry current when an empty combo box is filled, so prepare() has to run
// afterwards to show the stored preference instead.
void TsrfForm::fillList(const QStringList& methods) {
    ComboBox1->clear();
    ComboBox1->addItems(methods);
}

void TsrfForm::prepare() {
    const QString current = core::Settings(core::settingsFile()).inputMethod();
    // findText() gives -1 when the stored name is not in the list. The name is then put in as
    // plain text, so pressing 确定 without a change keeps it.
    const int i = ComboBox1->findText(current);
    if (i >= 0)
        ComboBox1->setCurrentIndex(i);
    else
        ComboBox1->setEditText(current);
}

void TsrfForm::BitBtn1Click() {
    ui::runHandler([&] {
        // currentText() also returns typed text that matches no entry. The write precedes
        // accept(), so a write that throws leaves the window open.
        settings::saveInputMethod(core::settingsFile(), ComboBox1->currentText());
        accept();
    });
}

void TsrfForm::BitBtn2Click() { reject(); }
