/*
 * Copies one loyalty document and its points transactions from the branch to head office and
 * queues a download trigger for the other stores. The entry function copies the trigger record
 * into the vipdocup_ fields, from which docKey() builds the key used for both reading and writing.
 * The read leaves vQuery1 and vQuery2 open, and the write step takes its values from them, so they
 * may be closed only after the transaction has ended. Statements gather in one shared batch, which
 * a step empties before filling it.
 */
#include "jobs/SysICSS_VIP_UploadDocuments.h"

#include "base/SysServerUtils.h"
#include "common/SysFuncGlobal.h"
#include "db/DataUKRV.h"
#include "db/QueryOpen.h"
#include "db/SqlBatch.h"
#include "jobs/VipColumns.h"
#include "jobs/VipDocuments.h"
#include "jobs/VipJobMessage.h"
#include "jobs/VipJobSteps.h"
#include "jobs/VipStatements.h"
#include "queue/SysSvrTrig.h"
#include "queue/SysTrigRecords.h"

namespace {

// The download trigger as this job writes it; APIRequest and APIResponse take the table's
// defaults.
const QString kTriggerColumns =
    QStringLiteral(
        "[Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [Description1], [PriceCode],  ") +
    QStringLiteral(
        "[Account], [SubAccount], [DocNo], [Text1], [Text2], [Text3], [CreateDate], [CreateTime],  ") +
    QStringLiteral(
        "[CreateUser], [CreateMacID], [ProcessDate], [ProcessTime], [ProcessUser], [ProcessMacID],  ") +
    QStringLiteral("[ReturnMsg], [SAPRetnCode], [SAPRetnMsg], [SAPKey]   ");

// What a head-office transaction row found by the document's key has overwritten.
const QStringList kTxanUpdate{QStringLiteral("Details"), QStringLiteral("Points"),
                              QStringLiteral("DTODate"), QStringLiteral("DTOTime"),
                              QStringLiteral("DTOUser"), QStringLiteral("DTOMacID")};

void log(const QString &xText) {
    vip_Note(vip_UpMessage(xText));
}

// Braces fill the key by position: member, type, number, company, branch. All five sources are
// QString, so swapping two would still compile and select a different document. The fields must
// have been set by vipdocup_Documents first.
TVipDocKey docKey() {
    return {vipdocup_VIPNo, vipdocup_TxTp, vipdocup_DocNo, vipdocup_CO, vipdocup_Branch};
}

} // namespace

bool vipdocup_Documents() {
    vipdocup_CO = sysh_CO;
    vipdocup_Branch = sysh_Branch;
    vipdocup_VIPNo = sysh_Account;
    // The document's type arrives in sysh_SubAccount; sysh_TxTp is the type of the trigger itself
    // and serves only for messages.
    vipdocup_TxTp = sysh_SubAccount;
    vipdocup_DocNo = sysh_DocNo;
    // The field outlives the job, so a reason left by an earlier document would otherwise be added
    // to this one's message.
    vipdocup_ReturnMsg.clear();
    vip_LogDocKey(sysh_TxTp, docKey());

    bool done = false;
    if (!vipdocup_GetSourceData()) {
        log(QStringLiteral("Source Data not Found\r") + vipdocup_ReturnMsg);
        // A missing document gives "Source Data not Found: POSVIPDocs Record NOT FOUND" after the
        // type prefix; the log line above has a carriage return in place of the colon and blank.
        sysh_ReturnMsg = vip_UpMessage(QStringLiteral("Source Data not Found: ") + vipdocup_ReturnMsg);
    } else {
        // The steps run in the order listed. The trigger step has an empty failure text because
        // the fan-out leaves its own reason in sysh_ReturnMsg, which a general text would hide.
        done = vip_StepsInOneTransaction(&TgData::rem_Transaction,
                                         {{vipdocup_Write_TargetData, QStringLiteral("Failed to add data")},
                                          {vipdocup_Write_BranchTriggers, QString()}},
                                         QStringLiteral("Failed to add data"), vip_UpFail);
        if (done)
            sysh_Status = QStringLiteral("9");
    }
    // Both outcomes reach these closes because nothing above returns early; a new return in
    // between would leave the branch queries open.
    gData->vQuery1.close();
    gData->vQuery2.close();
    return done;
}

bool vipdocup_GetSourceData() {
    log(QStringLiteral("Reading Source Data"));
    if (!sfg_OpenLogged(gData->vQuery1, vip_DocSourceSQL(QStringLiteral("POSVIPDocs"), docKey()),
                        QStringLiteral("SQL Error Reading : POSVIPDocs: "), sysh_ReturnMsg))
        return false;
    // A successful open may still find no row, so emptiness is tested apart from the database
    // error and gets its own reason.
    if (gData->vQuery1.isEmpty()) {
        vipdocup_ReturnMsg = QStringLiteral("POSVIPDocs Record NOT FOUND");
        return false;
    }
    if (!sfg_OpenLogged(gData->vQuery2, vip_DocSourceSQL(QStringLiteral("POSVIPTxan"), docKey()),
                        QStringLiteral("SQL Error Reading : POSVIPTxan: "), sysh_ReturnMsg))
        return false;
    // A document without any transaction row is not uploaded alone: the job stops here, before a
    // head-office transaction is begun.
    if (gData->vQuery2.isEmpty()) {
        vipdocup_ReturnMsg = QStringLiteral(" - POSVIPTxan Record NOT FOUND");
        return false;
    }
    log(QStringLiteral("Reading Source Data - DONE"));
    return true;
}

bool vipdocup_Write_TargetData() {
    log(QStringLiteral("Writing Target Data"));
    sfg_ClearSQL();
    // One condition serves the document and all its transactions, so both tables are matched on
    // the same five key values.
    const TSqlStatement key = vip_DocKeyCondition(docKey());
    Query &doc = gData->vQuery1;
    // Values are taken from the row the query stands on, so it is put on the first row before the
    // upsert is built.
    doc.first();
    vip_AddDocUpsert(QStringLiteral("GSMVIPDocs"), QStringLiteral("[RecID]"), key,
                     vip_RowValues(doc, VipColumns::Kinds));
    // Every row is tested and updated by the document's key, not by one of its own.
    Query &txan = gData->vQuery2;
    // Bound to the query once and used for each row as the loop moves on. Three transaction rows
    // add three upserts behind the document's, and the four go to head office in a single run.
    const TVipValueOf txanValues = vip_RowValues(txan, VipColumns::Kinds);
    for (txan.first(); !txan.eof(); txan.next())
        vip_AddUpsert({QStringLiteral("GSMVIPTxan"), QStringLiteral("[RECID]"), key, kTxanUpdate, key,
                       VipColumns::TxanDocUp},
                      txanValues);
    const bool written = gData->rem_ExecSQL(1);
    log(QStringLiteral("Writing Target Data - DONE"));
    return written;
}

bool vipdocup_Write_BranchTriggers() {
    log(QStringLiteral("Reading POSVIPStores"));
    log(QStringLiteral("Reading POSVIPStores - DONE"));
    log(QStringLiteral("Writing VIPVDD to Branches"));
    // The store list holds only active stores; none is tested for a blank code.
    const bool written =
        svrtrig_FanOut(QStringLiteral("vipdocup_Write_BranchTriggers"),
                       [](const QString &xCO, const QString &xBranch, const QString &xOrigin) {
                           // CO and Branch name the store that is to download; StockCode and
                           // LinkCode carry the company and branch the document came from. For a
                           // document of branch B01 announced to B02, Branch is B02 and LinkCode
                           // is B01. Account, SubAccount and DocNo repeat this job's own keys, so
                           // the receiving side can find the same document.
                           vip_AddInsert(QStringLiteral("SVRTrig"), kTriggerColumns,
                                         vip_FixedValues({{QStringLiteral("Status"), QStringLiteral("0")},
                                                          {QStringLiteral("CO"), xCO},
                                                          {QStringLiteral("Branch"), xBranch},
                                                          {QStringLiteral("TxTp"), QStringLiteral("VIPVDD")},
                                                          {QStringLiteral("StockCode"), sysh_CO},
                                                          {QStringLiteral("LinkCode"), sysh_Branch},
                                                          {QStringLiteral("Account"), sysh_Account},
                                                          {QStringLiteral("SubAccount"), sysh_SubAccount},
                                                          {QStringLiteral("DocNo"), sysh_DocNo},
                                                          {QStringLiteral("CreateDate"), sfg_Date(0)},
                                                          {QStringLiteral("CreateTime"), sfg_Time()},
                                                          {QStringLiteral("CreateUser"), gUserCode},
                                                          {QStringLiteral("CreateMacID"), gPCName},
                                                          {QStringLiteral("SAPKey"), xOrigin}}));
                       });
    log(QStringLiteral("Writing VIPVDD to Branches - DONE"));
    return written;
}
