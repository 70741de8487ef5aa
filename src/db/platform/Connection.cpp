#include "db/platform/Connection.h"

#include "db/platform/ConnectionText.h"
#include "db/platform/DbError.h"
#include "db/platform/DriverWait.h"
#include "db/platform/OdbcBackend.h"
#include "db/platform/SqliteBackend.h"

Connection::Connection(QString name) : m_name(std::move(name)) {}

Connection::~Connection() {
    close();
}

bool Connection::isEmbeddedConnector(const QString &connector) {
    return connector.trimmed().compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0;
}

Backend &Connection::backend() {
    if (!m_backend || !m_backend->isOpen())
        throw DbError(QStringLiteral("Connection %1 is not open").arg(m_name));
    return *m_backend;
}

void Connection::open(const QString &connectionString) {
    close();
    ++m_session;
    m_connectionString = connectionString;
    const QMap<QString, QString> settings = parseConnectionText(connectionString);
    const DriverConnectingScope connecting;
    // An embedded database is opened anew for every row and closed after it: a file restored in
    // its place between two rows is the one read and written next.
    if (isEmbeddedConnector(m_connector))
        m_backend = std::make_unique<SqliteBackend>();
    else
        m_backend = std::make_unique<OdbcBackend>();
    try {
        m_backend->open(settings);
    } catch (...) {
        m_backend.reset();
        throw;
    }
}

void Connection::close() {
    m_readAhead.clear();
    if (m_backend) {
        if (m_inTransaction && m_backend->isOpen()) {
            try {
                m_backend->rollback();
            } catch (const DbError &) {
                // Closing drops the transaction anyway.
            }
        }
        m_backend->close();
        m_backend.reset();
    }
    m_inTransaction = false;
}

bool Connection::isConnected() const {
    return m_backend && m_backend->isOpen();
}

void Connection::startTransaction(BatchSending sending) {
    m_readAhead.clear();
    const DriverWaitScope waiting;
    try {
        backend().begin(sending);
    } catch (const DbError &e) {
        // Nothing was begun on a link that is gone: begin again on the new one.
        if (m_inTransaction || !reconnectAfter(e))
            throw;
        backend().begin(sending);
    }
    m_sending = sending;
    m_inTransaction = true;
    m_transactionWritten = false;
    m_onlyBatch.reset();
}

void Connection::commit() {
    const DriverWaitScope waiting;
    if (m_reconnect) {
        // Where a lost link is re-established, the batches go before the commit: lost under
        // them, the transaction took no effect, and a batch that was its whole transaction is sent
        // again; the commit's own answer lost is reported.
        try {
            backend().sendWaiting();
        } catch (const DbError &e) {
            const std::optional<TSqlBatch> only = std::move(m_onlyBatch);
            if (!only || !reconnectAfter(e))
                throw;
            backend().executeBatch(*only);
            backend().sendWaiting();
        }
    }
    backend().commit();
    m_inTransaction = false;
    m_onlyBatch.reset();
}

void Connection::rollback() {
    m_inTransaction = false;
    const DriverWaitScope waiting;
    backend().rollback();
}

bool Connection::reconnectAfter(const DbError &e) {
    if (!m_reconnect || !m_backend || e.kind() != DbErrorKind::LinkLost)
        return false;
    const bool hadTransaction = m_inTransaction;
    const QString text = m_connectionString;
    open(text);
    if (hadTransaction)
        startTransaction(m_sending);
    return true;
}

void Connection::executeBatch(const TSqlBatch &batch) {
    m_readAhead.clear();
    // Only a batch that was the whole of its transaction may be sent again: the server rolled
    // that transaction back with the link, so the batch took no effect. A batch outside a
    // transaction may have taken effect before the link went, and earlier batches of the same
    // transaction are gone with it: both are reported.
    const bool resendable = m_inTransaction && !m_transactionWritten;
    const DriverWaitScope waiting;
    try {
        backend().executeBatch(batch);
    } catch (const DbError &e) {
        if (!reconnectAfter(e) || !resendable)
            throw;
        backend().executeBatch(batch);
    }
    // Kept only where the commit may have to send it again.
    if (m_reconnect && m_inTransaction && !m_transactionWritten)
        m_onlyBatch = batch;
    else
        m_onlyBatch.reset();
    m_transactionWritten = m_inTransaction;
}

void Connection::readAhead(const std::function<std::vector<TSqlStatement>()> &xQueries) {
    m_readAhead.clear();
    if (m_inTransaction || isEmbeddedConnector(m_connector))
        return;
    const std::vector<TSqlStatement> queries = xQueries();
    if (queries.size() < 2)
        return;
    const DriverWaitScope waiting;
    std::vector<ResultSet> results;
    try {
        results = backend().selectTogether(queries);
    } catch (const DbError &) {
        // Each query is sent again on its own, and reports its own error as the reader expects.
        return;
    }
    for (size_t i = 0; i < results.size(); ++i)
        m_readAhead.emplace_back(queries[i].tsql(), std::move(results[i]));
}

ResultSet Connection::select(const TSqlStatement &query) {
    if (!m_readAhead.empty()) {
        const QString &text = query.tsql();
        for (auto it = m_readAhead.begin(); it != m_readAhead.end(); ++it)
            if (it->first == text) {
                ResultSet rows = std::move(it->second);
                m_readAhead.erase(it);
                return rows;
            }
    }
    const DriverWaitScope waiting;
    try {
        return backend().select(query);
    } catch (const DbError &e) {
        // The query is reported, but the next one finds the link restored.
        reconnectAfter(e);
        throw;
    }
}
