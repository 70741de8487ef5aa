#pragma once

#include "db/platform/QtSqlBackend.h"

// SQL Server through unixODBC and the ODBC driver named in the settings (FreeTDS by default).
// Transactions are the server's own (BEGIN / COMMIT / ROLLBACK TRANSACTION): the driver's
// automatic-commit switch is never turned off, so no failed rollback can leave it off.
class OdbcBackend : public QtSqlBackend {
public:
    OdbcBackend() : QtSqlBackend(QStringLiteral("korvane-odbc")) {}
    void open(const QMap<QString, QString> &settings) override;
    void begin() override;
    void commit() override;
    // Also succeeds when the server already ended the transaction (a deadlock victim).
    void rollback() override;
    // Values travel as literals in the text, which is executed directly: one round trip, and
    // text outside the server's code page travels as N'...'.
    void executeBatch(const TSqlBatch &batch) override;
    ResultSet select(const TSqlStatement &query) override;

    // The ODBC connection text for the given settings, exposed for tests.
    static QString odbcConnectionString(const QMap<QString, QString> &settings, const QString &driver);

protected:
    // A lost link (FreeTDS's numbers, the drivers' wording, or a connection the driver marks
    // dead, as after a reset), a deadlock victim (1205), a lock request timeout (1222), a login or
    // query timeout (HYT00, HYT01); every other failure is permanent.
    DbErrorKind errorKind(const QSqlError &e) const override;

private:
    // True when the driver holds the connection dead (SQL_ATTR_CONNECTION_DEAD).
    bool connectionDead() const;
    // Throws a lost link's DbError when the driver holds the connection dead.
    void failIfDead() const;
};
