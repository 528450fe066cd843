/*
 * Shows a fixed notice and, on the button, empties the journals through cleanupJournals. The click
 * runs the work under a progress window and passes the current time along; the dialog closes
 * Accepted only when the cleanup went through.
 */
#include "maintenance/tsjqlform.h"

#include "core/clock.h"
#include "maintenance/cleanup.h"
#include "maintenance/tysgcform.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Each entry becomes one line of the memo, so a changed sentence has to be broken again by hand to
// fit the fixed window width.
const QStringList kNotice = {
    QStringLiteral("    "),
    QStringLiteral("    系统数据只能清理一次，请慎重使"),
    QStringLiteral("用本功能。本功能清除兑换商品记录、"),
    QStringLiteral("购买私教记录、会员充值记录、会员消"),
    QStringLiteral("费记录、私教消费记录等信息，系统各"),
    QStringLiteral("项基本档案各项数据不在清理范围，继"),
    QStringLiteral("续保留。如需清除请用户自行删除。"),
};
} // namespace

TsjqlForm::TsjqlForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TsjqlForm"));
    setWindowTitle(QStringLiteral("数据清理"));
    Memo1 = ui::make<QTextEdit>(this, "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(kNotice.join(QLatin1Char('\n')));
    QFont f = Memo1->font();
    f.setPixelSize(14);
    Memo1->setFont(f);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("开始清理"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->addWidget(Memo1, 1);
    v->addLayout(ui::buttonRow({BitBtn1}));
    setFixedSize(330, 260);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TsjqlForm::prepare() { BitBtn1->setFocus(); }

void TsjqlForm::BitBtn1Click() {
    const bool done = ui::runHandler([this] {
        // Ends with the lambda, even on an exception, so the progress window is hidden before the
        // success message.
        const TysgcForm::Scope progress(m_progress, QStringLiteral("清理数据"), QStringLiteral("正在清理，请稍候......"));
        maintenance::cleanupJournals(m_dm, core::now());
    });
    if (!done) return;
    ui::warning(QStringLiteral("数据清理完毕！"));
    accept();
}
