#pragma once

#include "db/platform/Backend.h"
#include "db/platform/StatementBatch.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A named database connection. The connector chooses the engine: "SQLite" (any letter case) the
// embedded engine, anything else SQL Server over ODBC. The connection text is the one that
// sfg_BuildUNIConnectionStr builds. Every failure throws DbError with the driver's message.
class DbError;

class Connection {
public:
    explicit Connection(QString name);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &name() const { return m_name; }
    void setConnector(const QString &connector) { m_connector = connector; }
    const QString &connector() const { return m_connector; }
    static bool isEmbeddedConnector(const QString &connector);

    // When on, a lost link is re-established: a batch that was the whole of its transaction is
    // then sent again inside a new one; anything else (a query too) reports the error.
    void setReconnectOnLoss(bool on) { m_reconnect = on; }

    void open(const QString &connectionString);
    // Counts the opens, re-establishing a lost link included: what belongs to a server session
    // (an application lock, a temporary table) is gone once the number has changed.
    quint64 session() const { return m_session; }
    void close();
    bool isConnected() const;

    void startTransaction(BatchSending sending = BatchSending::WithCommit);
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }
    // The open transaction's batches reach the server only with its commit, which fails for them.
    bool batchesWaitForCommit() const {
        return m_inTransaction && m_sending == BatchSending::WithCommit && !isEmbeddedConnector(m_connector);
    }

    // Runs every statement of the batch as one command.
    void executeBatch(const TSqlBatch &batch);
    // A batch of one statement written by hand.
    void executeBatch(const QString &text) { executeBatch(TSqlBatch(TSqlStatement(text))); }
    ResultSet select(const TSqlStatement &query);
    // Asks for the queries' rows in one request where the server is a request away, and keeps
    // them for the selects of the same texts that follow, until the connection writes. Without
    // a request to save (the embedded engine: queries is not even called), inside a transaction,
    // or when any of them fails, nothing is kept: each select then runs, and fails, on its own.
    void readAhead(const std::function<std::vector<TSqlStatement>()> &queries);
    // A query written by hand, with its named parameters (:NAME).
    ResultSet select(const QString &sql, const QueryParams &params) {
        return select(TSqlStatement::withParams(sql, params));
    }

private:
    Backend &backend();
    bool reconnectAfter(const DbError &e);

    QString m_name;
    QString m_connector;
    QString m_connectionString;
    std::unique_ptr<Backend> m_backend;
    bool m_reconnect = false;
    quint64 m_session = 0;
    bool m_inTransaction = false;
    // A batch of the open transaction has been executed.
    bool m_transactionWritten = false;
    BatchSending m_sending = BatchSending::WithCommit;
    // The open transaction's batch while it has only one, where lost links are re-established.
    std::optional<TSqlBatch> m_onlyBatch;
    // Rows read ahead, by the text of their query.
    std::vector<std::pair<QString, ResultSet>> m_readAhead;
};
