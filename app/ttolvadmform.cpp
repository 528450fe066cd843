#include "app/ttolvadmform.h"

#include "core/paths.h"
#include "core/settings.h"
#include "maintenance/livefile.h"

void TtolvaDMForm::connectDatabase() {
    closeAll();
    mainADOC.close();
    // A restore or compaction cut off between its two renames left the file aside.
    maintenance::recoverInterruptedSwap(core::databaseFile());
    mainADOC.open(core::databaseFile(), core::Settings(core::settingsFile()).databasePassword());
}
