#include "frontdesk/checkin.h"
#include "tests/frontdesk/club.h"
#include "tests/support/fixture.h"

using frontdesk::admit;
using frontdesk::PanelMember;

namespace {
const QDate kToday(2024, 5, 10); // a Friday

PanelMember member(const QString& card, const QString& type) {
    PanelMember m;
    m.card = card;
    m.name = QStringLiteral("张三");
    m.type = type;
    m.status = QStringLiteral("可用");
    m.opened = QStringLiteral("2024-01-02");
    m.remaining = 5;
    return m;
}
} // namespace

class AdmissionTest : public testsupport::DataTest {};

TEST_F(AdmissionTest, RulesAtTheirEdges) {
    club::addType(conn(), {QStringLiteral("普通卡")});
    club::addType(conn(), {QStringLiteral("早卡"), 0, 0, 0, 1, QStringLiteral("08:00"), QStringLiteral("12:00"), {}});
    club::addType(conn(), {QStringLiteral("一三五"), 0, 0, 0, 2, {}, {}, QStringLiteral("1010100")});
    club::addType(conn(), {QStringLiteral("短码"), 0, 0, 0, 2, {}, {}, QStringLiteral("11")});
    club::addType(conn(), {QStringLiteral("十次卡"), 10});
    club::addType(conn(), {QStringLiteral("早十次"), 10, 0, 0, 1, QStringLiteral("08:00"), QStringLiteral("12:00"), {}});
    club::addMember(conn(), QStringLiteral("L"), QStringLiteral("请假"), QStringLiteral("普通卡"));
    club::addLeave(conn(), QStringLiteral("L"), kToday, kToday);

    const QString expired = QStringLiteral("该会员已经到期，请续费！");
    const QString outOfSlot = QStringLiteral("该会员卡不在有效时段内，不能登记！");
    const QString countUsed = QStringLiteral("该会员计次卡已经到期，不能登记！");
    struct Case {
        const char* what;
        PanelMember m;
        QDateTime now;
        QString refusal;
    } cases[] = {
        {"window start", member(QStringLiteral("A"), QStringLiteral("早卡")), QDateTime(kToday, QTime(8, 0)), {}},
        {"window end, 12:00", member(QStringLiteral("A"), QStringLiteral("早卡")), QDateTime(kToday, QTime(12, 0, 59)), {}},
        {"after the window, 12:01", member(QStringLiteral("A"), QStringLiteral("早卡")), QDateTime(kToday, QTime(12, 1)),
         outOfSlot},
        {"before the window", member(QStringLiteral("A"), QStringLiteral("早卡")), QDateTime(kToday, QTime(7, 59)),
         outOfSlot},
        {"weekday card on a Friday", member(QStringLiteral("A"), QStringLiteral("一三五")),
         QDateTime(kToday, QTime(10, 0)), {}},
        {"weekday card on a Tuesday", member(QStringLiteral("A"), QStringLiteral("一三五")),
         QDateTime(QDate(2024, 5, 7), QTime(10, 0)), outOfSlot},
        {"weekday mask too short for Friday", member(QStringLiteral("A"), QStringLiteral("短码")),
         QDateTime(kToday, QTime(10, 0)), outOfSlot},
        {"missing type: no count, no slot", member(QStringLiteral("A"), QStringLiteral("没有")),
         QDateTime(kToday, QTime(23, 0)), {}},
        {"counted card, none left",
         [] {
             PanelMember m = member(QStringLiteral("A"), QStringLiteral("十次卡"));
             m.remaining = 0;
             return m;
         }(),
         QDateTime(kToday, QTime(10, 0)), countUsed},
        {"counted card, one left",
         [] {
             PanelMember m = member(QStringLiteral("A"), QStringLiteral("十次卡"));
             m.remaining = 1;
             return m;
         }(),
         QDateTime(kToday, QTime(10, 0)), {}},
        {"uncounted card with 0 left", [] {
             PanelMember m = member(QStringLiteral("A"), QStringLiteral("普通卡"));
             m.remaining = 0;
             return m;
         }(),
         QDateTime(kToday, QTime(10, 0)), {}},
        {"expires today",
         [] {
             PanelMember m = member(QStringLiteral("A"), QStringLiteral("普通卡"));
             m.expires = QStringLiteral("2024-05-10");
             return m;
         }(),
         QDateTime(kToday, QTime(10, 0)), expired},
        {"expires tomorrow",
         [] {
             PanelMember m = member(QStringLiteral("A"), QStringLiteral("普通卡"));
             m.expires = QStringLiteral("2024-05-11");
             return m;
         }(),
         QDateTime(kToday, QTime(10, 0)), {}},
        {"on leave today", member(QStringLiteral("L"), QStringLiteral("普通卡")), QDateTime(kToday, QTime(10, 0)),
         QStringLiteral("该会员今天请假，不能登记！")},
        // A disabled card is refused first, whatever else would also fail.
        {"disabled and out of everything",
         [] {
             PanelMember m = member(QStringLiteral("L"), QStringLiteral("十次卡"));
             m.status = QStringLiteral("禁用");
             m.expires = QStringLiteral("2024-05-01");
             m.remaining = 0;
             return m;
         }(),
         QDateTime(kToday, QTime(10, 0)), QStringLiteral("该会员的状态为不可用，不能登记！")},
        // Expiry before leave before count before slot.
        {"expired and out of the window",
         [] {
             PanelMember m = member(QStringLiteral("A"), QStringLiteral("早卡"));
             m.expires = QStringLiteral("2024-05-01");
             return m;
         }(),
         QDateTime(kToday, QTime(20, 0)), expired},
        {"on leave, none left, out of the window",
         [] {
             PanelMember m = member(QStringLiteral("L"), QStringLiteral("早十次"));
             m.remaining = 0;
             return m;
         }(),
         QDateTime(kToday, QTime(20, 0)), QStringLiteral("该会员今天请假，不能登记！")},
        {"none left and out of the window",
         [] {
             PanelMember m = member(QStringLiteral("A"), QStringLiteral("早十次"));
             m.remaining = 0;
             return m;
         }(),
         QDateTime(kToday, QTime(20, 0)), countUsed},
    };
    for (const Case& c : cases) EXPECT_EQ(admit(dm(), c.m, c.now).refusal, c.refusal) << c.what;

    const frontdesk::Admission a = admit(dm(), member(QStringLiteral("A"), QStringLiteral("十次卡")), QDateTime(kToday, QTime(10, 0)));
    EXPECT_TRUE(a.counted);
}

TEST_F(AdmissionTest, EventReminderDueToday) {
    struct Case {
        int type;
        QString when;
        bool due;
    } cases[] = {
        {0, QStringLiteral("2024-05-10 00:00:00"), true},  {0, QStringLiteral("2024-05-10 23:59:59"), true},
        {0, QStringLiteral("2024-05-10 15:30:00"), true},  {0, QStringLiteral("2024-05-11 00:00:00"), false},
        {0, QStringLiteral("2024-05-09 23:59:59"), false}, {1, QStringLiteral("whatever"), true},
        {2, QStringLiteral("10日"), true},                  {2, QStringLiteral("11"), false},
        {3, QStringLiteral("05-10"), true},                 {3, QStringLiteral("05-10 生日"), true},
        {3, QStringLiteral("06-10"), false},                {4, QStringLiteral("2024-05-10 10:00:00"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontdesk::eventDueToday(c.type, c.when, kToday), c.due) << c.type << " " << c.when.toStdString();
}

TEST_F(AdmissionTest, ReminderTextPieces) {
    club::setReminderDays(conn(), 7, 3, 5);
    club::addType(conn(), {});
    club::addMember(conn(), QStringLiteral("R1"), QStringLiteral("提醒"), QStringLiteral("月卡"),
                    {{QStringLiteral("会员生日"), QStringLiteral("05-13")}, {QStringLiteral("到期日期"), QDate(2024, 5, 14)}});
    club::addRental(conn(), QStringLiteral("R1"), QStringLiteral("G1"), QDate(2024, 5, 9));
    club::addEvent(conn(), QStringLiteral("R1"), 1, QStringLiteral("每天"), QStringLiteral("带毛巾"));
    club::addEvent(conn(), QStringLiteral("R1"), 0, QStringLiteral("2024-05-11 09:00:00"), QStringLiteral("明天的事"));
    club::addEvent(conn(), QStringLiteral("R2"), 1, QStringLiteral("每天"), QStringLiteral("别人的事"));
    EXPECT_EQ(frontdesk::reminderText(dm(), QStringLiteral("R1"), kToday),
              QStringLiteral("该会员的生日 05-13 快到了。\r\n"
                             "该会员还有4天到期，请及时续费！\r\n"
                             "该会员的衣柜已经到期，请续费！\r\n"
                             "该会员 每天 带毛巾！\r\n"));

    club::addMember(conn(), QStringLiteral("R3"), QStringLiteral("寿星"), QStringLiteral("月卡"),
                    {{QStringLiteral("会员生日"), QStringLiteral("05-10")}});
    club::addRental(conn(), QStringLiteral("R3"), QStringLiteral("G3"), QDate(2024, 5, 12));
    EXPECT_EQ(frontdesk::reminderText(dm(), QStringLiteral("R3"), kToday),
              QStringLiteral("该会员今天过生日。\r\n该会员的衣柜还有2天到期，请及时续费！\r\n"));

    // Birthday yesterday, expiry today: neither is reminded.
    club::addMember(conn(), QStringLiteral("R4"), QStringLiteral("无"), QStringLiteral("月卡"),
                    {{QStringLiteral("会员生日"), QStringLiteral("05-09")}, {QStringLiteral("到期日期"), kToday}});
    EXPECT_EQ(frontdesk::reminderText(dm(), QStringLiteral("R4"), kToday), QString());
}

TEST_F(AdmissionTest, MemoShowsRemindersRefusalOrNothing) {
    PanelMember m = member(QStringLiteral("A"), QStringLiteral("月卡"));
    frontdesk::Admission ok;
    EXPECT_EQ(frontdesk::memoText({}, ok, m), QStringLiteral("\r\n\r\n\r\n\r\n\r\n无提醒内容"));
    frontdesk::Admission refused;
    refused.refusal = QStringLiteral("该会员今天请假，不能登记！");
    EXPECT_EQ(frontdesk::memoText(QStringLiteral("该会员今天过生日。\r\n"), refused, m),
              QStringLiteral("\r\n该会员今天过生日。\r\n\r\n该会员今天请假，不能登记！"));
    m.opened.clear();
    EXPECT_EQ(frontdesk::memoText({}, ok, m), QStringLiteral("\r\n\r\n该会员还未开卡，首次登记时间为开卡时间。"));
}
