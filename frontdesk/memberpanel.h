#pragma once
// The member panel of the main window: the card box, the member's values and the
// record tabs below them. It holds the current member of the front desk.
#include "frontdesk/cardlookup.h"
#include "frontdesk/recordtabs.h"

#include <QMap>
#include <QWidget>
#include <functional>
#include <optional>

class QImage;

class QAction;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class ThydjForm;

namespace db {
class DataModule;
}
namespace ui {
class DBGrid;
}

namespace frontdesk {

struct VisitResult;

class MemberPanel : public QWidget {
public:
    MemberPanel(db::DataModule& dm, QWidget* parent);

    // The panel's part of the main window's creation: every record grid opened empty,
    // the scratch tables of the reminders and visits emptied, the first tab shown.
    void FormCreate();
    // The unattended switch (其它设置.无人值守) and the card box's hint that tells it.
    void setUnattended(bool on);
    bool unattended() const { return m_unattended; }

    // What the panel asks of the members windows, given by the window registry: the card
    // picked (empty: none), whether an added or changed member was saved, the photo shown.
    void setPickMember(std::function<QString()> pick) { m_pickMember = std::move(pick); }
    void setAddMember(std::function<bool()> add) { m_addMember = std::move(add); }
    void setModifyMember(std::function<bool(const members::Member&)> modify) { m_modifyMember = std::move(modify); }
    void setShowPhoto(std::function<void(const QImage&)> show) { m_showPhoto = std::move(show); }
    void setCheckinForm(ThydjForm* checkin) { m_checkin = checkin; }

    // Gives a button of a later window its action (by object name: "BitBtn6", "N40", …).
    // The button's permission gate runs first; a button without an action stays disabled.
    void setButtonAction(const QString& name, std::function<void()> action);
    bool hasButtonAction(const QString& name) const { return m_actions.contains(name); }

    // A key typed into the card box: Enter looks the card up; other keys type as usual.
    void Edit1KeyPress(int key);
    void BitBtn1Click();  // 浏览会员
    void BitBtn2Click();  // 添加会员
    void BitBtn3Click();  // 修改会员
    void BitBtn4Click();  // 清除信息
    void BitBtn14Click(); // 会员照片
    void BitBtn5Click();  // 健身登记
    void N42Click();      // 删除登记

    // Loads the card into the panel and the tabs (no check-in); false when no member has it.
    bool loadMember(const QString& card);
    // Reads the current member and the tabs again from the database: what a window that
    // saved something of the member calls. The empty state when the member is gone.
    void reload();
    // The row chosen in the reminders tab (提醒类型, 提醒时间, 提醒内容); nullopt without a member
    // or a row. dropReminderRow takes that row out of the list.
    struct ListedReminder {
        QString kindWord, when, content;
    };
    std::optional<ListedReminder> listedReminder() const;
    void dropReminderRow();
    // The empty state (清除信息 without its focus change): no member, every tab empty.
    void clear();
    // The record tabs' column layouts, applied after every re-open.
    void layoutGrids();

    // The current member as last read from the database; nullopt when none is loaded.
    bool hasMember() const { return m_member.has_value(); }
    const std::optional<members::Member>& member() const { return m_member; }
    QLabel* valueLabel(int n) const; // 25 … 43

    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QPushButton* BitBtn14;
    QLabel* Label25; // 会员卡号
    QLabel* Label26; // 会员名称
    QLabel* Label27; // 会员类型
    QLabel* Label28; // 会员状态
    QLabel* Label29; // 累计刷卡
    QLabel* Label30; // 卡内余额
    QLabel* Label31; // 会员积分
    QLabel* Label32; // 剩余次数
    QLabel* Label33; // 开卡日期
    QLabel* Label34; // 到期日期
    QLabel* Label35; // 有效时段
    QLabel* Label36; // 上次来访
    QLabel* Label37; // 健身教练
    QLabel* Label38; // 会籍顾问
    QLabel* Label39; // 衣柜编号
    QLabel* Label40; // 衣柜效期
    QLabel* Label41; // 移动电话
    QLabel* Label42; // 固定电话
    QLabel* Label43; // 提示信息
    QToolButton* SpeedButton1; // 选择教练
    QToolButton* SpeedButton2; // 选择衣柜
    QMenu* PopupMenu2;         // on the locker value: 衣柜续费, 会员退柜
    QAction* N40;
    QAction* N41;

    QTabWidget* PageControl1;
    ui::DBGrid* DBGrid1; // visits
    ui::DBGrid* DBGrid2; // goods consumption
    ui::DBGrid* DBGrid3; // payments
    ui::DBGrid* DBGrid4; // reminders
    ui::DBGrid* DBGrid5; // exchanged goods
    ui::DBGrid* DBGrid6; // training summary
    ui::DBGrid* DBGrid7; // training consumption
    ui::DBGrid* DBGrid8; // leave
    QMenu* PopupMenu1;   // on the visits grid
    QMenu* PopupMenu3;   // on the payments grid: 补打小票
    QAction* N45;
    QMenu* PopupMenu4;   // on the goods-consumption grid: 补打小票
    QAction* N46;
    QAction* N42;
    QPushButton* BitBtn5;  // 健身登记
    QPushButton* BitBtn6;  // 增加消费
    QPushButton* BitBtn19; // 会员退货
    QPushButton* BitBtn7;  // 增加交费
    QPushButton* BitBtn8;  // 打印
    QPushButton* BitBtn9;  // 增加提醒
    QPushButton* BitBtn10; // 删除提醒
    QPushButton* BitBtn11; // 增加商品
    QPushButton* BitBtn12; // 删除商品
    QPushButton* BitBtn13; // 购买私教
    QPushButton* BitBtn15; // 增加消费 (training)
    QPushButton* BitBtn16; // 会员请假
    QPushButton* BitBtn18; // 会员销假
    QPushButton* BitBtn17; // 删除请假

    // Whether the hint stands in the fourth column (wide panel) or in a row of its own
    // under the four columns (a panel narrower than that, as on a 1024 px screen).
    bool hintBeside() const { return m_hintBeside; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildValues(QWidget* box);
    void placeHint(bool beside);
    void buildTabs();
    // Looks the card up and shows it with its tabs; false when no member has it (the
    // panel then keeps what it showed).
    bool fill(const QString& card, Visits visits = Visits::Rebuild);
    void render();
    void clearValues();
    bool unattendedCheckIn();
    void applyVisit(const VisitResult& v);
    // A handler body that may write: after a failure the panel shows the database again.
    void act(const std::function<void()>& body);
    void runAction(const QString& name);

    db::DataModule& m_dm;
    std::optional<members::Member> m_member;
    bool m_unattended = false;
    std::function<QString()> m_pickMember;
    std::function<bool()> m_addMember;
    std::function<bool(const members::Member&)> m_modifyMember;
    std::function<void(const QImage&)> m_showPhoto;
    ThydjForm* m_checkin = nullptr;
    QMap<QString, std::function<void()>> m_actions;
    QMap<QString, QObject*> m_laterButtons;
    QGridLayout* m_values = nullptr;
    QLabel* m_hintCaption = nullptr;
    bool m_hintBeside = true;
    int m_besideWidth = 0; // the least panel width with the hint beside the values
};

} // namespace frontdesk
