#include "frontdesk/memberpanel.h"

#include "db/datamodule.h"

#include <QVBoxLayout>

namespace frontdesk {
namespace {
// A card number that no member carries: the record grids open on it to show their
// column titles and no rows.
const QString kNoCard = QStringLiteral("XXXYYYZZZ");
} // namespace

MemberPanel::MemberPanel(db::DataModule& dm, QWidget* parent) : QWidget(parent), m_dm(dm) {
    setObjectName(QStringLiteral("MemberPanel"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(Edit1);
    l->addStretch();
}

void MemberPanel::FormCreate() {
    Edit1->clear();
    for (db::Dataset* ds : {&m_dm.ADOQ_hyczjl, &m_dm.ADOQ_sjhzjl, &m_dm.ADOQ_xfsjjl, &m_dm.ADOQ_hyqjhykh,
                            &m_dm.ADOQ_hyxf, &m_dm.ADOQ_dhsp})
        m_dm.reopen(*ds, {{QStringLiteral("hykh"), kNoCard}});
    m_dm.ADODS_hytx.close();
    m_dm.run(QStringLiteral("delete from [会员提醒]"));
    m_dm.ADODS_hytx.open();
    m_dm.run(QStringLiteral("delete from [临时会员登记]"));
    m_dm.ADODS_tmphydj.reopen();
}

void MemberPanel::setUnattended(bool on) {
    m_unattended = on;
    Edit1->setToolTip(on ? QStringLiteral("无人值守状态，会员刷卡后自动登记！") : QStringLiteral("回车键确认会员卡号！"));
}

} // namespace frontdesk
