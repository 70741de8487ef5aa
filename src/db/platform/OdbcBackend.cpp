#include "db/platform/OdbcBackend.h"

#include "db/platform/ConnectionText.h"
#include "db/platform/DbError.h"
#include "db/platform/PlatformSettings.h"
#include "db/platform/StatementBatch.h"

#include "base/SysServerUtils.h"
#include "db/platform/FreeTdsSection.h"

#include <QFileInfo>
#include <QSqlDriver>

#include <sql.h>
#include <sqlext.h>

namespace {

enum class Encryption { None, Login, Session };

Encryption encryptionMode() {
    const QString mode = gOdbcEncrypt.trimmed().toLower();
    if (mode.isEmpty() || mode == QLatin1String("require"))
        return Encryption::Session;
    if (mode == QLatin1String("request"))
        return Encryption::Login;
    if (mode == QLatin1String("no"))
        return Encryption::None;
    throw DbError(QStringLiteral("Encrypt=%1 in [Service] is none of require, request, no")
                      .arg(gOdbcEncrypt.trimmed()));
}

// FreeTDS's own attribute. "off" says the client cannot encrypt, so not even the login is;
// without the attribute FreeTDS would request.
QString odbcEncryption(Encryption mode) {
    switch (mode) {
    case Encryption::None:
        return QStringLiteral("Encryption=off;");
    case Encryption::Login:
        return QStringLiteral("Encryption=request;");
    case Encryption::Session:
        break;
    }
    return QStringLiteral("Encryption=require;");
}

bool checksCertificates(Encryption mode) {
    return mode != Encryption::None && !gOdbcCAFile.isEmpty();
}

// What a session exposes under the settings, once a process, when it is anything at all.
void logExposure(Encryption mode) {
    if (gOdbcExposureLogged)
        return;
    gOdbcExposureLogged = true;
    QString text;
    if (mode == Encryption::None)
        text = QStringLiteral("SQL Server sessions are not encrypted (Encrypt=no in [Service]): passwords, "
                              "including those of vcServicesIC, and data are readable on the network");
    else if (mode == Encryption::Login)
        text = QStringLiteral("SQL Server sessions encrypt only the login unless the server demands more "
                              "(Encrypt=request in [Service]): statements, data and vcServicesIC's passwords "
                              "are readable on the network");
    else if (gOdbcCAFile.isEmpty())
        text = QStringLiteral("SQL Server sessions are encrypted, but no CAFile in [Service] checks the "
                              "server's certificate: a machine in the middle could pose as the server");
    else
        return;
    syss_WriteMemo(text, lmtWarning, ldNone);
}

// FreeTDS says only that the connection failed when the server cannot encrypt, and when its
// certificate does not pass the checks: the settings that may have refused it.
QString refusalHint(const DbError &e, Encryption mode) {
    if (mode == Encryption::None ||
        !e.message().contains(QLatin1String("connection failed"), Qt::CaseInsensitive))
        return QString();
    QStringList causes;
    if (checksCertificates(mode))
        causes << QStringLiteral(
                      "CAFile=%1 in [Service]: the server's certificate may not be signed by that CA, "
                      "or may not name the host the connection names")
                      .arg(gOdbcCAFile);
    if (mode == Encryption::Session)
        causes << QStringLiteral(
            "Encrypt=require in [Service]: the server may not offer an encrypted connection");
    return causes.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(causes.join(QStringLiteral("; or ")));
}

} // namespace

QString OdbcBackend::odbcConnectionString(const QMap<QString, QString> &settings, const QString &driver) {
    const Encryption mode = encryptionMode();
    const QString server = settings.value(QStringLiteral("SERVER"));
    // FreeTDS reads "host,port" and "host\instance" in SERVER itself, and the certificate checks
    // only from a section of a freetds.conf.
    const QString where =
        checksCertificates(mode)
            ? QStringLiteral("Servername=%1;").arg(odbcBraced(freeTdsCheckedSection(server, gOdbcCAFile)))
            : QStringLiteral("SERVER=%1;").arg(odbcBraced(server));
    QString text = QStringLiteral("DRIVER=%1;%2DATABASE=%3;UID=%4;PWD=%5;ClientCharset=UTF-8;")
                       .arg(odbcBraced(driver), where, odbcBraced(settings.value(QStringLiteral("DATABASE"))),
                            odbcBraced(settings.value(QStringLiteral("USER ID"))),
                            odbcBraced(settings.value(QStringLiteral("PASSWORD"))));
    // A fixed protocol version (the server answers with its own when older): with "auto", FreeTDS
    // retries a login that timed out with the Sybase protocol, and that attempt waits without limit.
    text += QStringLiteral("TDS_Version=7.4;");
    // FreeTDS's own key: the query timeout of every statement of the connection.
    if (gQueryTimeout > 0)
        text += QStringLiteral("Timeout=%1;").arg(gQueryTimeout);
    return text + odbcEncryption(mode);
}

void OdbcBackend::open(const QMap<QString, QString> &settings) {
    const Encryption mode = encryptionMode();
    if (checksCertificates(mode) && gOdbcCAFile.compare(QLatin1String("system"), Qt::CaseInsensitive) != 0 &&
        !QFileInfo(gOdbcCAFile).isReadable())
        throw DbError(QStringLiteral("CAFile=%1 in [Service] cannot be read").arg(gOdbcCAFile));
    logExposure(mode);
    // Decimals travel as exact text; Field turns them into the general float-to-text form.
    // The login timeout covers the whole login, not only the TCP connect: a server that accepts
    // the link and never answers fails like an unreachable one.
    const QString options =
        gLoginTimeout > 0 ? QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(gLoginTimeout) : QString();
    try {
        openDatabase(QStringLiteral("QODBC"), odbcConnectionString(settings, gOdbcDriver), options,
                     QSql::HighPrecision);
    } catch (const DbError &e) {
        throw DbError(e.message() + refusalHint(e, mode), e.kind(), e.nativeCode());
    }
    // The session's own setting travels with its first batch rather than as a request of its own
    // (a read returns its rows either way).
    m_setUp = QStringLiteral("SET NOCOUNT ON;\n");
}

namespace {

// The server ends the batch at a statement's error and undoes the transaction (XACT_ABORT);
// the CATCH block makes sure of the undoing and raises the error again for the reply. The setting
// is the session's: it is set back after the transaction, so a batch outside one still goes on
// after a statement's error, as the server's default has it.
const QString kAbortOnError = QStringLiteral("SET XACT_ABORT ON;\n");
const QString kAbortOff = QStringLiteral("SET XACT_ABORT OFF");
const QString kBegin = QStringLiteral("BEGIN TRANSACTION;\n");

QString ended(const QString &statements) {
    const QString trimmed = statements.trimmed();
    return trimmed + (trimmed.endsWith(QLatin1Char(';')) ? QStringLiteral("\n") : QStringLiteral(";\n"));
}

} // namespace

void OdbcBackend::begin(BatchSending sending) {
    if (sending == BatchSending::WithCommit) {
        m_waiting.emplace();
        return;
    }
    m_waiting.reset();
    send(QStringLiteral("BEGIN TRANSACTION"));
}

void OdbcBackend::commit() {
    if (!m_waiting) {
        // A commit whose answer never came may or may not have taken effect: it is reported.
        send(QStringLiteral("COMMIT TRANSACTION"));
        return;
    }
    Waiting &waiting = *m_waiting;
    if (waiting.failure)
        throw *waiting.failure;
    if (waiting.batches.isEmpty() && !waiting.begun) {
        m_waiting.reset();
        return;
    }
    const QString request =
        kAbortOnError + QStringLiteral("BEGIN TRY\n") + (waiting.begun ? QString() : kBegin) +
        waiting.batches +
        QStringLiteral(
            "COMMIT TRANSACTION;\nEND TRY\nBEGIN CATCH\nIF @@TRANCOUNT > 0 ROLLBACK TRANSACTION;\n") +
        kAbortOff + QStringLiteral(";\nTHROW;\nEND CATCH;\n") + kAbortOff;
    // Should it fail, the rollback that follows must reach the server.
    waiting.begun = true;
    send(request);
    m_waiting.reset();
}

void OdbcBackend::rollback() {
    const QString rollback = QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION");
    if (!m_waiting) {
        send(rollback);
        return;
    }
    const bool sent = m_waiting->begun || m_waiting->failure;
    m_waiting.reset();
    if (sent)
        send(rollback + QStringLiteral(";\n") + kAbortOff);
}

void OdbcBackend::send(const QString &text) {
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.exec(m_setUp + text))
        throw error(q.lastError());
    // An error of a later statement only surfaces when its result is reached: walk them all.
    while (q.nextResult()) {
    }
    if (q.lastError().isValid())
        throw error(q.lastError());
    failIfDead();
    // Kept until a batch has gone through: one the server refused to compile ran nothing.
    m_setUp.clear();
}

void OdbcBackend::executeBatch(const TSqlBatch &batch) {
    if (!m_waiting) {
        send(batch.text());
        return;
    }
    if (!m_waiting->failure)
        m_waiting->batches += ended(batch.text());
}

std::vector<ResultSet> OdbcBackend::selectTogether(const std::vector<TSqlStatement> &queries) {
    QString text;
    for (const TSqlStatement &q : queries)
        text += ended(q.tsql());
    std::vector<ResultSet> results = fetchEach(text, queries.size());
    failIfDead();
    return results;
}

void OdbcBackend::sendWaiting() {
    if (!m_waiting || m_waiting->failure || (m_waiting->begun && m_waiting->batches.isEmpty()))
        return;
    send(kAbortOnError + (m_waiting->begun ? QString() : kBegin) + m_waiting->batches);
    m_waiting->begun = true;
    m_waiting->batches.clear();
}

ResultSet OdbcBackend::select(const TSqlStatement &query) {
    if (m_waiting && !m_waiting->batches.isEmpty()) {
        // A read after writes of the transaction sees them: they go first. A statement of theirs
        // that fails has undone the transaction; the commit reports it.
        try {
            sendWaiting();
        } catch (const DbError &e) {
            if (e.kind() == DbErrorKind::LinkLost)
                throw;
            m_waiting->failure = e;
        }
    }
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
