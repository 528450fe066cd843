/*
 * Replaces the live database with a file the operator chooses and records what the caller must
 * know afterwards. The path box is filled by typing or by BitBtn2Click, and BitBtn1Click hands its
 * text to restoreDatabase under a progress window. prepare belongs before each showing. reopened()
 * matters even after a cancelled dialog, because a failed attempt can also have reopened the
 * connection.
 */
#include "maintenance/trestoreform.h"

#include "core/clock.h"
#include "core/paths.h"
#include "core/settings.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "maintenance/tysgcform.h"
#include "ui/choosers.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TrestoreForm::TrestoreForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TrestoreForm"));
    setWindowTitle(QStringLiteral("数据恢复"));
    Label1 = ui::heading(this, "Label1", QStringLiteral("数据恢复"));
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("选择文件"));
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("恢复"));
    BitBtn3 = ui::button(this, "BitBtn3", QStringLiteral("取消"));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 16);
    v->setSpacing(14);
    v->addWidget(Label1);
    auto* g = new QGridLayout;
    ui::addField(g, 0, 0, QStringLiteral("恢复文件"), Edit1);
    g->addWidget(BitBtn2, 0, 2);
    v->addLayout(g);
    v->addLayout(ui::buttonRow({BitBtn1, BitBtn3}));
    setFixedSize(460, 170);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TrestoreForm::prepare() {
    // The dialog can be shown again, so the results of the last showing are dropped; otherwise the
    // caller would reload, or name a kept file, for a restore that did not happen.
    m_reopened = false;
    m_kept.clear();
    Edit1->setText(maintenance::programBackupFolder());
    Edit1->setFocus();
}

void TrestoreForm::BitBtn2Click() {
    const QString file = ui::chooseOpenFile(QStringLiteral("选择恢复文件"), QStringLiteral("*.clb (*.clb)"),
                                            QDir::fromNativeSeparators(maintenance::programBackupFolder()));
    // An empty result means no file was chosen, and the box keeps its text.
    if (!file.isEmpty()) Edit1->setText(QDir::toNativeSeparators(file));
}

void TrestoreForm::BitBtn1Click() {
    if (Edit1->text().trimmed().isEmpty()) {
        ui::error(QStringLiteral("恢复文件名称不能为空！"));
        Edit1->setFocus();
        return;
    }
    // Declared outside the handler so that its value is still at hand when restoreDatabase throws.
    bool reopened = false;
    maintenance::RestoreResult result;
    const bool done = ui::runHandler([&] {
        const TysgcForm::Scope progress(m_progress, QStringLiteral("恢复数据"), QStringLiteral("正在恢复，请稍候......"));
        result = maintenance::restoreDatabase(m_dm, Edit1->text(), core::Settings(core::settingsFile()).databasePassword(),
                                              core::now(), &reopened);
    });
    // Adds up over several tries in one showing: a first try that failed after reopening gives
    // true, and a second one refused early gives false, yet the result stays true.
    m_reopened = m_reopened || reopened;
    if (!done) {
        Edit1->setFocus();
        return;
    }
    if (reopened && m_resetPanel) m_resetPanel();
    m_kept = result.keptFile;
    ui::warning(maintenance::restoredMessage(result));
    accept();
}

void TrestoreForm::BitBtn3Click() { reject(); }
