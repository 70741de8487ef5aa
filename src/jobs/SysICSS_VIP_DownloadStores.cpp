/*
 * Refills POSVIPStores from head office's GSMVIPStores through the shared vtc_ routines; reading
 * comes first, so an empty or unreadable source ends the job before the branch's store list is
 * deleted.
 */
#include "jobs/SysICSS_VIP_DownloadStores.h"

#include "jobs/VipTableCopy.h"

namespace {

// With ownValues at None, CO is written as head office holds it and is not replaced by the
// trigger's company. No column is listed as numeric.
const TWholesaleCopy &copy() {
    static const TWholesaleCopy description{
        .tables = {{.query = &TgData::remQuery1,
                    .read = {QStringLiteral("SELECT * FROM GSMVIPStores WITH (NOLOCK) ")},
                    .readError = QStringLiteral("SQL Error Reading : GSMVIPStores"),
                    .insertHead = QStringLiteral("INSERT INTO POSVIPStores ( "),
                    .columnList = QStringLiteral("[CO], [COName], [Branch], [BRName], [Status]   ")}},
        .deletes = {QStringLiteral("DELETE FROM POSVIPStores ")},
        .emptySourceFails = true,
        .notFoundEchoesStockCode = true,
        .deleteFailure = QStringLiteral("Failed to delete old data"),
        .ownValues = TCopyOwnValues::None};
    return description;
}

} // namespace

bool vipst_GetSourceData() {
    return vtc_GetSourceData(copy());
}

bool vipst_Delete_OldData() {
    return vtc_Delete_OldData(copy());
}

bool vipst_Write_TargetData() {
    return vtc_Write_TargetData(copy());
}

bool vipst_GSMStores() {
    return vtc_Replace(copy(), {vipst_GetSourceData, vipst_Delete_OldData, vipst_Write_TargetData});
}
