#pragma once
// A club for the member entry and picker tests: three card types (one free), coaches and
// consultants, members added row by row, and the entry window with its picker and photo
// window wired as the program wires them.
#include "members/thyxxlrform.h"
#include "members/tphotoform.h"
#include "members/txzjsrform.h"
#include "tests/support/fixture.h"

#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QVariantMap>

namespace entrytest {

class Club : public testsupport::DataTest {
protected:
    Club() {
        addType("01", "年卡", 0, 365, 300);
        addType("02", "半年卡", 0, 180, 250);
        addType("03", "体验卡", 10, 0, 0);
        addStaff("张教练", "健身教练", "正常");
        addStaff("李私教", "私人教练", "正常");
        addStaff("钱教练", "健身教练", "离职");
        addStaff("赵顾问", "会籍顾问", "正常");
        form.setMemberPicker(&picker);
        form.setPhotoForm(&photo);
    }

    void addType(const char* code, const char* name, int visits, int days, double price) {
        dm().run(QStringLiteral("insert into [会员卡类型] ([类型编号],[类型名称],[有效次数],[有效天数],[售价],[折扣率],"
                                "[是否有时间段]) values(:lxbh,:lxmc,:yxcs,:yxts,:sj,1,0)"),
                 {{"lxbh", QString::fromUtf8(code)}, {"lxmc", QString::fromUtf8(name)}, {"yxcs", visits}, {"yxts", days},
                  {"sj", price}});
    }

    void addStaff(const char* name, const char* job, const char* state) {
        dm().run(QStringLiteral("insert into [员工设置] ([姓名],[职务],[状态]) values(:xm,:zw,:zt)"),
                 {{"xm", QString::fromUtf8(name)}, {"zw", QString::fromUtf8(job)}, {"zt", QString::fromUtf8(state)}});
    }

    // A stored member; `more` sets further columns by name.
    void addMember(const QString& card, const QString& name, const QVariantMap& more = {}) {
        QVariantMap cols{{QStringLiteral("会员卡号"), card},
                         {QStringLiteral("会员姓名"), name},
                         {QStringLiteral("会员类型"), QStringLiteral("年卡")},
                         {QStringLiteral("会员状态"), QStringLiteral("可用")},
                         {QStringLiteral("会员生日"), QStringLiteral("00-00")},
                         {QStringLiteral("加入时间"), QDate(2024, 1, 2)},
                         {QStringLiteral("会员积分"), 0}};
        for (auto it = more.cbegin(); it != more.cend(); ++it) cols.insert(it.key(), it.value());
        testsupport::insertRow(conn(), QStringLiteral("会员信息"), cols);
    }

    void setPerPoint(double yuan) {
        dm().run(QStringLiteral("update [其它设置] set [介绍积分]=:v"), {{"v", yuan}});
    }

    // Opens the window for a new member with card and name typed in.
    void startAdd(const QString& card, const QString& name, const QString& type = QStringLiteral("年卡")) {
        form.prepareAdd(ThyxxlrForm::FrontDesk);
        form.Edit1->setText(card);
        form.Edit2->setText(name);
        form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(type));
    }

    // Presses 确定; true when the window closed after saving.
    bool save() {
        form.setResult(QDialog::Rejected);
        form.BitBtn1Click();
        return form.result() == QDialog::Accepted;
    }

    // Lets the introducer picker choose the member with this card.
    void pickIntroducer(const QString& card) {
        modals.on(QStringLiteral("TxzjsrForm"), [this, card](QDialog&) {
            picker.Edit1->setText(card);
            picker.BitBtn1Click();
            return picker.result();
        });
        form.SpeedButton2Click();
    }

    QString column(const QString& card, const QString& col) {
        return one(QStringLiteral("select [%1] from [会员信息] where [会员卡号]=:hykh").arg(col), {{"hykh", card}})
            .toString();
    }

    TxzjsrForm picker{dm()};
    TphotoForm photo;
    ThyxxlrForm form{dm()};
};

} // namespace entrytest
