#pragma once
// The shared data module: the one connection and every named dataset of the catalogue,
// plus the scratch objects ADOQ_change (statements) and ADODS_list (one-off selects).
#include "db/catalogue.h"
#include "db/connection.h"
#include "db/dataset.h"

#include <QVariantMap>
#include <memory>

namespace db {

class DataModule {
public:
    DataModule();
    virtual ~DataModule() = default;
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    Connection mainADOC;
    Dataset ADOQ_change;
    Dataset ADODS_list;
#define TOLVA_MEMBER(name, sql) Dataset name;
    TOLVA_DATASETS(TOLVA_MEMBER)
#undef TOLVA_MEMBER

    // A dataset of the catalogue by its name; null when there is none.
    Dataset* dataset(const QString& name);
    // Closes every dataset (before the connection closes or the file is replaced).
    void closeAll();

    // Runs one statement through ADOQ_change; returns the rows changed.
    int run(const QString& sql, const QVariantMap& params = {});
    // Opens ADODS_list (or ADOQ_change) on a one-off select.
    Dataset& list(const QString& sql, const QVariantMap& params = {});
    Dataset& query(const QString& sql, const QVariantMap& params = {});
    // Closes a shared dataset, binds all its parameters and opens it again.
    Dataset& reopen(Dataset& ds, const QVariantMap& params = {});

private:
    std::vector<Dataset*> m_all;
};

} // namespace db
