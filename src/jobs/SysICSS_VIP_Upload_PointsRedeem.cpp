/*
 * Copies one points redemption row from the branch to head office and announces it to the other
 * stores. The entry takes the trigger's keys into the job's own fields, which the later steps use
 * for the lookup, the write and the store triggers. The row read into vQuery1 must stay open until
 * the write step has used it; write and triggers then commit together.
 */
#include "jobs/SysICSS_VIP_Upload_PointsRedeem.h"

#include "base/SysServerUtils.h"
#include "db/DataUKRV.h"
#include "db/QueryOpen.h"
#include "db/SqlBatch.h"
#include "db/platform/DbError.h"
#include "jobs/VipColumns.h"
#include "jobs/VipJobMessage.h"
#include "jobs/VipJobSteps.h"
#include "jobs/VipPointsRedeem.h"
#include "queue/SysSvrTrig.h"
#include "queue/SysTrigRecords.h"

bool vipvrrup_RedeemPoints() {
    // The field outlives the call, so a reason from an earlier run would otherwise still be there.
    vipvrrup_ReturnMsg.clear();
    vipvrrup_VIPNo = sysh_Account;
    vipvrrup_DocNo = sysh_DocNo;
    // The transaction type is fixed and differs from the trigger's own type in sysh_TxTp.
    vipvrrup_TxTp = kVipRedeemTxTp;
    vip_Note(QLatin1Char('[') + vipvrrup_TxTp + QStringLiteral("] - Account No: ") + vipvrrup_VIPNo);
    vip_Note(QLatin1Char('[') + vipvrrup_TxTp + QStringLiteral("] - Document No.: ") + vipvrrup_DocNo);
    bool done = false;
    if (!vipvrrup_GetSourceData()) {
        vip_Note(vipvrrup_ReturnMsg);
        // Passed on unchanged, since the read step has already worded the full reason.
        sysh_ReturnMsg = vipvrrup_ReturnMsg;
    } else {
        done = vip_StepsInOneTransaction(&TgData::rem_Transaction,
                                         {{vipvrrup_Write_TargetData, QStringLiteral("Failed to add data")},
                                          {vipvrrup_Write_BranchTriggers, QString()}},
                                         QStringLiteral("Failed to add data"), vip_UpFail);
        if (done)
            sysh_Status = QStringLiteral("9");
    }
    for (Query *q : {&gData->vQuery1, &gData->remQuery1, &gData->remQuery2})
        q->close();
    return done;
}

bool vipvrrup_GetSourceData() {
    Query &source = gData->vQuery1;
    const bool opened = sfg_TryOpen(
        source, vip_RedeemSelect(QStringLiteral("POSVIPTxan"), vipvrrup_VIPNo, vipvrrup_TxTp, vipvrrup_DocNo),
        [](const DbError &e) {
            vipvrrup_ReturnMsg = QStringLiteral("SQL Error on Table: POSVIPTxan :-\r") + e.message();
        });
    // Tested only after a successful open, so that a database error keeps its own text and is not
    // reported as a missing document.
    if (opened && source.isEmpty()) {
        vipvrrup_ReturnMsg = vip_RedeemNotFound(vipvrrup_TxTp, vipvrrup_DocNo);
        return false;
    }
    return opened;
}

bool vipvrrup_Write_TargetData() {
    // TxTp is given as a fixed value in place of the row's own, so the type written is the very
    // one the row is looked up by.
    sfg_AddSQL(vip_RedeemUpsertSQL(QStringLiteral("GSMVIPTxan"), QStringLiteral("RECID"), vipvrrup_VIPNo,
                                   vipvrrup_TxTp, vipvrrup_DocNo,
                                   vip_RowValues(gData->vQuery1, VipColumns::Kinds,
                                                 {{QStringLiteral("TxTp"), vipvrrup_TxTp}})),
               QStringLiteral("NEW"));
    return gData->rem_ExecSQL(1);
}

bool vipvrrup_Write_BranchTriggers() {
    return svrtrig_Write_BranchTriggers(QStringLiteral("VIPVRX"), vipvrrup_VIPNo, vipvrrup_DocNo,
                                        kVipRedeemTxTp, QStringLiteral("vipvrrup_Write_BranchTriggers"));
}
