/*
 * Writes a backup of the database into a folder the operator names. prepare fills the folder box
 * before a showing, BitBtn2Click may replace its text through the folder picker, and BitBtn1Click
 * passes whatever the box then holds to backupDatabase. The dialog closes Accepted after a
 * successful backup and stays open after a failed one.
 */
#include "maintenance/tbackupform.h"

#include "core/clock.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/datamodule.h"
#include "maintenance/backup.h"
#include "maintenance/tselctdirectoryform.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Keeps a reference to the data module, which must therefore outlive the dialog.
TbackupForm::TbackupForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TbackupForm"));
    setWindowTitle(QStringLiteral("数据备份"));
    Label1 = ui::heading(this, "Label1", QStringLiteral("数据备份"));
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("选择路径"));
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("备份"));
    BitBtn3 = ui::button(this, "BitBtn3", QStringLiteral("取消"));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 16);
    v->setSpacing(14);
    v->addWidget(Label1);
    auto* g = new QGridLayout;
    ui::addField(g, 0, 0, QStringLiteral("备份路径"), Edit1);
    g->addWidget(BitBtn2, 0, 2);
    v->addLayout(g);
    v->addLayout(ui::buttonRow({BitBtn1, BitBtn3}));
    setFixedSize(460, 170);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TbackupForm::prepare() {
    Edit1->setText(maintenance::programBackupFolder());
    Edit1->setFocus();
}

void TbackupForm::BitBtn2Click() {
    // The picker comes from outside through setFolderPicker; until it is set this button does
    // nothing.
    if (!m_picker) return;
    m_picker->prepare(Edit1->text());
    // Cancelling keeps the typed path. The picker's prepare has cleared its last choice, so a
    // folder from an earlier showing cannot slip in here.
    if (ui::showModal(*m_picker) == QDialog::Accepted && !m_picker->chosenFolder().isEmpty())
        Edit1->setText(m_picker->chosenFolder());
}

void TbackupForm::BitBtn1Click() {
    const bool done = ui::runHandler([this] {
        // The password is read from the settings at each click, not held in the dialog.
        maintenance::backupDatabase(m_dm, Edit1->text(), core::Settings(core::settingsFile()).databasePassword(),
                                    core::now());
    });
    if (!done) {
        Edit1->setFocus();
        return;
    }
    ui::warning(QStringLiteral("恭喜，您已经备份数据成功！"));
    accept();
}

void TbackupForm::BitBtn3Click() { reject(); }
