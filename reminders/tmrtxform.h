#pragma once
// 每日提醒: the day's reminders over the club, after login (when the switch is on and
// something is due) and from the tool button (always).
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace db {
class DataModule;
}
namespace ui {
class DBGrid;
}

class TmrtxForm : public QDialog {
public:
    explicit TmrtxForm(db::DataModule& dm);

    // After a successful login: the pass when 每日提醒 is on; the window only when it
    // found something. The main window stays usable if the pass fails.
    void showAfterLogin();
    // The tool button 每日提醒: the pass and the window, even when the list is empty.
    void showOnDemand();

    void BitBtn1Click(); // 关闭: stores the switch as ticked
    void Timer1Timer();  // the picture blinks

    QLabel* Image1;
    ui::DBGrid* DBGrid1;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1;
    QTimer* Timer1;

    void done(int r) override; // the close box closes the list without storing the switch

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void present(bool ticked);
    void layoutGrid();

    db::DataModule& m_dm;
};
