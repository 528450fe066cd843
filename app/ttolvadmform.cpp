#include "app/ttolvadmform.h"

#include "core/errors.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/serverengine.h"
#include "maintenance/startupcheck.h"

#include <QDir>
#include <QFileInfo>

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
    const QString key = settings.databasePassword();
    // An installed program's first start for this user: the club's folder in the user's data
    // folder is new, and the program makes its empty database there. Beside the program a
    // missing file stays an error: it was lost or moved.
    if (core::inUserDataFolder() && !QFileInfo::exists(file) && QDir().mkpath(core::dataFolder())) {
        db::Connection fresh;
        fresh.create(file, key);
        fresh.close();
    }
    if (!m_lock.held() || m_lockedFile != file) {
        if (!m_lock.acquire(file)) throw core::Error(db::DeskLock::inUseMessage(file));
        m_lockedFile = file;
    }
    // A restore or compaction cut off half-way left the live file aside, or the previous
    // one beside it.
    m_keptAtStart = maintenance::repairBeforeOpen(file);
    mainADOC.open(file, key,
                  QStringLiteral("设置文件 %1 的 [tolva] 一节的 Password 项（没有时为程序的默认密码）").arg(ini));
}
