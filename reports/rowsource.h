#pragma once
// Rows that a report or an export walks: a dataset in the state it stands (its visible
// rows, in order), or rows a caller builds in memory. Values are shown by the kind of
// their column: money with two decimals, dates as "yyyy-mm-dd", and so on.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {
class Dataset;
}

namespace reports {

enum class FieldKind { Text, Number, Money, Date, DateTime };

class RowSource {
  public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    // Null when the row has no such field.
    virtual QVariant value(int row, const QString& field) const = 0;
};

// The visible rows of a dataset, in the order the dataset holds them.
class DatasetRows final : public RowSource {
  public:
    explicit DatasetRows(const db::Dataset& ds) : m_ds(ds) {}
    int rowCount() const override;
    QVariant value(int row, const QString& field) const override;

  private:
    const db::Dataset& m_ds;
};

// Rows held in memory: one list of values per row, in the order of the field names.
class TableRows final : public RowSource {
  public:
    explicit TableRows(QStringList fields) : m_fields(std::move(fields)) {}
    TableRows& add(const QVariantList& values) {
        m_rows.push_back(values);
        return *this;
    }
    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    QVariant value(int row, const QString& field) const override;

  private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
};

// The printed form of a value: empty for null; money "0.00"; numbers in their shortest
// form ("3", "0.85"); dates "yyyy-mm-dd"; date-times "yyyy-mm-dd hh:nn:ss", or the date
// alone when the time is midnight. Text that is not a date stays as it is.
QString displayText(const QVariant& v, FieldKind kind);

// Shortest decimal form of a number, without float noise (0.1 + 0.2 -> "0.3").
QString numberText(double v);

} // namespace reports
