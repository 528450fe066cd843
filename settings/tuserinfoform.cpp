/*
 * Moves the club's name and contacts between the database and five text boxes. prepare() fills the
 * boxes before a showing; a successful save also updates the name held in the session and tells
 * the main window through the m_renamed callback.
 */
#include "settings/tuserinfoform.h"

#include "core/clock.h"
#include "core/session.h"
#include "settings/userinfo.h"
#include "ui/enterfocus.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TuserinfoForm::TuserinfoForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("TuserinfoForm"));
    setWindowTitle(QStringLiteral("用户信息设置"));
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("用户信息"), this);
    auto* g = new QGridLayout(box);
    // The three arrays run in parallel: index i picks the member to set, its object name and its
    // caption, and also the grid row. A new box needs an entry at the same place in each.
    QLineEdit** edits[5] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    const char* names[5] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"};
    const QString captions[5] = {QStringLiteral("用户名称："), QStringLiteral("联系电话："), QStringLiteral("电子邮箱："),
                                 QStringLiteral("公司网址："), QStringLiteral("联系地址：")};
    for (int i = 0; i < 5; ++i) {
        *edits[i] = ui::make<QLineEdit>(box, names[i]);
        (*edits[i])->setMinimumWidth(260);
        ui::addField(g, i, 0, captions[i], *edits[i]);
    }
    outer->addWidget(box);
    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("保存"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    outer->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    ui::enterMovesFocus(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TuserinfoForm::prepare() {
    const settings::UserInfo u = settings::readUserInfo(m_dm);
    Edit1->setText(u.name);
    Edit2->setText(u.phone);
    Edit3->setText(u.email);
    Edit4->setText(u.website);
    Edit5->setText(u.address);
    Edit1->setFocus();
}

void TuserinfoForm::BitBtn1Click() {
    ui::runHandler([&] {
        // The trimmed copy serves this test alone: a name of three spaces is refused, while " A "
        // passes and goes to saveUserInfo() with its spaces.
        if (Edit1->text().trimmed().isEmpty()) {
            ui::error(QStringLiteral("用户名称不能为空！"));
            Edit1->setFocus();
            return;
        }
        // The texts are passed by position, so their order has to follow the members of UserInfo.
        // The returned record, not the box, supplies the name used below.
        const settings::UserInfo u = settings::saveUserInfo(
            m_dm, {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), Edit5->text()},
            core::session().operatorName, core::now());
        // Set before the callback runs, so code that reads the session from there already finds
        // the new name.
        core::session().clubName = u.name;
        if (m_renamed) m_renamed(u.name);
        accept();
    });
}

void TuserinfoForm::BitBtn2Click() { reject(); }
