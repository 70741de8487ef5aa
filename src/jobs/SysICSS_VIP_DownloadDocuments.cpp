/*
 * Takes one document and its points transaction from head office to the branch in two stages that
 * hand over through open queries. The entry copies the trigger's keys into the vipdocdn_ fields,
 * the read stage leaves the rows in remQuery1 and remQuery2, and the write stage turns the first
 * row of each into an update-or-insert and runs both as one batch. Both stages build their
 * conditions from docKey(), so the fields have to be filled before either is called.
 */
#include "jobs/SysICSS_VIP_DownloadDocuments.h"

#include "base/SysServerUtils.h"
#include "db/DataUKRV.h"
#include "db/QueryOpen.h"
#include "db/SqlBatch.h"
#include "jobs/VipColumns.h"
#include "jobs/VipDocuments.h"
#include "jobs/VipJobMessage.h"
#include "jobs/VipStatements.h"
#include "queue/SysTrigRecords.h"

namespace {

// What a branch transaction row found by the document's key has overwritten.
const QStringList kTxanUpdate{
    QStringLiteral("Details"), QStringLiteral("DocNo"),   QStringLiteral("Reference"),
    QStringLiteral("DrCr"),    QStringLiteral("Points"),  QStringLiteral("DTODate"),
    QStringLiteral("DTOTime"), QStringLiteral("DTOUser"), QStringLiteral("DTOMacID")};

TVipDocKey docKey() {
    return {vipdocdn_VIPNo, vipdocdn_TxTp, vipdocdn_DocNo, vipdocdn_CO, vipdocdn_Branch};
}

// Opens xQuery on xTable's rows of the document; a database error leaves its text in both
// reasons.
bool openSource(Query &xQuery, const QString &xTable) {
    if (sfg_OpenLogged(xQuery, vip_DocSourceSQL(xTable, docKey()),
                       QStringLiteral("SQL Error Reading : ") + xTable, vipdocdn_Message))
        return true;
    sysb_ReturnMsg = vipdocdn_Message;
    return false;
}

} // namespace

bool vipdocdn_Documents() {
    vipdocdn_CO = sysb_StockCode;
    vipdocdn_Branch = sysb_LinkCode;
    vipdocdn_VIPNo = sysb_Account;
    vipdocdn_TxTp = sysb_SubAccount;
    vipdocdn_DocNo = sysb_DocNo;
    vipdocdn_Message.clear();
    vip_LogDocKey(sysb_TxTp, docKey());

    bool done = false;
    if (!vipdocdn_GetSourceData()) {
        vip_DownFail(vipdocdn_Message);
    } else if (!vipdocdn_Write_TargetData()) {
        vip_DownFail(QStringLiteral("Failed to add data"));
    } else {
        sysb_Status = QStringLiteral("9");
        done = true;
    }
    // Closed only here, after success and failure alike, because the write stage still takes its
    // values from the head-office rows.
    for (Query *q : {&gData->vQuery1, &gData->remQuery1, &gData->remQuery2})
        q->close();
    return done;
}

bool vipdocdn_GetSourceData() {
    if (!openSource(gData->remQuery1, QStringLiteral("GSMVIPDocs")))
        return false;
    // An empty result is not a database error: openSource succeeded and left no reason, so the
    // text for the entry's failure message is set here.
    if (gData->remQuery1.isEmpty()) {
        vipdocdn_Message = QStringLiteral("GSMVIPDocs Record NOT FOUND");
        return false;
    }
    if (!openSource(gData->remQuery2, QStringLiteral("GSMVIPTxan")))
        return false;
    if (gData->remQuery2.isEmpty()) {
        vipdocdn_Message = QStringLiteral("GSMVIPTxan Record NOT FOUND");
        return false;
    }
    return true;
}

bool vipdocdn_Write_TargetData() {
    sfg_ClearSQL();
    const TSqlStatement key = vip_DocKeyCondition(docKey());
    Query &doc = gData->remQuery1;
    doc.first();
    vip_AddDocUpsert(QStringLiteral("POSVIPDocs"), QStringLiteral("RECID"), key,
                     vip_RowValues(doc, VipColumns::Kinds));
    // Only the first transaction row, in the server's order, is taken down.
    Query &txan = gData->remQuery2;
    txan.first();
    // An update leaves company, source branch, member and type alone, as kTxanUpdate does not list
    // them. When the same trigger comes again after a commit, the key finds the row and updates it
    // instead of adding a second one.
    vip_AddUpsert({QStringLiteral("POSVIPTxan"), QStringLiteral("[RECID]"), key, kTxanUpdate, key,
                   VipColumns::TxanDocDown},
                  vip_RowValues(txan, VipColumns::Kinds));
    return gData->krv_ExecSQL(1);
}
