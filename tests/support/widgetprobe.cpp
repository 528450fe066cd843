// A library that does what rules code must not: it shows a widget and a message box. The
// link check run on it has to name both calls.
#include "ui/prompts.h"

#include <QWidget>

void probeShowsAWidget(QWidget& w) {
    w.show();
    ui::error(QStringLiteral("probe"));
}
