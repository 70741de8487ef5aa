#pragma once

#include "db/platform/StatementBatch.h"

#include <QString>

class Connection;

// What the runner does when the transaction cannot even be started.
enum class TStartFailure {
    PassOn, // the DbError passes to the caller (the statement batch runners)
    Report  // reported and answered like a failed statement (the queue status updates)
};

// Runs the batch as one command inside one transaction on the connection; when a transaction is
// already open on it (a job's, TJobTransaction), the batch joins that one and nothing is
// committed. On a database error the transaction is rolled back, the batch's T-SQL text is saved
// to errorFile and, with reportInBox, the operator is shown "SQL Error" + CR + the driver's
// message; then false. An error while starting the transaction is handled as startFailure says.
// holder receives the batch, as the statement holder would; failure, when given, the
// driver's message of a failure reported (else it is emptied). A transient error answered with
// false is kept for the queue pass (TransientError.h); an error file that cannot be written is
// logged and changes nothing else.
bool sfg_RunInTransaction(Connection &connection, TSqlBatch &holder, TSqlBatch batch,
                          const QString &errorFile, bool reportInBox,
                          TStartFailure startFailure = TStartFailure::PassOn, QString *failure = nullptr);

enum class TCommitResult { Committed, Reported, Unreported };

// Commits the connection's open transaction. On a database error it is rolled back, holder is
// T-SQL text is saved to errorFile and the operator is shown "SQL Error" + CR + the driver's
// message (Reported); with reportPermanent false, a permanent error is only rolled back
// (Unreported).
TCommitResult sfg_CommitTransaction(Connection &connection, const TSqlBatch &holder, const QString &errorFile,
                                    bool reportPermanent = true);
