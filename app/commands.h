#pragma once
// The table of the main window's commands: one row drives the menu item, the side-bar
// item and the tool button of the same command, so twins run the same gate and code.
#include <QString>
#include <utility>
#include <vector>

namespace app {

struct CommandEntry {
    const char* name;     // the command, also its caption unless the item names another
    const char* function; // function name the gate tests; empty for ungated commands
    const char* denial;   // shown when the gate refuses
    std::vector<const char*> menuItems;         // N.. items
    std::vector<std::pair<int, int>> sideItems; // (group, item), both from 1
    const char* toolButton;                     // ToolButton.. or empty
    const char* window;                         // the window it opens (class name)
};

const std::vector<CommandEntry>& commandTable();
const CommandEntry* findCommand(const QString& name);

// The side bar: groups and their items, in order.
struct SideGroup {
    const char* caption;
    std::vector<const char*> items;
};
const std::vector<SideGroup>& sideGroups();

} // namespace app
