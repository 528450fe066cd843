/*
 * Decides whether an operator may use a function: the super user passes at once, others by a right
 * queried on each call.
 */
#include "ui/gate.h"

#include "core/session.h"
#include "db/datamodule.h"
#include "db/schema.h"
#include "ui/prompts.h"

namespace ui {

bool mayUse(db::DataModule& dm, const QString& operatorName, const QString& function) {
    if (operatorName == QString::fromUtf8(db::schema::kSuperUser)) return true;
    db::Dataset& q = dm.ADOQ_findgzqx;
    q.close();
    q.setParam(QStringLiteral("czry"), operatorName).setParam(QStringLiteral("gnmc"), function);
    q.open();
    const QVariant right = q.value(QStringLiteral("操作权限"));
    // A null right refuses just as 0 does, so access needs a stored non-zero number.
    return !right.isNull() && right.toLongLong() != 0;
}

bool passGate(db::DataModule& dm, const QString& function, const QString& denial) {
    if (mayUse(dm, core::session().operatorName, function)) return true;
    error(denial);
    return false;
}

} // namespace ui
