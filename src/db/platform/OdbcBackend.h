#pragma once

#include "db/platform/QtSqlBackend.h"

// SQL Server through unixODBC and the ODBC driver named in the settings (FreeTDS by default).
class OdbcBackend : public QtSqlBackend {
public:
    OdbcBackend() : QtSqlBackend(QStringLiteral("korvane-odbc")) {}
    void open(const QMap<QString, QString> &settings) override;
    void executeBatch(const QString &text) override;
    ResultSet select(const QString &sql, const QueryParams &params) override;
    bool isLinkLost(const QString &message) const override;

    // The ODBC connection text for the given settings, exposed for tests.
    static QString odbcConnectionString(const QMap<QString, QString> &settings, const QString &driver);

protected:
    // A lost link (isLinkLost), a deadlock victim (1205), a lock request timeout (1222), a login or
    // query timeout (HYT00, HYT01); every other failure is permanent.
    DbErrorKind errorKind(const QSqlError &e) const override;
};
