/*
 * Lays out six buttons over a gradient and turns a click into a call of the stored command with
 * that button's caption, so the caption is both the text shown and the key of the command.
 */
#include "statistics/ttjbbform.h"

#include "ui/formlayout.h"

#include <QPushButton>

TtjbbForm::TtjbbForm() {
    setObjectName(QStringLiteral("TtjbbForm"));
    setWindowTitle(QStringLiteral("统计报表"));
    setFixedSize(342, 184);
    // The background: a soft gradient under the two columns of rounded buttons.
    setStyleSheet(QStringLiteral(
        "QDialog#TtjbbForm { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #2f6fb0, stop:1 #9fd0f0); }"
        "QPushButton { border-radius: 12px; border: 1px solid #1d4f80; color: #10304f; font-weight: bold;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #cfe4f7); }"
        "QPushButton:hover { background: #ffffff; } QPushButton:pressed { background: #a9cbea; }"));
    const char* const names[6] = {"fcShapeBtn1", "fcShapeBtn2", "fcShapeBtn3",
                                  "fcShapeBtn4", "fcShapeBtn5", "fcShapeBtn6"};
    const char* const captions[6] = {"会员消费统计", "营业报表", "衣柜查询管理", "会籍顾问业绩", "兑换商品统计", "会员来访统计"};
    // Runs parallel to names and captions: entry i of each array belongs to the same button.
    QPushButton** buttons[6] = {&fcShapeBtn1, &fcShapeBtn2, &fcShapeBtn3, &fcShapeBtn4, &fcShapeBtn5, &fcShapeBtn6};
    for (int i = 0; i < 6; ++i) {
        QPushButton* b = ui::button(this, names[i], QString::fromUtf8(captions[i]));
        // Two columns, filled row by row: i = 3 is odd, so x = 182, and 3 / 2 = 1 gives y = 18 +
        // 52 = 70.
        b->setGeometry(i % 2 == 0 ? 30 : 182, 18 + (i / 2) * 52, 130, 40);
        *buttons[i] = b;
        connect(b, &QPushButton::clicked, this, [this, b] { run(b); });
    }
}

void TtjbbForm::run(QPushButton* button) {
    // Without a command a click does nothing; calling an empty std::function would throw.
    if (m_run) m_run(button->text());
}

void TtjbbForm::fcShapeBtn1Click() { run(fcShapeBtn1); }
void TtjbbForm::fcShapeBtn2Click() { run(fcShapeBtn2); }
void TtjbbForm::fcShapeBtn3Click() { run(fcShapeBtn3); }
void TtjbbForm::fcShapeBtn4Click() { run(fcShapeBtn4); }
void TtjbbForm::fcShapeBtn5Click() { run(fcShapeBtn5); }
void TtjbbForm::fcShapeBtn6Click() { run(fcShapeBtn6); }
