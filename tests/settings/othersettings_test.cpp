// The settings rows (其它设置, 用户信息) and the preferred input method of the settings file.
#include "core/clock.h"
#include "core/errors.h"
#include "core/settings.h"
#include "settings/inputmethods.h"
#include "settings/othersettings.h"
#include "settings/userinfo.h"
#include "tests/support/rulesfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A blank box counts as 0 and leading zeros drop away ("007" gives 7), while a minus sign, a
// decimal point or a letter gives no value. "99999999999" is all digits but too large for a 32-bit
// int, so it is refused, not wrapped.
TEST(OtherSettingsRules, NumberBoxes) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"", 0}, {"  ", 0}, {"0", 0}, {"15", 15}, {"007", 7}, {"-1", std::nullopt}, {"1.5", std::nullopt},
                 {"七", std::nullopt}, {"99999999999", std::nullopt}, {"12a", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(settings::wholeNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(settings::pointsRuleText(1000, 30), QStringLiteral("使用1000积分可换30天会籍"));
}

using SettingsRows = testsupport::RulesTest;

TEST_F(SettingsRows, OtherSettingsSavedAndLogged) {
    settings::OtherSettings s = settings::readOtherSettings(dm());
    EXPECT_EQ(s.memberDays, 7);
    // Three fields change and memberDays keeps its 7, so the log summary checked below must name
    // these three and nothing else.
    s.introductionRate = core::Money::fromCents(5050);
    s.birthdayDays = 0;
    s.unattended = true;
    settings::saveOtherSettings(dm(), s, QStringLiteral("小王"), core::now());
    EXPECT_EQ(settings::readOtherSettings(dm()), s);
    // 5050 cents come back from the table as the number 50.5, while the log writes the same amount
    // with two decimals.
    EXPECT_EQ(rows(QStringLiteral("select [介绍积分],[生日提醒],[无人值守] from [其它设置]")),
              QStringList{QStringLiteral("50.5|0|1")});
    EXPECT_EQ(rows(QStringLiteral("select [功能],[摘要] from [操作日志]")),
              QStringList{QStringLiteral("其它设置|介绍积分 100.00 → 50.50；生日提醒 3 → 0；无人值守 否 → 是")});
}

TEST_F(SettingsRows, UserInfoTrimmedAndNameRequired) {
    const settings::UserInfo u = settings::saveUserInfo(
        dm(), {QStringLiteral("  阳光健身  "), QStringLiteral(" 123 "), {}, {}, QStringLiteral("中山路1号")},
        QStringLiteral("小王"), core::now());
    EXPECT_EQ(u.name, QStringLiteral("阳光健身"));
    EXPECT_EQ(rows(QStringLiteral("select [用户名称],[联系电话],[电子邮箱],[公司网址],[联系地址] from [用户信息]")), QStringList{QStringLiteral("阳光健身|123|||中山路1号")});
    try {
        settings::saveUserInfo(dm(), {QStringLiteral("   "), {}, {}, {}, {}}, QStringLiteral("小王"), core::now());
        ADD_FAILURE() << "an empty club name was stored";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("用户名称不能为空！"));
    }
    EXPECT_EQ(settings::readUserInfo(dm()).name, QStringLiteral("阳光健身"));
    // The one row is from the first save; the refused save must leave neither a new name nor a log
    // row.
    EXPECT_EQ(count(QStringLiteral("操作日志")), 1);
}

TEST(InputMethods, ListedFromThePluginFolderAndKept) {
    QTemporaryDir dir;
    // The plugin subfolder does not exist yet, which gives an empty list and no error.
    EXPECT_EQ(settings::inputMethodsIn(dir.path()), QStringList{});
    QDir(dir.path()).mkpath(QStringLiteral("platforminputcontexts"));
    for (const char* f : {"libibusplatforminputcontextplugin.so", "libcomposeplatforminputcontextplugin.so",
                          "fcitx5platforminputcontextplugin.dll", "readme.txt"}) {
        QFile file(dir.path() + QStringLiteral("/platforminputcontexts/") + QString::fromLatin1(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The name is what stands before "platforminputcontextplugin", less any "lib" prefix. The
    // files were created as ibus, compose, fcitx5, so the list is sorted, and readme.txt is
    // skipped.
    EXPECT_EQ(settings::inputMethodsIn(dir.path()),
              (QStringList{QStringLiteral("compose"), QStringLiteral("fcitx5"), QStringLiteral("ibus")}));

    const QString ini = dir.path() + QStringLiteral("/tolva.INI");
    EXPECT_EQ(core::Settings(ini).inputMethod(), QString());
    // The spaces around the name are trimmed on the way to the file.
    settings::saveInputMethod(ini, QStringLiteral(" ibus "));
    EXPECT_EQ(core::Settings(ini).inputMethod(), QStringLiteral("ibus"));
}
