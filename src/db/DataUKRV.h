#pragma once

#include "db/JobTransaction.h"
#include "db/platform/Connection.h"
#include "db/platform/Query.h"
#include "db/platform/StatementBatch.h"

// The branch's store database (Korvane) and the head-office database (RemoteDB) of the service
// row being processed. Holders whose names begin with "rem" read head office.
class TgData {
public:
    Connection Korvane{QStringLiteral("Korvane")};
    Connection RemoteDB{QStringLiteral("RemoteDB")};
    TSqlBatch vUpdSQL;    // the last batch sent by krv_ExecSQL (its T-SQL text: vUpdSQL.text())
    TSqlBatch remUpdSQL;  // the last batch sent by rem_ExecSQL
    QString batchFailure; // the driver's message when the last batch of either runner failed

    Query vLoadQuery1{QStringLiteral("vLoadQuery1"), &Korvane};
    Query vLoadQuery2{QStringLiteral("vLoadQuery2"), &Korvane};
    Query vQuery1{QStringLiteral("vQuery1"), &Korvane};
    Query vQuery2{QStringLiteral("vQuery2"), &Korvane};
    Query vQuery3{QStringLiteral("vQuery3"), &Korvane};
    Query vQuery4{QStringLiteral("vQuery4"), &Korvane};
    Query vQuery5{QStringLiteral("vQuery5"), &Korvane};
    Query vQryTrig{QStringLiteral("vQryTrig"), &Korvane};

    Query remLoadQuery1{QStringLiteral("remLoadQuery1"), &RemoteDB};
    Query remQuery1{QStringLiteral("remQuery1"), &RemoteDB};
    Query remQuery2{QStringLiteral("remQuery2"), &RemoteDB};
    Query remQuery3{QStringLiteral("remQuery3"), &RemoteDB};
    Query remQuery4{QStringLiteral("remQuery4"), &RemoteDB};
    Query remQuery5{QStringLiteral("remQuery5"), &RemoteDB};
    Query remQryTrig{QStringLiteral("remQryTrig"), &RemoteDB};

    // Open Korvane / RemoteDB; a connected one is closed first. Throw DbError
    // "DataUKRV.KorvaneConnect - Failed to connect to database [<db>]. Reason: <driver message>".
    bool ConnectDB_KRV(const QString &xDBConnector, const QString &xHost, const QString &xDBase,
                       const QString &xUser, const QString &xPswd, const QString &xAzure);
    bool ConnectDB_Remote(const QString &xDBConnector, const QString &xHost, const QString &xDBase,
                          const QString &xUser, const QString &xPswd, const QString &xAzure);
    void CloseDB_KRV();
    void CloseDB_Remote();
    void Close_Query_KRV();
    void Close_Query_Remote();

    // Run the batch (xMemoNo 1: gSQL, else gSQL2) in one transaction. An empty batch returns true
    // at once. On failure: rolled back, error file written, "SQL Error" box, false.
    bool krv_ExecSQL(int xMemoNo);
    bool rem_ExecSQL(int xMemoNo);

    // A job's transaction on Korvane / RemoteDB: the runner's batches join it until it commits
    // (JobTransaction.h), sent as xSending says. A DbError while starting it passes on.
    TJobTransaction krv_Transaction(BatchSending xSending = BatchSending::WithCommit);
    TJobTransaction rem_Transaction(BatchSending xSending = BatchSending::WithCommit);
};

inline TgData *gData = nullptr;
