#pragma once
// The member panel's buttons that open members windows: the panel asks, these windows answer.
class ThyxxlrForm;
class TphotoForm;
class TxzjsrForm;

namespace frontdesk {
class MemberPanel;
}

namespace app {

// Gives the panel its picker ("选择会员"), its entry window ("添加会员", "修改会员") and its
// photo window; a window left out (nullptr) leaves its buttons without an action.
void connectPanelWindows(frontdesk::MemberPanel& panel, TxzjsrForm* picker, ThyxxlrForm* entry, TphotoForm* photo);

} // namespace app
