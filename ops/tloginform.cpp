/*
 * Signs an operator in and starts the program, or closes the database and ends it. The chosen name
 * travels through core::session().operatorName: FormCreate sets it to the first operator,
 * ComboBox1Click follows the user's choice, and BitBtn1Click verifies the password against it.
 * FormCreate must therefore run before the window is used. After a successful login the window is
 * only hidden, and control passes to the callback given to setSignedIn.
 */
#include "ops/tloginform.h"

#include "core/session.h"
#include "db/datamodule.h"
#include "db/schema.h"
#include "ops/signin.h"
#include "ui/formlayout.h"
#include "ui/handler.h"
#include "ui/prompts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TLoginForm::TLoginForm(db::DataModule& dm) : m_dm(dm) {
    setObjectName(QStringLiteral("LoginForm"));
    setWindowTitle(QStringLiteral("欢迎使用朴岸健身房管理系统"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    setFont(f);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    ui::passwordEcho(Edit1);
    BitBtn1 = new QPushButton(QStringLiteral("用户登录"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Default buttons are a service of QDialog. This window is a plain QWidget, so keyPressEvent
    // below passes Enter on.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("关闭系统"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(true); // Enter on the focused button presses it, not 用户登录
    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setWordWrap(true);
    Panel2->setFrameShape(QFrame::StyledPanel);
    Panel2->setStyleSheet(QStringLiteral("QLabel { color: rgb(180,0,0); padding: 6px; }"));
    Panel2->setText(QStringLiteral("提示：超级用户的初始密码为四位数字 %1，首次登录后请在“更改密码”中立即更改！")
                        .arg(QString::fromLatin1(db::schema::kInitialSuperUserPassword)));

    auto* g = new QGridLayout(this);
    g->setContentsMargins(24, 20, 24, 16);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(12);
    g->addWidget(new QLabel(QStringLiteral("操作人员"), this), 0, 0);
    g->addWidget(ComboBox1, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("用户密码"), this), 1, 0);
    g->addWidget(Edit1, 1, 1, 1, 2);
    g->addWidget(BitBtn1, 2, 1);
    g->addWidget(BitBtn2, 2, 2);
    g->addWidget(Panel2, 3, 0, 1, 3);
    setFixedSize(360, 210);
    // Centred at first; setSplash may move the window later, and relies on the fixed size set
    // above.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());

    connect(ComboBox1, &QComboBox::activated, this, [this](int) { ComboBox1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TLoginForm::setSplash(QWidget* splash) {
    m_splash = splash;
    QScreen* s = QGuiApplication::primaryScreen();
    if (!splash || !s) return;
    const QRect room = s->availableGeometry();
    const int gap = 8;
    const int titleBar = 30; // the window frame above the box
    // Example: a splash whose bottom is at 500 puts the top at 508. With the 30 for the frame the
    // rectangle is 240 high and ends at 747.
    const QRect below(QPoint(room.center().x() - width() / 2, splash->geometry().bottom() + gap),
                      size() + QSize(0, titleBar));
    // Moved only if the whole rectangle fits in the usable screen area; otherwise the window stays
    // where it was.
    if (room.contains(below)) move(below.topLeft());
}

void fillOperatorList(db::DataModule& dm, QComboBox* operators, QLineEdit* password) {
    operators->clear();
    operators->addItems(ops::operatorNames(dm));
    // Index -1 means no selection, for a list without operators.
    operators->setCurrentIndex(operators->count() > 0 ? 0 : -1);
    password->clear();
}

bool verifySignIn(db::DataModule& dm, const QString& operatorName, QComboBox* operators, QLineEdit* password) {
    // The password goes in untrimmed. The messages appear here, so callers need only the true or
    // false.
    switch (ops::checkSignIn(dm, operatorName, password->text())) {
    case ops::SignIn::NoSuchOperator:
        ui::error(QStringLiteral("查无此人！"));
        operators->setCurrentIndex(-1);
        operators->setFocus();
        return false;
    case ops::SignIn::WrongPassword:
        ui::error(QStringLiteral("您输入的密码不对，不能登录！"));
        password->clear();
        password->setFocus();
        return false;
    case ops::SignIn::Ok: break;
    }
    return true;
}

void TLoginForm::FormCreate() {
    fillOperatorList(m_dm, ComboBox1, Edit1);
    // The initial password is shown to whoever stands at the desk only while it still opens
    // the super user's account.
    Panel2->setVisible(ops::superUserHasInitialPassword(m_dm));
    // QComboBox::activated fires only on the user's own choice, not when the list is filled by
    // code, so the first name is put into the session here.
    core::session().operatorName = ComboBox1->currentText();
}

void TLoginForm::ComboBox1Click() {
    core::session().operatorName = ComboBox1->currentText();
    Edit1->setFocus();
}

void TLoginForm::BitBtn1Click() {
    ui::runHandler([this] {
        const QString name = core::session().operatorName;
        // On a refusal nothing has changed yet: the splash and this window both stay up.
        if (!verifySignIn(m_dm, name, ComboBox1, Edit1)) return;
        // The club is read while the login window is still up: an engine error here leaves
        // it on screen to try again or to close the program, never a process with no window.
        const QString club = ops::clubName(m_dm);
        core::session().clubName = club;
        if (m_splash) {
            // Only the first login finds a splash. The pointer is cleared because deleteLater
            // destroys the widget once control is back in the event loop.
            m_splash->hide();
            m_splash->deleteLater();
            m_splash = nullptr;
        }
        // Hidden, not closed: close() would run closeEvent, which shuts the database and quits.
        hide();
        if (m_signedIn) m_signedIn(name, club);
    });
}

// Goes through closeEvent, the same way out as the title bar's close button.
void TLoginForm::BitBtn2Click() { close(); }

void TLoginForm::keyPressEvent(QKeyEvent* e) {
    // The list and the password box leave Enter to their window (a focused button takes it
    // itself): it presses 用户登录, once.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        BitBtn1->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TLoginForm::closeEvent(QCloseEvent* e) {
    // Leaving from here makes no backup copy.
    m_dm.closeAll();
    // The connection is closed after the datasets that use it.
    m_dm.mainADOC.close();
    e->accept();
    // Quits explicitly, so the event loop ends even if another window is still open.
    QCoreApplication::quit();
}
