/*
 * Replaces two branch tables, POSVIPProgress and POSVIPProgressSub, with their head-office
 * counterparts through the shared vtc_ routines. One description lists both tables, levels before
 * sub-levels, and all three steps work from it. The read must come first, since it leaves the
 * levels open in remQuery1 and the sub-levels in remQuery2 for the write; the delete touches just
 * the branch tables.
 */
#include "jobs/SysICSS_GSMVIPProgressLevels.h"

#include "jobs/VipTableCopy.h"

namespace {

// The branch columns are narrow: every text is cut to its column before it is quoted.
const TWholesaleCopy &copy() {
    // Each table has a query of its own because both results stay open together until the write.
    // Cutting before quoting keeps the limit on the text itself: a description of 60 characters
    // loses its last 10, whereas a cut after quoting would count the added quote marks and could
    // drop the closing one. SeqNo is copied for the levels alone, so the second column list lacks
    // it.
    static const TWholesaleCopy description{
        .tables = {{.query = &TgData::remQuery1,
                    .read = {QStringLiteral("SELECT * FROM GSMVIPProgress WITH (NOLOCK)"),
                             QStringLiteral(" ORDER BY Code")},
                    .readError = QStringLiteral("SQL Error Reading : GSMVIPProgress"),
                    .insertHead = QStringLiteral("INSERT INTO POSVIPProgress ("),
                    .columnList =
                        QStringLiteral("[CO], [Code], [Description], [Level], [MaxLevel], [DTODate], "
                                       "[DTOTime], [DTOUser],") +
                        QStringLiteral("[DTOMacID], [SeqNo]"),
                    .kinds = {.integers = {QStringLiteral("Level"), QStringLiteral("MaxLevel"),
                                           QStringLiteral("SeqNo")},
                              .decimals = {}},
                    .cuts = {{QStringLiteral("CO"), 10},
                             {QStringLiteral("Code"), 10},
                             {QStringLiteral("Description"), 50},
                             {QStringLiteral("DTODate"), 10},
                             {QStringLiteral("DTOTime"), 8},
                             {QStringLiteral("DTOUser"), 10},
                             {QStringLiteral("DTOMacID"), 20}}},
                   {.query = &TgData::remQuery2,
                    .read = {QStringLiteral("SELECT * FROM GSMVIPProgressSub WITH (NOLOCK)"),
                             QStringLiteral(" ORDER BY Code")},
                    .readError = QStringLiteral("SQL Error Reading : GSMVIPProgressSub"),
                    .insertHead = QStringLiteral("INSERT INTO POSVIPProgressSub ("),
                    .columnList =
                        QStringLiteral("[CO], [Code], [SubCode], [Description], [Level], [DTODate], "
                                       "[DTOTime], [DTOUser],") +
                        QStringLiteral("[DTOMacID]"),
                    .kinds = {.integers = {QStringLiteral("Level")}, .decimals = {}},
                    .cuts = {{QStringLiteral("CO"), 10},
                             {QStringLiteral("Code"), 10},
                             {QStringLiteral("SubCode"), 10},
                             {QStringLiteral("Description"), 50},
                             {QStringLiteral("DTODate"), 10},
                             {QStringLiteral("DTOTime"), 8},
                             {QStringLiteral("DTOUser"), 10},
                             {QStringLiteral("DTOMacID"), 20}}}},
        .deletes = {QStringLiteral("TRUNCATE TABLE [dbo].[POSVIPProgress]"),
                    QStringLiteral("TRUNCATE TABLE [dbo].[POSVIPProgressSub]")},
        .emptySourceFails = false,
        .notFoundEchoesStockCode = false,
        .deleteFailure = QStringLiteral("Failed to delete old data"),
        .ownValues = TCopyOwnValues::CompanyAndStamp};
    return description;
}

} // namespace

bool vip_GetSourceData() {
    return vtc_GetSourceData(copy());
}

// Both tables are emptied with TRUNCATE, which SQL Server can roll back inside a transaction but
// refuses on a table that a foreign key references, and which needs more than plain delete rights.
bool vip_Delete_OldData() {
    return vtc_Delete_OldData(copy());
}

bool vip_Write_TargetData() {
    return vtc_Write_TargetData(copy());
}

bool vip_GSMProgressLevels() {
    return vtc_Replace(copy(), {vip_GetSourceData, vip_Delete_OldData, vip_Write_TargetData});
}
