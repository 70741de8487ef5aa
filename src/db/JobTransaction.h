#pragma once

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
    // Starts the transaction; a DbError while starting passes on.
    TJobTransaction(Connection &xConnection, const TSqlBatch &xHolder, QString xErrorFile);
    ~TJobTransaction();
    TJobTransaction(const TJobTransaction &) = delete;
    TJobTransaction &operator=(const TJobTransaction &) = delete;

    // Commits. A commit that fails is rolled back and reported as a failed batch is (the error
    // file holds the last batch run); then false. Call it only when every batch succeeded.
    bool commit();

private:
    Connection &m_connection;
    const TSqlBatch &m_holder;
    QString m_errorFile;
    bool m_open = true;
};
