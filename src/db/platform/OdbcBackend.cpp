#include "db/platform/OdbcBackend.h"

#include "db/platform/ConnectionText.h"
#include "db/platform/DbError.h"
#include "db/platform/PlatformSettings.h"

QString OdbcBackend::odbcConnectionString(const QMap<QString, QString> &settings, const QString &driver) {
    // FreeTDS reads "host,port" and "host\instance" in SERVER itself.
    return QStringLiteral("DRIVER=%1;SERVER=%2;DATABASE=%3;UID=%4;PWD=%5;ClientCharset=UTF-8;")
        .arg(odbcBraced(driver), odbcBraced(settings.value(QStringLiteral("SERVER"))),
             odbcBraced(settings.value(QStringLiteral("DATABASE"))),
             odbcBraced(settings.value(QStringLiteral("USER ID"))),
             odbcBraced(settings.value(QStringLiteral("PASSWORD"))));
}

void OdbcBackend::open(const QMap<QString, QString> &settings) {
    // Decimals travel as exact text; Field turns them into the general float-to-text form.
    openDatabase(QStringLiteral("QODBC"), odbcConnectionString(settings, gOdbcDriver), QString(),
                 QSql::HighPrecision);
    try {
        exec(QStringLiteral("SET NOCOUNT ON"));
    } catch (const DbError &) {
        close();
        throw;
    }
}

void OdbcBackend::executeBatch(const QString &text) {
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.exec(text))
        throw error(q.lastError());
    // An error of a later statement only surfaces when its result is reached: walk them all.
    while (q.nextResult()) {
    }
    if (q.lastError().isValid())
        throw error(q.lastError());
}

ResultSet OdbcBackend::select(const QString &sql, const QueryParams &params) {
    return fetch(sql, params);
}

bool OdbcBackend::isLinkLost(const QString &message) const {
    // SQLSTATE 08S01 / 08003 and the drivers' own wording for a dropped link.
    static const char *const marks[] = {"08S01",
                                        "08003",
                                        "Communication link failure",
                                        "connection is dead",
                                        "Connection is not open",
                                        "server closed the connection",
                                        "Write to the server failed",
                                        "Read from the server failed"};
    for (const char *m : marks)
        if (message.contains(QLatin1String(m), Qt::CaseInsensitive))
            return true;
    return false;
}

DbErrorKind OdbcBackend::errorKind(const QSqlError &e) const {
    const QString text = errorText(e);
    if (isLinkLost(text))
        return DbErrorKind::LinkLost;
    const QStringList codes = e.nativeErrorCode().split(QLatin1Char(';'));
    if (codes.contains(QLatin1String("1205")))
        return DbErrorKind::Deadlock;
    if (codes.contains(QLatin1String("1222")))
        return DbErrorKind::Locked;
    for (const char *mark : {"HYT00", "HYT01", "timeout"})
        if (text.contains(QLatin1String(mark), Qt::CaseInsensitive))
            return DbErrorKind::Timeout;
    return DbErrorKind::Permanent;
}
