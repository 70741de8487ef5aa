/*
 * Ties a job's transaction to a scope: the constructor starts it, commit() ends it, and the
 * destructor rolls back what was left open.
 */
#include "db/JobTransaction.h"

#include "db/BatchRunner.h"
#include "db/platform/Connection.h"
#include "db/platform/DbError.h"

TJobTransaction::TJobTransaction(Connection &xConnection, const TSqlBatch &xHolder, QString xErrorFile,
                                 BatchSending xSending)
    : m_connection(xConnection), m_holder(xHolder), m_errorFile(std::move(xErrorFile)) {
    m_connection.startTransaction(xSending);
}

TJobTransaction::~TJobTransaction() {
    if (!m_open || !m_connection.inTransaction())
        return;
    try {
        m_connection.rollback();
    } catch (const DbError &) {
        // A link that is gone took the transaction with it.
    }
}

bool TJobTransaction::commit() {
    // Cleared first, so the destructor does not attempt a rollback of its own after commit() has
    // been called, whatever the result.
    m_open = false;
    if (!m_connection.inTransaction())
        return false;
    // Batches that waited turn reportPermanent off: a permanent error then comes back as
    // Unreported and sets unattributed().
    const bool waited = m_connection.batchesWaitForCommit();
    const TCommitResult result = sfg_CommitTransaction(m_connection, m_holder, m_errorFile, !waited);
    m_unattributed = result == TCommitResult::Unreported;
    return result == TCommitResult::Committed;
}
