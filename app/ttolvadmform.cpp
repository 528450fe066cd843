#include "app/ttolvadmform.h"

#include "core/errors.h"
#include "core/paths.h"
#include "core/settings.h"
#include "maintenance/startupcheck.h"

void TtolvaDMForm::connectDatabase() {
    closeAll();
    mainADOC.close();
    const QString file = core::databaseFile();
    if (!m_lock.held() || m_lockedFile != file) {
        if (!m_lock.acquire(file)) throw core::Error(db::DeskLock::inUseMessage(file));
        m_lockedFile = file;
    }
    // A restore or compaction cut off half-way left the live file aside, or the previous
    // one beside it.
    m_keptAtStart = maintenance::repairBeforeOpen(file);
    const QString ini = core::settingsFile();
    mainADOC.open(file, core::Settings(ini).databasePassword(),
                  QStringLiteral("设置文件 %1 的 [tolva] 一节的 Password 项（没有时为程序的默认密码）").arg(ini));
}
