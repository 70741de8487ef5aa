#pragma once

#include <QString>
#include <stdexcept>

// What a database failure says about the statement that met it. Every kind but Permanent is
// transient: the statement itself is sound and may succeed when sent again later.
enum class DbErrorKind {
    Permanent, // the statement or its data is at fault
    Locked,    // another writer holds the database (busy, locked, lock request timed out)
    Deadlock,  // chosen as a deadlock victim
    LinkLost,  // the link to the server dropped
    Timeout    // the server did not answer in time (login or query timeout)
};

// A database failure carrying the driver's message text, the kind the back end recognised and,
// where the driver gives one, its native error number.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, DbErrorKind kind = DbErrorKind::Permanent,
                     QString nativeCode = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind),
          m_nativeCode(std::move(nativeCode)) {}
    const QString &message() const { return m_message; }
    DbErrorKind kind() const { return m_kind; }
    const QString &nativeCode() const { return m_nativeCode; }
    bool isTransient() const { return m_kind != DbErrorKind::Permanent; }
    // One word for the log: "locked", "deadlocked", "link lost", "timed out"; empty when permanent.
    QString cause() const;

private:
    QString m_message;
    DbErrorKind m_kind;
    QString m_nativeCode;
};
