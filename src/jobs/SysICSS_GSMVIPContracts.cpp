/*
 * Hands one constant description of the copy to the shared vtc_ routines, which read
 * GSMVIPContracts into remQuery1, clear POSVIPContracts and refill it from the open query.
 */
#include "jobs/SysICSS_GSMVIPContracts.h"

#include "jobs/VipTableCopy.h"

namespace {

// Built on the first call, then shared, so that the read and the write name the same query and
// columns. The member pointer needs no gData object while the description is built.
const TWholesaleCopy &copy() {
    static const TWholesaleCopy description{
        .tables =
            {{.query = &TgData::remQuery1,
              .read = {QStringLiteral("SELECT * FROM GSMVIPContracts WITH (NOLOCK) ")},
              .readError = QStringLiteral("SQL Error Reading : GSMVIPContracts"),
              .insertHead = QStringLiteral("INSERT INTO POSVIPContracts ( "),
              .columnList =
                  QStringLiteral(
                      "[CO], [VIPContCode], [Description], [DeviceName], [ContractRate], [ContractTerm],  ") +
                  QStringLiteral("[DTODate], [DTOTime], [DTOUser], [DTOMacID]   "),
              .kinds = {.integers = {QStringLiteral("ContractTerm")},
                        .decimals = {QStringLiteral("ContractRate")}}}},
        .deletes = {QStringLiteral("DELETE FROM POSVIPContracts  ")},
        .emptySourceFails = true,
        .notFoundEchoesStockCode = false,
        .deleteFailure = QStringLiteral("Failed to delete old Contract data"),
        .ownValues = TCopyOwnValues::Company};
    return description;
}

// The categories unit has public routines of the same names.
bool vipca_GetSourceData() {
    return vtc_GetSourceData(copy());
}

bool vipca_Delete_OldData() {
    return vtc_Delete_OldData(copy());
}

bool vipca_Write_TargetData() {
    return vtc_Write_TargetData(copy());
}

} // namespace

bool vipca_GSMContracts() {
    // These names find this unit's own steps as long as the categories header is not included
    // here; with both sets visible the calls would be ambiguous.
    return vtc_Replace(copy(), {vipca_GetSourceData, vipca_Delete_OldData, vipca_Write_TargetData});
}
