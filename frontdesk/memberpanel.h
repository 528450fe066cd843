#pragma once
// The member panel of the main window: the card box, the member's values and the
// record tabs below them. It holds the current member of the front desk.
#include <QLineEdit>
#include <QWidget>

namespace db {
class DataModule;
}

namespace frontdesk {

class MemberPanel : public QWidget {
public:
    MemberPanel(db::DataModule& dm, QWidget* parent);

    // The panel's part of the main window's creation: every record grid opened empty,
    // the scratch tables of the reminders and visits emptied, the first tab shown.
    void FormCreate();
    // The unattended switch (其它设置.无人值守) and the card box's hint that tells it.
    void setUnattended(bool on);
    bool unattended() const { return m_unattended; }

    QLineEdit* Edit1;

private:
    db::DataModule& m_dm;
    bool m_unattended = false;
};

} // namespace frontdesk
