/*
 * Looks for a row by its key columns and reports only whether one exists.
 */
#include "jobs/VipHeldRow.h"

#include "db/platform/Query.h"

bool vip_RowHeld(Query &xProbe, const QString &xTable, const QStringList &xKeyColumns,
                 const TVipValueOf &xValueOf) {
    xProbe.close();
    xProbe.sql() = TQueryLines{
        vip_ExistsProbe(QStringLiteral("[RecID]"), xTable, vip_KeyCondition(xKeyColumns, xValueOf))};
    xProbe.open();
    // Taken before the close, which ends the result.
    const bool held = !xProbe.isEmpty();
    xProbe.close();
    return held;
}
