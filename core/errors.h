#pragma once
#include <QString>
#include <stdexcept>

namespace core {

// An error whose text is shown to the operator as it stands (engine messages included).
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace core
