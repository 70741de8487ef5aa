#include "db/platform/OdbcBackend.h"

#include "db/platform/ConnectionText.h"
#include "db/platform/DbError.h"
#include "db/platform/PlatformSettings.h"

QString OdbcBackend::odbcConnectionString(const QMap<QString, QString> &settings, const QString &driver) {
    // FreeTDS reads "host,port" and "host\instance" in SERVER itself.
    QString text = QStringLiteral("DRIVER=%1;SERVER=%2;DATABASE=%3;UID=%4;PWD=%5;ClientCharset=UTF-8;")
                       .arg(odbcBraced(driver), odbcBraced(settings.value(QStringLiteral("SERVER"))),
                            odbcBraced(settings.value(QStringLiteral("DATABASE"))),
                            odbcBraced(settings.value(QStringLiteral("USER ID"))),
                            odbcBraced(settings.value(QStringLiteral("PASSWORD"))));
    // A fixed protocol version (the server answers with its own when older): with "auto", FreeTDS
    // retries a login that timed out with the Sybase protocol, and that attempt waits without limit.
    text += QStringLiteral("TDS_Version=7.4;");
    // FreeTDS's own key: the query timeout of every statement of the connection.
    if (gQueryTimeout > 0)
        text += QStringLiteral("Timeout=%1;").arg(gQueryTimeout);
    return text;
}

void OdbcBackend::open(const QMap<QString, QString> &settings) {
    // Decimals travel as exact text; Field turns them into the general float-to-text form.
    // The login timeout covers the whole login, not only the TCP connect: a server that accepts
    // the link and never answers fails like an unreachable one.
    const QString options =
        gLoginTimeout > 0 ? QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(gLoginTimeout) : QString();
    openDatabase(QStringLiteral("QODBC"), odbcConnectionString(settings, gOdbcDriver), options,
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
        throw DbError(errorText(q.lastError()));
    // An error of a later statement only surfaces when its result is reached: walk them all.
    while (q.nextResult()) {
    }
    if (q.lastError().isValid())
        throw DbError(errorText(q.lastError()));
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
