/*
 * Maps each transient kind to its word for the log; without a default label, a compiler can warn
 * when a new kind is missed.
 */
#include "db/platform/DbError.h"

QString DbError::cause() const {
    switch (m_kind) {
    case DbErrorKind::Locked:
        return QStringLiteral("locked");
    case DbErrorKind::Deadlock:
        return QStringLiteral("deadlocked");
    case DbErrorKind::LinkLost:
        return QStringLiteral("link lost");
    case DbErrorKind::Timeout:
        return QStringLiteral("timed out");
    case DbErrorKind::Permanent:
        break;
    }
    return QString();
}
