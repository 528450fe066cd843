/*
 * Asks for one line of text and uses it for two jobs, adding a category under a parent or renaming
 * an existing one. A prepare call picks the job and has to come before the dialog is shown, since
 * m_id holds the parent in one case and the category itself in the other. Confirming hands the
 * text to the goods functions and closes the dialog when they report no problem; otherwise it
 * stays open for a correction.
 */
#include "goods/teditlbform.h"

#include "goods/categories.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TeditlbForm::TeditlbForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TeditlbForm"));
    setWindowTitle(QStringLiteral("商品类别"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("请输入类别名称："), this));
    Edit1 = ui::make<QLineEdit>(this, "Edit1");
    outer->addWidget(Edit1);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    setFixedSize(300, 120);
    ui::enterMovesFocus(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TeditlbForm::prepareAdd(long long parentId) {
    m_adding = true;
    m_id = parentId;
    // Reset on each opening, so a cancelled dialog reports -1 and not the number of an earlier
    // save.
    m_saved = -1;
    Edit1->clear();
    Edit1->setFocus();
}

void TeditlbForm::prepareRename(long long id, const QString& name) {
    m_adding = false;
    m_id = id;
    m_saved = -1;
    Edit1->setText(name);
    Edit1->selectAll();
    Edit1->setFocus();
}

void TeditlbForm::BitBtn1Click() {
    ui::runHandler([&] {
        goods::CategoryProblem p = goods::CategoryProblem::None;
        // A rename keeps its number, so m_id is already the result; adding replaces it with what
        // addCategory returns.
        long long saved = m_id;
        if (m_adding) saved = goods::addCategory(m_dm, Edit1->text(), m_id, &p);
        else p = goods::renameCategory(m_dm, m_id, Edit1->text());
        if (p != goods::CategoryProblem::None) {
            ui::error(goods::problemText(p));
            Edit1->setFocus();
            return;
        }
        m_saved = saved;
        accept();
    });
}

void TeditlbForm::BitBtn2Click() { reject(); }
