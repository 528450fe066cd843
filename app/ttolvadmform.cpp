#include "app/ttolvadmform.h"

#include "core/errors.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/serverengine.h"
#include "maintenance/livefile.h"

void TtolvaDMForm::connectDatabase() {
    closeAll();
    mainADOC.close();
    const QString ini = core::settingsFile();
    const core::Settings settings(ini);
    // A club on a database server: every desk has its own connection, no file, no lock.
    if (const QString url = settings.database(); !url.isEmpty()) {
        auto engine = std::make_unique<db::ServerEngine>();
        engine->open(url, settings.serverPassword(), settings.desk());
        mainADOC.open(std::move(engine));
        return;
    }
    const QString file = core::databaseFile();
    if (!m_lock.held() || m_lockedFile != file) {
        if (!m_lock.acquire(file)) throw core::Error(db::DeskLock::inUseMessage(file));
        m_lockedFile = file;
    }
    // A restore or compaction cut off between its two renames left the file aside.
    maintenance::recoverInterruptedSwap(file);
    mainADOC.open(file, settings.databasePassword(),
                  QStringLiteral("设置文件 %1 的 [tolva] 一节的 Password 项（没有时为程序的默认密码）").arg(ini));
}
