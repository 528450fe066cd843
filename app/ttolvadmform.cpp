#include "app/ttolvadmform.h"

#include "core/paths.h"
#include "core/settings.h"

void TtolvaDMForm::connectDatabase() {
    closeAll();
    mainADOC.close();
    mainADOC.open(core::databaseFile(), core::Settings(core::settingsFile()).databasePassword());
}
