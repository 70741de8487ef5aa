/*
 * Keeps the common database's connection, query holders and batch runner together. Connecting
 * builds its link from the settings globals, so sfg_ReadSysReg has to fill those first.
 * cmn_ExecSQL drains the shared gSQL buffer and leaves the outcome in vcUpdSQL and vcLastError.
 */
#include "db/DataUCMN.h"

#include "db/BatchRunner.h"
#include "db/ConnectionString.h"
#include "db/SqlBatch.h"
#include "db/SysSettings.h"
#include "db/platform/DbError.h"

#include <utility>

TcData::TcData() {
    // Only the common connection recovers from a dropped link by itself.
    KorvaneCommon.setReconnectOnLoss(true);
}

bool TcData::ConnectDB_Common() {
    if (KorvaneCommon.isConnected())
        KorvaneCommon.close();
    // The connection text does not change with the connector, so the connector is handed over
    // separately, before open().
    KorvaneCommon.setConnector(gCmnConnector);
    try {
        KorvaneCommon.open(
            sfg_BuildUNIConnectionStr(gCmnHost, gCmnDBName, gCmnUser, gCmnPswd, gCmnConnector, gCmnAzure));
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("%1.CommonConnect - Failed to connect to database [%2]. Reason: %3")
                          .arg(QStringLiteral("DataUCMN"), gCmnDBName, e.message()));
    }
    return KorvaneCommon.isConnected();
}

void TcData::CloseDB_Common() {
    KorvaneCommon.close();
}

void TcData::Close_Query_Common() {
    vcUpdSQL.clear();
    for (Query *q : {&vcLoadQuery1, &vcUpdTemplate, &qryServices, &vcQuery1, &vcQuery2, &vcQuery3, &vcImages})
        q->close();
}

bool TcData::cmn_ExecSQL() {
    // std::exchange empties gSQL before the batch runs, so a failed batch is not sent again by the
    // next call.
    return sfg_RunInTransaction(KorvaneCommon, vcUpdSQL, std::exchange(gSQL, TSqlBatch()),
                                QStringLiteral("CMNSQLError.TXT"), false, TStartFailure::PassOn,
                                &vcLastError);
}
