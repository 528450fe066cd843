/*
 * Compacts the database file on request and remembers whether the connection was reopened on the
 * way. The click calls compactDatabase under a progress window; success closes the dialog
 * Accepted, a failure shows its reason and leaves it open. prepare resets the memory before a
 * showing, and the caller reads reopened() afterwards.
 */
#include "maintenance/tsjysform.h"

#include "core/errors.h"
#include "core/paths.h"
#include "core/settings.h"
#include "maintenance/compaction.h"
#include "maintenance/tysgcform.h"
#include "ui/formlayout.h"
#include "ui/prompts.h"

#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
const QStringList kNotice = {
    QStringLiteral("    "),
    QStringLiteral("    随着输入数据的增多，数据库文件"),
    QStringLiteral("自然会相应加大。本系统具有数据压缩"),
    QStringLiteral("功能，以便于更快地搜索数据。用户在"),
    QStringLiteral("使用本功能前必须关闭主窗口以外的其"),
    QStringLiteral("它所有窗口。"),
};
const char* const kFailed = "压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。";
} // namespace

TsjysForm::TsjysForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TsjysForm"));
    setWindowTitle(QStringLiteral("数据压缩"));
    Memo1 = ui::make<QTextEdit>(this, "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(kNotice.join(QLatin1Char('\n')));
    QFont f = Memo1->font();
    f.setPixelSize(14);
    Memo1->setFont(f);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("开始压缩"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->addWidget(Memo1, 1);
    v->addLayout(ui::buttonRow({BitBtn1}));
    setFixedSize(330, 240);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TsjysForm::prepare() {
    m_reopened = false;
    BitBtn1->setFocus();
}

void TsjysForm::BitBtn1Click() {
    bool reopened = false;
    QString failure;
    // Caught here and not through ui::runHandler, because the message puts a fixed text in front
    // of the reason. The progress window is destroyed before the catch block runs, so it does not
    // cover the warning.
    try {
        const TysgcForm::Scope progress(m_progress, QStringLiteral("压缩数据"), QStringLiteral("正在压缩，请稍候......"));
        maintenance::compactDatabase(m_dm, core::Settings(core::settingsFile()).databasePassword(), &reopened);
    } catch (const core::Error& e) {
        failure = e.message();
    }
    // Stands before the failure return: a compaction that failed after reopening the connection
    // still obliges the caller to reload.
    m_reopened = m_reopened || reopened;
    if (!failure.isEmpty()) {
        // The engine's reason follows the message, so a full disk is told as such.
        ui::warning(QString::fromUtf8(kFailed) + QStringLiteral("\n原因：") + failure);
        return;
    }
    ui::warning(QStringLiteral("恭喜，您已经压缩数据成功！"));
    accept();
}
