#include "db/platform/OdbcBackend.h"

#include "db/platform/ConnectionText.h"
#include "db/platform/DbError.h"
#include "db/platform/PlatformSettings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace {

QString driverText(const QSqlError &e) {
    QString text = e.databaseText();
    const QString drv = e.driverText();
    if (text.isEmpty())
        text = drv;
    return text.trimmed();
}

} // namespace

OdbcBackend::OdbcBackend() {
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("korvane-odbc-%1").arg(++counter);
}

OdbcBackend::~OdbcBackend() {
    close();
}

QString OdbcBackend::odbcConnectionString(const QMap<QString, QString> &settings, const QString &driver) {
    // FreeTDS reads "host,port" and "host\instance" in SERVER itself.
    QString text = QStringLiteral("DRIVER=%1;SERVER=%2;DATABASE=%3;UID=%4;PWD=%5;ClientCharset=UTF-8;")
                       .arg(odbcBraced(driver), odbcBraced(settings.value(QStringLiteral("SERVER"))),
                            odbcBraced(settings.value(QStringLiteral("DATABASE"))),
                            odbcBraced(settings.value(QStringLiteral("USER ID"))),
                            odbcBraced(settings.value(QStringLiteral("PASSWORD"))));
    return text;
}

void OdbcBackend::open(const QMap<QString, QString> &settings) {
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    db.setDatabaseName(odbcConnectionString(settings, gOdbcDriver));
    // Decimals travel as exact text; Field turns them into the general float-to-text form.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        const QString reason = driverText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(reason);
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET NOCOUNT ON"))) {
        const QString reason = driverText(q.lastError());
        q = QSqlQuery();
        close();
        throw DbError(reason);
    }
}

void OdbcBackend::close() {
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool OdbcBackend::isOpen() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

void OdbcBackend::begin() {
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction())
        throw DbError(driverText(db.lastError()));
}

void OdbcBackend::commit() {
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.commit())
        throw DbError(driverText(db.lastError()));
}

void OdbcBackend::rollback() {
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.rollback())
        throw DbError(driverText(db.lastError()));
}

void OdbcBackend::executeBatch(const QString &text) {
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.setForwardOnly(true);
    if (!q.exec(text))
        throw DbError(driverText(q.lastError()));
    // An error of a later statement only surfaces when its result is reached: walk them all.
    while (q.nextResult()) {
    }
    if (q.lastError().isValid())
        throw DbError(driverText(q.lastError()));
}

ResultSet OdbcBackend::select(const QString &sql, const QueryParams &params) {
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        throw DbError(driverText(q.lastError()));
    for (const auto &p : params)
        q.bindValue(QLatin1Char(':') + p.first, p.second);
    if (!q.exec())
        throw DbError(driverText(q.lastError()));
    ResultSet rs;
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c) {
        rs.columns << rec.fieldName(c);
        const int type = rec.field(c).metaType().id();
        rs.decimal.push_back(type == QMetaType::Double || type == QMetaType::Float);
    }
    while (q.next()) {
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(rec.count()));
        for (int c = 0; c < rec.count(); ++c)
            row.push_back(q.value(c));
        rs.rows.push_back(std::move(row));
    }
    if (q.lastError().isValid())
        throw DbError(driverText(q.lastError()));
    while (q.nextResult()) {
    }
    if (q.lastError().isValid())
        throw DbError(driverText(q.lastError()));
    return rs;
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
