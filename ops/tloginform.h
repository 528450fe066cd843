#pragma once
// The first window of the program and its main window in the toolkit's sense: closing
// it closes the database and ends the program.
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DataModule;
}

// The operator list and password box that the login and the shift-change windows share.
// Every operator listed in the stored order, the first picked, the password cleared.
void fillOperatorList(db::DataModule& dm, QComboBox* operators, QLineEdit* password);
// Verifies the password box against the operator's stored hash. A refusal says why and puts
// the focus where the operator tries again; true when the operator may sign in.
bool verifySignIn(db::DataModule& dm, const QString& operatorName, QComboBox* operators, QLineEdit* password);

class TLoginForm : public QWidget {
public:
    explicit TLoginForm(db::DataModule& dm);

    void FormCreate();
    void ComboBox1Click();
    void BitBtn1Click(); // 用户登录
    void BitBtn2Click(); // 关闭系统

    // The splash window, hidden and released by the first successful login.
    // The splash stays up until the login succeeds: the login box then stands below it,
    // so that the splash's title stays in view (centred on the screen when there is no room).
    void setSplash(QWidget* splash);
    // Runs after a successful login with the operator and the club's name.
    void setSignedIn(std::function<void(const QString&, const QString&)> f) { m_signedIn = std::move(f); }

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLabel* Panel2;

protected:
    void closeEvent(QCloseEvent* e) override;
    // Enter in the list or the password box signs in, as the default button does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    db::DataModule& m_dm;
    QWidget* m_splash = nullptr;
    std::function<void(const QString&, const QString&)> m_signedIn;
};
