#pragma once

#include "db/platform/Backend.h"
#include "db/platform/StatementBatch.h"

#include <QString>

class Connection;

// A job's writes to one database as one transaction. While the scope lives, every batch run on
// its connection (krv_ExecSQL / rem_ExecSQL) joins one transaction, and so do the connection's
// reads: commit() keeps all of them; a scope left without a successful commit() undoes all of
// them, so a job that fails part-way leaves the database exactly as it found it and no reader
// ever sees its half-done state.
class TJobTransaction {
public:
    // Starts the transaction; a DbError while starting passes on. xSending: how its batches reach
    // the server.
    TJobTransaction(Connection &xConnection, const TSqlBatch &xHolder, QString xErrorFile,
                    BatchSending xSending = BatchSending::WithCommit);
    ~TJobTransaction();
    TJobTransaction(const TJobTransaction &) = delete;
    TJobTransaction &operator=(const TJobTransaction &) = delete;

    // Commits. A commit that fails is rolled back and reported as a failed batch is (the error
    // file holds the last batch run); then false. Call it only when every batch succeeded.
    // When the batches waited for the commit and one of them failed for good, nothing is reported
    // and unattributed() is true: which batch failed shows only when they run again, each sent as
    // it comes.
    bool commit();
    bool unattributed() const { return m_unattributed; }

private:
    Connection &m_connection;
    const TSqlBatch &m_holder;
    QString m_errorFile;
    bool m_open = true;
    bool m_unattributed = false;
};
