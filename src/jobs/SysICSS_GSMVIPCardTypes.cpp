/*
 * Describes the copy of GSMVIPCardTypes into POSVIPCardTypes and leaves the work to the shared
 * vtc_ routines. Each step passes them the same description, and the entry routine hands the steps
 * to vtc_Replace.
 */
#include "jobs/SysICSS_GSMVIPCardTypes.h"

#include "jobs/VipTableCopy.h"

namespace {

const TWholesaleCopy &copy() {
    // Built on the first call and then reused, so all steps work from one object.
    static const TWholesaleCopy description{
        .tables = {{.query = &TgData::remQuery1,
                    .read = {QStringLiteral("SELECT * FROM GSMVIPCardTypes WITH (NOLOCK) ")},
                    .readError = QStringLiteral("SQL Error Reading : GSMVIPCardTypes"),
                    .insertHead = QStringLiteral("INSERT INTO POSVIPCardTypes ( "),
                    .columnList = QStringLiteral("[CO], [CardType], [Description], [VIPContCode], ") +
                                  QStringLiteral("[DTODate], [DTOTime], [DTOUser], [DTOMacID] ")}},
        .deletes = {QStringLiteral("DELETE FROM POSVIPCardTypes ")},
        .emptySourceFails = true,
        .notFoundEchoesStockCode = true,
        .deleteFailure = QStringLiteral("Failed to delete old data"),
        .ownValues = TCopyOwnValues::Company};
    return description;
}

} // namespace

bool vipct_GetSourceData() {
    return vtc_GetSourceData(copy());
}

bool vipct_Delete_OldData() {
    return vtc_Delete_OldData(copy());
}

bool vipct_Write_TargetData() {
    return vtc_Write_TargetData(copy());
}

bool vipct_GSMCardTypes() {
    // Reading is listed before deleting, so a source that is empty or unreadable leaves the branch
    // rows in place.
    return vtc_Replace(copy(), {vipct_GetSourceData, vipct_Delete_OldData, vipct_Write_TargetData});
}
