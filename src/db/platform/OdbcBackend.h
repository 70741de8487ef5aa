#pragma once

#include "db/platform/QtSqlBackend.h"

#include <optional>

// SQL Server through unixODBC and the ODBC driver named in the settings (FreeTDS by default).
// Transactions are the server's own (BEGIN / COMMIT / ROLLBACK TRANSACTION): the driver's
// automatic-commit switch is never turned off, so no failed rollback can leave it off.
// A transaction whose batches wait for the commit is one request: the server undoes it whole
// when a statement fails, and the commit fails with that statement's error.
class OdbcBackend : public QtSqlBackend {
public:
    OdbcBackend() : QtSqlBackend(QStringLiteral("korvane-odbc")) {}
    void open(const QMap<QString, QString> &settings) override;
    void begin(BatchSending sending) override;
    void commit() override;
    // Also succeeds when the server already ended the transaction (a deadlock victim).
    void rollback() override;
    void sendWaiting() override;
    // Values travel as literals in the text, which is executed directly: one round trip, and
    // text outside the server's code page travels as N'...'.
    void executeBatch(const TSqlBatch &batch) override;
    // Inside a transaction whose batches wait, the waiting ones are sent first (their failure is
    // the commit's).
    ResultSet select(const TSqlStatement &query) override;
    std::vector<ResultSet> selectTogether(const std::vector<TSqlStatement> &queries) override;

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
    // Sends text as one command and walks all of its results.
    void send(const QString &text);
    // What the session still has to set, sent before the next batch.
    QString m_setUp;

    // The transaction whose batches wait for its commit.
    struct Waiting {
        QString batches;                // their text, each statement ended
        bool begun = false;             // its BEGIN reached the server
        std::optional<DbError> failure; // the server undid it already, with this error
    };
    std::optional<Waiting> m_waiting;
};
