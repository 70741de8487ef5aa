#include "db/platform/SqliteErrors.h"

#include "db/platform/QtSqlBackend.h"

DbErrorKind sqliteErrorKind(const QSqlError &e) {
    // Qt keeps the engine's result code for statements only; a refused BEGIN or COMMIT carries
    // just the engine's message.
    const QString code = e.nativeErrorCode();
    const QString text = e.databaseText();
    if (code == QLatin1String("5") || code == QLatin1String("6") ||
        text.contains(QLatin1String("database is locked"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("table is locked"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("database is busy"), Qt::CaseInsensitive))
        return DbErrorKind::Locked;
    return DbErrorKind::Permanent;
}

DbError sqliteError(const QSqlError &e) {
    return DbError(QtSqlBackend::errorText(e), sqliteErrorKind(e), e.nativeErrorCode());
}
