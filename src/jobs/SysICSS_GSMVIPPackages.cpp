/*
 * Refills the branch's POSVIPPackage from head office's GSMVIPPackage by passing one table
 * description to the shared vtc_ routines; the read leaves its rows open in remQuery1 and the
 * write turns them into inserts.
 */
#include "jobs/SysICSS_GSMVIPPackages.h"

#include "jobs/VipTableCopy.h"

namespace {

// The delete has no WHERE, so rows of every company go, while the rows put in carry the trigger's
// company. Of the eleven columns CardCharge alone is listed as a number; a new numeric column
// needs an entry in kinds as well as in columnList.
const TWholesaleCopy &copy() {
    static const TWholesaleCopy description{
        .tables = {{.query = &TgData::remQuery1,
                    .read = {QStringLiteral("SELECT * FROM GSMVIPPackage WITH (NOLOCK) ")},
                    .readError = QStringLiteral("SQL Error Reading : GSMVIPPackage"),
                    .insertHead = QStringLiteral("INSERT INTO POSVIPPackage ( "),
                    .columnList =
                        QStringLiteral(
                            "[CO], [VIPPackCode], [Description], [CardType], [CardCharge], [RewardMthd],  ") +
                        QStringLiteral("[VIPContCode], [DTODate], [DTOTime], [DTOUser], [DTOMacID]   "),
                    .kinds = {.integers = {}, .decimals = {QStringLiteral("CardCharge")}}}},
        .deletes = {QStringLiteral("DELETE FROM POSVIPPackage ")},
        .emptySourceFails = true,
        .notFoundEchoesStockCode = false,
        .deleteFailure = QStringLiteral("Failed to delete old data"),
        .ownValues = TCopyOwnValues::Company};
    return description;
}

} // namespace

bool vippk_GetSourceData() {
    return vtc_GetSourceData(copy());
}

bool vippk_Delete_OldData() {
    return vtc_Delete_OldData(copy());
}

bool vippk_Write_TargetData() {
    return vtc_Write_TargetData(copy());
}

bool vippk_GSMPackages() {
    return vtc_Replace(copy(), {vippk_GetSourceData, vippk_Delete_OldData, vippk_Write_TargetData});
}
