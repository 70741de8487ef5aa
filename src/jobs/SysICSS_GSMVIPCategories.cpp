/*
 * Describes the copy of GSMVIPCategory into POSVIPCategory and leaves the work to the shared vtc_
 * routines. The three steps and the entry routine all pass the same description, and the entry
 * routine adds the steps as a list: read, delete, write.
 */
#include "jobs/SysICSS_GSMVIPCategories.h"

#include "jobs/VipTableCopy.h"

namespace {

const TWholesaleCopy &copy() {
    // Built on the first call and then reused. The DELETE in it has no condition, so it covers
    // every row of the table.
    static const TWholesaleCopy description{
        .tables =
            {{.query = &TgData::remQuery1,
              .read = {QStringLiteral("SELECT * FROM GSMVIPCategory WITH (NOLOCK) ")},
              .readError = QStringLiteral("SQL Error Reading : GSMVIPCategory"),
              .insertHead = QStringLiteral("INSERT INTO POSVIPCategory ( "),
              .columnList = QStringLiteral(
                  "[CO], [VIPCatCode], [Description], [DTODate], [DTOTime], [DTOUser], [DTOMacID]   ")}},
        .deletes = {QStringLiteral("DELETE FROM POSVIPCategory  ")},
        .emptySourceFails = true,
        .notFoundEchoesStockCode = true,
        .deleteFailure = QStringLiteral("Failed to delete old data"),
        .ownValues = TCopyOwnValues::Company};
    return description;
}

} // namespace

bool vipca_GetSourceData() {
    return vtc_GetSourceData(copy());
}

bool vipca_Delete_OldData() {
    return vtc_Delete_OldData(copy());
}

bool vipca_Write_TargetData() {
    return vtc_Write_TargetData(copy());
}

bool vipca_GSMCategory() {
    return vtc_Replace(copy(), {vipca_GetSourceData, vipca_Delete_OldData, vipca_Write_TargetData});
}
