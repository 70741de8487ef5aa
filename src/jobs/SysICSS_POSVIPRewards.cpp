#include "jobs/SysICSS_POSVIPRewards.h"

#include "base/SysServerUtils.h"
#include "db/SqlBatch.h"
#include "jobs/VipJobMessage.h"
#include "jobs/VipJobSteps.h"
#include "jobs/VipTableCopy.h"
#include "queue/SysTrigRecords.h"

namespace {

const TCopyTable &header() {
    static const TCopyTable table{
        .query = &TgData::remQuery1,
        .read = {QStringLiteral("SELECT * FROM POSVIPRewardHdr WITH (NOLOCK) ")},
        .readError = QStringLiteral("SQL Error Reading : POSVIPRewardHdr"),
        .insertHead = QStringLiteral("INSERT INTO POSVIPRewardHdr ( "),
        .columnList =
            QStringLiteral(
                "[CO], [Branch], [VIPRewardCode], [Description], [FromDate], [ToDate], [VRType],  ") +
            QStringLiteral("[Source], [DTODate], [DTOTime], [DTOUser], [DTOMacID]   ")};
    return table;
}

const TCopyTable &lines() {
    static const TCopyTable table{
        .query = &TgData::remQuery2,
        .read = {QStringLiteral("SELECT * FROM POSVIPRewardDet WITH (NOLOCK) ")},
        .readError = QStringLiteral("SQL Error Reading : POSVIPRewardDet"),
        .insertHead = QStringLiteral("INSERT INTO POSVIPRewardDet ( "),
        .columnList =
            QStringLiteral(
                "[CO], [Branch], [VIPRewardCode], [StockCode], [LinkCode], [Description1], [FromQty],  ") +
            QStringLiteral("[ToQty], [Points], [DTODate], [DTOTime], [DTOUser], [DTOMacID]   "),
        .kinds = {.integers = {QStringLiteral("Points")},
                  .decimals = {QStringLiteral("FromQty"), QStringLiteral("ToQty")}}};
    return table;
}

const TCopyTable &categories() {
    static const TCopyTable table{
        .query = &TgData::remQuery3,
        .read = {QStringLiteral("SELECT * FROM POSVIPRewardCats WITH (NOLOCK) ")},
        .readError = QStringLiteral("SQL Error Reading : POSVIPRewardCats"),
        .insertHead = QStringLiteral("INSERT INTO POSVIPRewardCats ( "),
        .columnList =
            QStringLiteral(
                "[CO], [Branch], [VIPRewardCode], [VIPCatCode], [Description], [DTODate], [DTOTime],  ") +
            QStringLiteral("[DTOUser], [DTOMacID]   ")};
    return table;
}

// The key of the trigger's scheme, as the three lines that follow a read.
TQueryLines schemeWhere() {
    return {vip_Condition({{QStringLiteral(" WHERE [CO] = "), sysb_CO}}),
            vip_Condition({{QStringLiteral(" AND [Branch] = "), sysb_Branch}}),
            vip_Condition({{QStringLiteral(" AND [VIPRewardCode] = "), sysb_StockCode}})};
}

// Reads a part of the scheme that must hold rows; an empty one fails with xNotFound + the code.
bool readRequired(const TCopyTable &xTable, const QString &xNotFound) {
    // A failed read has already left its own reason, so it is passed on untouched; the not-found
    // text is for a read that worked but gave no rows.
    if (!vtc_ReadTable(xTable, schemeWhere()))
        return false;
    if ((gData->*xTable.query).isEmpty()) {
        sysb_ReturnMsg = xNotFound + sysb_StockCode;
        return false;
    }
    return true;
}

} // namespace

bool posvipr_GetSourceData() {
    // Stops at the first part that fails, so a missing header leaves the lines and categories
    // unread. Categories go through the plain read, which accepts a scheme that has none.
    return readRequired(header(), QStringLiteral("POSVIPReward Hdr Data NOT FOUND: ")) &&
           readRequired(lines(), QStringLiteral("POSVIPReward Det Data NOT FOUND: ")) &&
           vtc_ReadTable(categories(), schemeWhere());
}

bool posvipr_Delete_OldData() {
    const TSqlStatement where = schemeWhere().joined(u"");
    sfg_ClearSQL();
    sfg_AddSQL(QStringLiteral("DELETE FROM POSVIPRewardHdr") + where);
    sfg_AddSQL(QStringLiteral("DELETE FROM POSVIPRewardDet") + where);
    sfg_AddSQL(QStringLiteral("DELETE FROM POSVIPRewardCats") + where);
    return gData->krv_ExecSQL(1);
}

bool posvipr_Write_TargetData() {
    // Without this the batch would still hold the three deletes and run them again ahead of the
    // inserts.
    sfg_ClearSQL();
    // vtc_InsertRow is called once, outside any loop, so the query has to stand on the row that is
    // wanted.
    gData->remQuery1.first();
    sfg_AddSQL(vtc_InsertRow(header()));
    vtc_AddInserts(lines());
    vtc_AddInserts(categories());
    return gData->krv_ExecSQL(1);
}

bool posvipr_POSVIPRewards() {
    sysb_ReturnMsg.clear();
    vip_Note(vip_DownMessage(QStringLiteral("Starting Process")));
    bool done = false;
    if (!posvipr_GetSourceData()) {
        // Only logged: sysb_ReturnMsg keeps the reason that the read put there, which vip_DownFail
        // would replace.
        vip_Note(vip_DownMessage(QStringLiteral("Source Data not Found")));
    } else {
        done =
            vip_StepsInOneTransaction(&TgData::krv_Transaction,
                                      {{posvipr_Delete_OldData, QStringLiteral("Failed to delete old data")},
                                       {posvipr_Write_TargetData, QStringLiteral("Failed to add data")}},
                                      QStringLiteral("Failed to add data"), vip_DownFail);
        if (done)
            sysb_Status = QStringLiteral("9");
    }
    gData->vQuery1.close();
    gData->remQuery1.close();
    gData->remQuery2.close();
    return done;
}
