#include "ui/enterfocus.h"

#include "tests/ui/uitest.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An entry dialog: two boxes, a hidden and a disabled box, a memo, a card box that
// keeps Enter, and a default button, in that tab order.
struct EntryDialog : QDialog {
    QLineEdit* Edit1 = new QLineEdit(this);
    QLineEdit* Edit2 = new QLineEdit(this);
    QLineEdit* Edit3 = new QLineEdit(this);
    QLineEdit* Edit4 = new QLineEdit(this);
    QPlainTextEdit* Memo1 = new QPlainTextEdit(this);
    QLineEdit* Edit5 = new QLineEdit(this);
    QPushButton* BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    int pressed = 0;

    EntryDialog() {
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, Memo1, Edit5, BitBtn1})
            l->addWidget(w);
        Edit3->hide();
        Edit4->setEnabled(false);
        BitBtn1->setDefault(true);
        connect(BitBtn1, &QPushButton::clicked, this, [this] { ++pressed; });
        ui::keepEnter(Edit5);
        ui::enterMovesFocus(this);
    }
};

void show(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
}

void enter() {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    uitest::key(QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
}

TEST(EnterMovesFocus, MovesToTheNextControlButNotOutOfAMemo) {
    EntryDialog d;
    show(d);
    d.Edit1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), d.Edit1);

    enter();
    EXPECT_EQ(QApplication::focusWidget(), d.Edit2);
    EXPECT_EQ(d.pressed, 0); // the dialog's default button was not pressed
    EXPECT_TRUE(d.isVisible());
    enter(); // past the hidden and the disabled box
    EXPECT_EQ(QApplication::focusWidget(), d.Memo1);

    uitest::type(d.Memo1, QStringLiteral("甲"));
    enter();
    uitest::type(d.Memo1, QStringLiteral("乙"));
    EXPECT_EQ(QApplication::focusWidget(), d.Memo1);
    EXPECT_EQ(d.Memo1->toPlainText(), QStringLiteral("甲\n乙"));

    d.Edit5->setFocus();
    int returns = 0;
    QObject::connect(d.Edit5, &QLineEdit::returnPressed, [&] { ++returns; });
    enter(); // the card box handles Enter itself, and the dialog does not press its button
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(d.pressed, 0);

    d.BitBtn1->setFocus();
    enter(); // a focused button is pressed
    EXPECT_EQ(d.pressed, 1);
}

// A window that did not ask for it keeps Qt's behaviour: Enter presses the default button.
TEST(EnterMovesFocus, OtherWindowsAreLeftAlone) {
    EntryDialog entry; // installs the filter
    QDialog d;
    auto* e = new QLineEdit(&d);
    auto* ok = new QPushButton(QStringLiteral("确定"), &d);
    auto* l = new QVBoxLayout(&d);
    l->addWidget(e);
    l->addWidget(ok);
    ok->setDefault(true);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    show(d);
    e->setFocus();
    enter();
    EXPECT_EQ(pressed, 1);
}

} // namespace
