/*
 * Builds two fixed-size information dialogs from one shared layout. Each constructor sets its own
 * title, texts and size, and fill adds the picture, the heading, the body and the button that
 * closes the dialog as accepted.
 */
#include "app/tbqxxform.h"

#include "app/pictures.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The dialog owns the layout and every widget made here, so nothing is deleted by hand. Call it
// once per dialog, since a widget takes only one layout.
void fill(QDialog* d, const QString& heading, const QString& body) {
    auto* l = new QVBoxLayout(d);
    l->setContentsMargins(24, 18, 24, 14);
    auto* pic = new QLabel(d);
    pic->setPixmap(app::commandPicture(QStringLiteral("健身"), QSize(70, 40)));
    pic->setAlignment(Qt::AlignCenter);
    l->addWidget(pic);
    auto* h = new QLabel(heading, d);
    QFont f(QStringLiteral("华文中宋"));
    f.setPixelSize(18);
    f.setBold(true);
    h->setFont(f);
    h->setAlignment(Qt::AlignCenter);
    l->addWidget(h);
    auto* b = new QLabel(body, d);
    b->setWordWrap(true);
    // The stretch of 1 gives the body the spare height and keeps the button at the bottom.
    l->addWidget(b, 1);
    auto* ok = new QPushButton(QStringLiteral("确定"), d);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    l->addWidget(ok, 0, Qt::AlignCenter);
}
} // namespace

TbqxxForm::TbqxxForm() {
    setObjectName(QStringLiteral("TbqxxForm"));
    setWindowTitle(QStringLiteral("版权信息"));
    // The %1 in the body receives the data path with the system's own separators, data\qmx.cld on
    // Windows.
    fill(this, QStringLiteral("朴岸健身房管理系统 5.2版"),
         QStringLiteral("本软件供健身俱乐部前台与后台使用。\n\n"
                        "版本：5.2\n"
                        "数据文件：程序目录下 %1（加密保存）\n\n"
                        "本软件受著作权法保护，未经许可不得复制、修改或传播。")
             .arg(QDir::toNativeSeparators(QStringLiteral("data/qmx.cld"))));
    setFixedSize(380, 300);
}

TrjjsForm::TrjjsForm() {
    setObjectName(QStringLiteral("TrjjsForm"));
    setWindowTitle(QStringLiteral("软件简介"));
    fill(this, QStringLiteral("朴岸健身房管理系统"),
         QStringLiteral("前台：会员刷卡查询、健身登记、会员消费与退货、会员交费、积分兑换、私教购买与消费、"
                        "衣柜出租、会员请假和事件提醒。\n\n"
                        "后台：会员卡类型、员工、商品与库存、进货与退货、各类统计报表、操作人员权限、"
                        "数据备份、恢复、清理与压缩。\n\n"
                        "所有收费操作一次完成：要么全部记入，要么全部不记，不会出现半张单据。"));
    // The body wraps but the window cannot grow, so a longer text needs a larger size here.
    setFixedSize(420, 340);
}
