#include "db/BatchRunner.h"

#include "base/SysServerUtils.h"
#include "base/UiHost.h"
#include "db/SqlErrorFile.h"
#include "db/TransientError.h"
#include "db/platform/Connection.h"
#include "db/platform/DbError.h"

namespace {

bool reportFailure(const TSqlBatch &holder, const DbError &e, const QString &errorFile, bool reportInBox) {
    sfg_NoteDbError(e);
    try {
        sfg_SaveSQLErrorFile(errorFile, holder.text());
    } catch (const DbError &fileError) {
        // The database's own error still goes to the operator below; the file is a copy of it.
        syss_WriteMemo(fileError.message(), lmtError, ldNone);
    }
    if (reportInBox)
        uiHost().showMessage(MessageKind::Error, QStringLiteral("SQL Error\r") + e.message());
    return false;
}

} // namespace

bool sfg_RunInTransaction(Connection &connection, TSqlBatch &holder, TSqlBatch batch,
                          const QString &errorFile, bool reportInBox, TStartFailure startFailure,
                          QString *failure) {
    const auto fail = [&](const DbError &e) {
        if (failure)
            *failure = e.message();
        return reportFailure(holder, e, errorFile, reportInBox);
    };
    if (failure)
        failure->clear();
    // A transaction already open is a job's (TJobTransaction): the batch joins it, and the job
    // commits or undoes all of its batches together.
    const bool joined = connection.inTransaction();
    if (!joined) {
        try {
            connection.startTransaction();
        } catch (const DbError &e) {
            if (startFailure == TStartFailure::PassOn)
                throw;
            holder = std::move(batch);
            return fail(e);
        }
    }
    holder = std::move(batch);
    try {
        connection.executeBatch(holder);
        if (!joined)
            connection.commit();
        return true;
    } catch (const DbError &e) {
        // A joined transaction is left to its job, which undoes it whole.
        if (!joined && connection.inTransaction()) {
            try {
                connection.rollback();
            } catch (const DbError &) {
                // The failed batch is what the operator needs to see; a failed rollback ends
                // with the connection's own transaction anyway.
            }
        }
        return fail(e);
    }
}

TCommitResult sfg_CommitTransaction(Connection &connection, const TSqlBatch &holder, const QString &errorFile,
                                    bool reportPermanent) {
    try {
        connection.commit();
        return TCommitResult::Committed;
    } catch (const DbError &e) {
        if (connection.inTransaction()) {
            try {
                connection.rollback();
            } catch (const DbError &) {
                // The failed commit is what the operator needs to see.
            }
        }
        if (!reportPermanent && !e.isTransient())
            return TCommitResult::Unreported;
        reportFailure(holder, e, errorFile, true);
        return TCommitResult::Reported;
    }
}
