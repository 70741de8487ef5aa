/*
 * Brings one redemption row from head office into the branch. The entry copies the trigger's keys
 * into the vipvrrdn_ strings, which the read and the write then share, and the row itself stays in
 * remQuery1 between the two. The read therefore has to succeed before the write is called, and the
 * queries are closed only after both.
 */
#include "jobs/SysICSS_VIP_Download_PointsRedeem.h"

#include "base/SysServerUtils.h"
#include "db/DataUKRV.h"
#include "db/QueryOpen.h"
#include "db/SqlBatch.h"
#include "jobs/VipColumns.h"
#include "jobs/VipJobMessage.h"
#include "jobs/VipPointsRedeem.h"
#include "queue/SysTrigRecords.h"

bool vipvrrdn_Down_RedeemPoints() {
    // The string outlives a job, so without this a reason from an earlier run could be taken for
    // this one's.
    vipvrrdn_ReturnMsg.clear();
    vipvrrdn_VIPNo = sysb_Account;
    vipvrrdn_DocNo = sysb_DocNo;
    vipvrrdn_TxTp = kVipRedeemTxTp;
    vip_Note(vip_DownMessage(QStringLiteral("Account No: ") + vipvrrdn_VIPNo));
    vip_Note(vip_DownMessage(QStringLiteral("Document No.: ") + vipvrrdn_DocNo));
    bool done = false;
    if (!vipvrrdn_GetSourceData()) {
        vip_Note(vipvrrdn_ReturnMsg);
        // Both read failures leave their reason in vipvrrdn_ReturnMsg, which becomes the trigger's
        // message unchanged.
        sysb_ReturnMsg = vipvrrdn_ReturnMsg;
    } else if (!vipvrrdn_Write_TargetData()) {
        vip_DownFail(QStringLiteral("Failed to download data"));
    } else {
        sysb_Status = QStringLiteral("9");
        done = true;
    }
    for (Query *q : {&gData->vQuery1, &gData->remQuery1, &gData->remQuery2})
        q->close();
    return done;
}

bool vipvrrdn_GetSourceData() {
    Query &source = gData->remQuery1;
    const bool opened = sfg_OpenShown(
        source, vip_RedeemSelect(QStringLiteral("GSMVIPTxan"), vipvrrdn_VIPNo, vipvrrdn_TxTp, vipvrrdn_DocNo),
        QStringLiteral("SQL Error on Table: GSMVIPTxan :-"),
        QStringLiteral("SysICSS_VIP_Download_PointsRedeem"), QStringLiteral("vipvrrdn_GetSourceData"));
    if (!opened) {
        // The dialog showed the database's message; the trigger keeps what failed.
        vipvrrdn_ReturnMsg = QStringLiteral("SQL Error on Table: GSMVIPTxan");
        return false;
    }
    if (source.isEmpty()) {
        vipvrrdn_ReturnMsg = vip_RedeemNotFound(vipvrrdn_TxTp, vipvrrdn_DocNo);
        return false;
    }
    return true;
}

bool vipvrrdn_Write_TargetData() {
    // The keys come from the trigger and the column values from the row on which remQuery1 stands,
    // so that query must still be open.
    sfg_AddSQL(vip_RedeemUpsertSQL(QStringLiteral("POSVIPTxan"), QStringLiteral("[RecID]"), vipvrrdn_VIPNo,
                                   vipvrrdn_TxTp, vipvrrdn_DocNo,
                                   vip_RowValues(gData->remQuery1, VipColumns::Kinds)),
               QStringLiteral("NEW"));
    return gData->krv_ExecSQL(1);
}
