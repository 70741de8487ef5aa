/*
 * Brings an item redemption made at another store into the branch as plain inserts. The read fills
 * remQuery1 with the transaction and remQuery2 with the summary; the check for an existing copy
 * takes its key from remQuery1's row, so it cannot run before the read. It must also run before
 * the write, whose inserts would store a second copy. Both write helpers merely append to the
 * shared batch, which vipvri_Download_TargetData clears before them and runs after them.
 */
#include "jobs/SysICSS_VIP_DownloadItemRedeem.h"

#include "base/SysServerUtils.h"
#include "db/DataUKRV.h"
#include "db/QueryOpen.h"
#include "db/SqlBatch.h"
#include "jobs/VipColumns.h"
#include "jobs/VipHeldRow.h"
#include "jobs/VipJobMessage.h"
#include "jobs/VipStatements.h"
#include "queue/SysTrigRecords.h"

using namespace SysICSS_VIP_DownloadItemRedeem;

namespace {

// Opens the head-office rows of xTable for the member and document.
void readSource(Query &xQuery, const QString &xTable) {
    // Returns nothing because a database error passes straight on to the caller's caller; what
    // remains to test afterwards is whether rows came back.
    sfg_OpenReported(xQuery,
                     {QStringLiteral("SELECT * FROM ") + xTable + QStringLiteral(" WITH (NOLOCK) "),
                      vip_Condition({{QStringLiteral(" WHERE [VIPNo] = "), vipvri_VIPNo}}),
                      vip_Condition({{QStringLiteral("   AND [TxTp] = "), vipvri_TxTp}}),
                      vip_Condition({{QStringLiteral("   AND [DocNo] = "), vipvri_DocNo}})},
                     QStringLiteral("SQL Error on Table: ") + xTable + QStringLiteral(" :-"),
                     QStringLiteral("SysICSS_VIP_DownloadItemRedeem"),
                     QStringLiteral("vipvri_Download_SourceData"));
}

} // namespace

bool vipvri_Download_RedeemItems() {
    vipvri_VIPNo = sysb_Account;
    vipvri_DocNo = sysb_DocNo;
    // Fixed here, since the trigger's own type (GSMVRI) differs from the type stored with the
    // document.
    vipvri_TxTp = QStringLiteral("POSVRI");
    vipvri_ReturnMsg.clear();

    if (!vipvri_Download_SourceData()) {
        const QString text = vip_DownMessage(QStringLiteral("No GSM Transactions Found"));
        vip_Note(text);
        sysb_ReturnMsg = text + QLatin1Char(' ');
        return false;
    }
    if (vipvri_Held_InBranch()) {
        vip_Note(vip_DownMessage(QStringLiteral("Already in this branch")));
        return true;
    }
    if (!vipvri_Download_TargetData())
        return vip_DownFail(QStringLiteral("Failed to Write Local Transactions Found"));
    return true;
}

bool vipvri_Download_SourceData() {
    readSource(gData->remQuery1, QStringLiteral("GSMVIPTxan"));
    if (gData->remQuery1.isEmpty()) {
        gData->remQuery1.close();
        return false;
    }
    readSource(gData->remQuery2, QStringLiteral("GSMVIPDocs"));
    return true;
}

bool vipvri_Held_InBranch() {
    // Testing the transaction is enough for the summary too, as this job commits both inserts
    // together or neither.
    return vip_RowHeld(gData->vQuery1, QStringLiteral("POSVIPTxan"), VipColumns::DocKey,
                       vip_RowValues(gData->remQuery1, VipColumns::Kinds));
}

bool vipvri_Download_TargetData() {
    sfg_ClearSQL();
    vipvri_Write_GSMVIPTxan();
    // A summary head office does not hold would arrive as a row of empty texts and zeros.
    if (!gData->remQuery2.isEmpty())
        vipvri_Write_GSMVIPDocs();
    return gData->krv_ExecSQL(1);
}

void vipvri_Write_GSMVIPTxan() {
    vip_AddInsert(QStringLiteral("POSVIPTxan"), VipColumns::Txan,
                  vip_RowValues(gData->remQuery1, VipColumns::Kinds));
}

void vipvri_Write_GSMVIPDocs() {
    vip_AddInsert(QStringLiteral("POSVIPDocs"), VipColumns::DocsRedeem,
                  vip_RowValues(gData->remQuery2, VipColumns::Kinds));
}
