#include "db/platform/OdbcBackend.h"

#include "db/platform/ConnectionText.h"
#include "db/platform/DbError.h"
#include "db/platform/PlatformSettings.h"
#include "db/platform/StatementBatch.h"

#include <QSqlDriver>

#include <sql.h>
#include <sqlext.h>

namespace {

// FreeTDS's own attribute; without it the driver encrypts only what the server demands.
QString odbcEncryption(const QString &setting) {
    const QString mode = setting.trimmed().toLower();
    if (mode.isEmpty() || mode == QLatin1String("no"))
        return QString();
    if (mode == QLatin1String("request") || mode == QLatin1String("require"))
        return QStringLiteral("Encryption=%1;").arg(mode);
    throw DbError(
        QStringLiteral("Encrypt=%1 in [Service] is none of no, request, require").arg(setting.trimmed()));
}

} // namespace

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
    return text + odbcEncryption(gOdbcEncrypt);
}

void OdbcBackend::open(const QMap<QString, QString> &settings) {
    // Decimals travel as exact text; Field turns them into the general float-to-text form.
    // The login timeout covers the whole login, not only the TCP connect: a server that accepts
    // the link and never answers fails like an unreachable one.
    const QString options =
        gLoginTimeout > 0 ? QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(gLoginTimeout) : QString();
    try {
        openDatabase(QStringLiteral("QODBC"), odbcConnectionString(settings, gOdbcDriver), options,
                     QSql::HighPrecision);
    } catch (const DbError &e) {
        // FreeTDS says only that the connection failed when the server cannot encrypt.
        if (gOdbcEncrypt.trimmed().compare(QLatin1String("require"), Qt::CaseInsensitive) != 0)
            throw;
        throw DbError(e.message() + QStringLiteral(" (Encrypt=require in [Service]: the server may not "
                                                   "offer an encrypted connection)"),
                      e.kind(), e.nativeCode());
    }
    try {
        exec(QStringLiteral("SET NOCOUNT ON"));
    } catch (const DbError &) {
        close();
        throw;
    }
}

void OdbcBackend::begin() {
    exec(QStringLiteral("BEGIN TRANSACTION"));
    failIfDead();
}

void OdbcBackend::commit() {
    exec(QStringLiteral("COMMIT TRANSACTION"));
    // A commit whose answer never came may or may not have taken effect: it is reported.
    failIfDead();
}

void OdbcBackend::rollback() {
    exec(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"));
}

void OdbcBackend::executeBatch(const TSqlBatch &batch) {
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.exec(batch.text()))
        throw error(q.lastError());
    // An error of a later statement only surfaces when its result is reached: walk them all.
    while (q.nextResult()) {
    }
    if (q.lastError().isValid())
        throw error(q.lastError());
    failIfDead();
}

ResultSet OdbcBackend::select(const TSqlStatement &query) {
    ResultSet rows = fetchDirect(query.tsql());
    failIfDead();
    return rows;
}

namespace {

// True when the driver's error says the link to the server is gone.
bool linkLost(const QString &message, const QString &nativeCode) {
    // FreeTDS's numbers for a link that failed under a running request: read failed, write
    // failed, unexpected end of the server's data, connection closed.
    static const char *const codes[] = {"20004", "20006", "20017", "20056"};
    for (const char *c : codes)
        if (nativeCode == QLatin1String(c))
            return true;
    // SQLSTATE 08S01 / 08003 and the drivers' own wording, for drivers that give no number.
    static const char *const marks[] = {"08S01",
                                        "08003",
                                        "Communication link failure",
                                        "connection is dead",
                                        "Connection is not open",
                                        "server closed the connection",
                                        "Unexpected EOF from the server",
                                        "Write to the server failed",
                                        "Read from the server failed"};
    for (const char *m : marks)
        if (message.contains(QLatin1String(m), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

bool OdbcBackend::connectionDead() const {
    // The driver's own knowledge of its link: FreeTDS reports a reset link as "Unknown error",
    // without a number, but marks the connection dead.
    const QSqlDatabase db = database();
    if (!db.isValid() || !db.driver())
        return false;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(SQLHDBC))
        return false;
    SQLHDBC dbc = *static_cast<const SQLHDBC *>(handle.constData());
    SQLUINTEGER dead = SQL_CD_FALSE;
    return dbc && SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
           dead == SQL_CD_TRUE;
}

void OdbcBackend::failIfDead() const {
    // A link reset while the answer was awaited can leave the driver reporting no error at all,
    // a batch then reading as done and a query as empty.
    if (connectionDead())
        throw DbError(QStringLiteral("[FreeTDS] The link to the server was lost before its answer came"),
                      DbErrorKind::LinkLost);
}

DbErrorKind OdbcBackend::errorKind(const QSqlError &e) const {
    const QString text = errorText(e);
    if (linkLost(text, e.nativeErrorCode()) || connectionDead())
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
