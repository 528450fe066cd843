/*
 * Hands out datasets that share one connection: those the catalogue macro expands into, reachable
 * as members or by name, and two scratch ones for texts made on the spot. Opening a scratch
 * dataset again replaces the rows of its previous select, so callers share its result.
 */
#include "db/datamodule.h"

#include "db/statement.h"

namespace db {

// The leading comma lets the expanded entries continue the initializer list after ADODS_list.
#define TOLVA_INIT(name, sql) , name(mainADOC, QStringLiteral(#name), QStringLiteral(sql), editableTableOf(QStringLiteral(sql)))
DataModule::DataModule()
    : ADOQ_change(mainADOC, QStringLiteral("ADOQ_change"), QString()),
      ADODS_list(mainADOC, QStringLiteral("ADODS_list"), QString()) TOLVA_DATASETS(TOLVA_INIT) {
#undef TOLVA_INIT
#define TOLVA_PTR(name, sql) &name,
    m_all = {&ADOQ_change, &ADODS_list, TOLVA_DATASETS(TOLVA_PTR)};
#undef TOLVA_PTR
}

Dataset* DataModule::dataset(const QString& name) {
    for (Dataset* d : m_all)
        if (d->name() == name) return d;
    return nullptr;
}

void DataModule::closeAll() {
    for (Dataset* d : m_all) d->close();
}

int DataModule::run(const QString& sql, const QVariantMap& params) {
    // Rows an earlier query() left in ADOQ_change are gone once this runs.
    ADOQ_change.close();
    return execute(mainADOC, sql, params);
}

static Dataset& openOn(Dataset& ds, const QString& sql, const QVariantMap& params) {
    // setSql() also clears the parameters, so the new ones must be set after it.
    ds.setSql(sql, editableTableOf(sql));
    for (auto it = params.cbegin(); it != params.cend(); ++it) ds.setParam(it.key(), it.value());
    ds.open();
    return ds;
}

Dataset& DataModule::list(const QString& sql, const QVariantMap& params) { return openOn(ADODS_list, sql, params); }

Dataset& DataModule::query(const QString& sql, const QVariantMap& params) { return openOn(ADOQ_change, sql, params); }

Dataset& DataModule::reopen(Dataset& ds, const QVariantMap& params) {
    for (auto it = params.cbegin(); it != params.cend(); ++it) ds.setParam(it.key(), it.value());
    ds.reopen();
    return ds;
}

} // namespace db
