/*
 * Connects the store and head-office databases, runs statement batches on them and opens job
 * transactions there. Both sides share the same two helpers and differ only in the connection,
 * batch holder and error file passed in. A batch run while a job's transaction is open on its
 * connection joins that transaction, and then it is the job's commit() that makes it permanent.
 */
#include "db/DataUKRV.h"

#include "base/SysGlobals.h"
#include "db/BatchRunner.h"
#include "db/ConnectionString.h"
#include "db/SqlBatch.h"
#include "db/platform/DbError.h"

#include <utility>

namespace {

const QString kKorvaneErrorFile = QStringLiteral("SQL/SQLError-Korvane.TXT");
const QString kRemoteErrorFile = QStringLiteral("SQL/SQLError-RemoteDB.TXT");

// A database error is rethrown with the database's name in front of the driver's message; the
// KorvaneConnect prefix is the same for both databases, so that name is what tells them apart.
bool connectStore(Connection &connection, const QString &xDBConnector, const QString &xHost,
                  const QString &xDBase, const QString &xUser, const QString &xPswd, const QString &xAzure) {
    if (connection.isConnected())
        connection.close();
    connection.setConnector(xDBConnector);
    try {
        connection.open(sfg_BuildUNIConnectionStr(xHost, xDBase, xUser, xPswd, xDBConnector, xAzure));
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("%1.KorvaneConnect - Failed to connect to database [%2]. Reason: %3")
                          .arg(QStringLiteral("DataUKRV"), xDBase, e.message()));
    }
    return connection.isConnected();
}

bool runStoreBatch(Connection &connection, TSqlBatch &holder, int xMemoNo, const QString &errorFile,
                   QString &failure) {
    // Cleared before the empty check, so that a call with nothing to send also wipes the previous
    // call's failure.
    gErrorMsg.clear();
    failure.clear();
    // Any number but 1 selects gSQL2: 0 and 2 do the same.
    TSqlBatch &buffer = xMemoNo == 1 ? gSQL : gSQL2;
    if (buffer.isEmpty())
        return true;
    // The buffer is emptied as its batch is handed over, so a failed batch has to be built again
    // before it can be retried.
    return sfg_RunInTransaction(connection, holder, std::exchange(buffer, TSqlBatch()), errorFile, true,
                                TStartFailure::PassOn, &failure);
}

} // namespace

bool TgData::ConnectDB_KRV(const QString &xDBConnector, const QString &xHost, const QString &xDBase,
                           const QString &xUser, const QString &xPswd, const QString &xAzure) {
    return connectStore(Korvane, xDBConnector, xHost, xDBase, xUser, xPswd, xAzure);
}

bool TgData::ConnectDB_Remote(const QString &xDBConnector, const QString &xHost, const QString &xDBase,
                              const QString &xUser, const QString &xPswd, const QString &xAzure) {
    return connectStore(RemoteDB, xDBConnector, xHost, xDBase, xUser, xPswd, xAzure);
}

void TgData::CloseDB_KRV() {
    Korvane.close();
}

void TgData::CloseDB_Remote() {
    RemoteDB.close();
}

void TgData::Close_Query_KRV() {
    for (Query *q : {&vLoadQuery1, &vLoadQuery2, &vQryTrig, &vQuery1, &vQuery2, &vQuery3, &vQuery4, &vQuery5})
        q->close();
}

void TgData::Close_Query_Remote() {
    remUpdSQL.clear();
    for (Query *q : {&remLoadQuery1, &remQryTrig, &remQuery1, &remQuery2, &remQuery3, &remQuery4, &remQuery5})
        q->close();
}

bool TgData::krv_ExecSQL(int xMemoNo) {
    return runStoreBatch(Korvane, vUpdSQL, xMemoNo, kKorvaneErrorFile, batchFailure);
}

bool TgData::rem_ExecSQL(int xMemoNo) {
    return runStoreBatch(RemoteDB, remUpdSQL, xMemoNo, kRemoteErrorFile, batchFailure);
}

// The transaction keeps a reference to vUpdSQL, not a copy, so a commit that fails saves the batch
// krv_ExecSQL sent last. This object must therefore outlive the returned scope.
TJobTransaction TgData::krv_Transaction(BatchSending xSending) {
    return TJobTransaction(Korvane, vUpdSQL, kKorvaneErrorFile, xSending);
}

TJobTransaction TgData::rem_Transaction(BatchSending xSending) {
    return TJobTransaction(RemoteDB, remUpdSQL, kRemoteErrorFile, xSending);
}
