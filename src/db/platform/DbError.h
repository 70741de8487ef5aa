#pragma once

#include <QString>
#include <stdexcept>

// A database failure carrying the driver's message text and, where the driver gives one, its
// native error number.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, QString nativeCode = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_nativeCode(std::move(nativeCode)) {
    }
    const QString &message() const { return m_message; }
    const QString &nativeCode() const { return m_nativeCode; }

private:
    QString m_message;
    QString m_nativeCode;
};
