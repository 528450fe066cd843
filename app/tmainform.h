#pragma once
// The workplace shown after login: menu bar, tool bar, side bar, the member panel and
// the status bar. Every command runs through one table (app/commands.h).
#include <QMainWindow>
#include <QMap>
#include <functional>

class QAction;
class QLabel;
class QToolBox;
class QToolButton;
namespace db {
class DataModule;
}

namespace frontdesk {
class MemberPanel;
}

class TmainForm : public QMainWindow {
public:
    explicit TmainForm(db::DataModule& dm);

    // The creation handler: the member panel in its empty state, the unattended switch.
    void FormCreate();

    // Runs a command of the table: gate, then its action.
    void runCommand(const QString& name);
    // Gives a command its action (the window's preparation and modal showing). Items of a
    // command without an action stay disabled.
    void setCommandAction(const QString& name, std::function<void()> action);
    // Closing the program from the main window: after the exit question, the automatic
    // backup has run, this closes the login window.
    void setCloseProgram(std::function<void()> closeProgram) { m_closeProgram = std::move(closeProgram); }

    // After a successful login: caption, the operator and club panels of the status bar.
    void showSignedIn(const QString& operatorName, const QString& clubName);
    void setOperatorPanel(const QString& operatorName);

    // What a click on the menu item, side-bar item or tool button does.
    QAction* menuItem(const QString& name) const;
    QToolButton* toolButton(const QString& name) const;
    void clickSideItem(int group, int item);

    void N1Click();  // 操作手册
    void N9Click();  // 退出系统 (also ToolButton10)

    frontdesk::MemberPanel* panel() const { return m_panel; }
    QLabel* statusPanel(int i) const { return m_status[i]; }
    QToolBox* sideBar() const { return m_side; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildSideBar();
    void buildStatusBar();
    void refreshEnabled();
    void exitBackup();

    db::DataModule& m_dm;
    frontdesk::MemberPanel* m_panel = nullptr;
    QToolBox* m_side = nullptr;
    QLabel* m_status[3] = {};
    QMap<QString, QAction*> m_menuItems;
    QMap<QString, QToolButton*> m_toolButtons;
    QMap<QString, std::function<void()>> m_actions;
    std::function<void()> m_closeProgram;
    bool m_exitConfirmed = false;
};
