#include "db/platform/SqliteErrors.h"

#include <sqlite3.h>

namespace {

DbErrorKind kindOf(const QString &code, const QString &text) {
    if (code == QLatin1String("5") || code == QLatin1String("6") ||
        text.contains(QLatin1String("database is locked"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("table is locked"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("database is busy"), Qt::CaseInsensitive))
        return DbErrorKind::Locked;
    return DbErrorKind::Permanent;
}

} // namespace

DbErrorKind sqliteErrorKind(const QSqlError &e) {
    // Qt keeps the engine's result code for statements only; a refused BEGIN or COMMIT carries
    // just the engine's message.
    return kindOf(e.nativeErrorCode(), e.databaseText());
}

DbError sqliteError(sqlite3 *db, int code) {
    const QString text = QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(db))).trimmed();
    const QString number = QString::number(code);
    return DbError(text.isEmpty() ? QString::fromUtf8(sqlite3_errstr(code)) : text, kindOf(number, text),
                   number);
}
