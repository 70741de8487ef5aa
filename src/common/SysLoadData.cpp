/*
 * Finds the SysAP row of gCO whose date range holds a given date, returning its period number and
 * leaving its details in the shared slots gSParam1..4, which the caller must read before other
 * code reuses them.
 */
#include "common/SysLoadData.h"

#include "common/SysFuncGlobal.h"
#include "db/DataUKRV.h"
#include "db/SqlValues.h"
#include "db/platform/DbError.h"

// Both bounds are inclusive, so a period's first and last day belong to it.
void sld_PeriodQuery(Query &xQuery, const QString &xDate) {
    xQuery.sql() << QStringLiteral("SELECT * FROM SysAP") << QStringLiteral(" WHERE [CO] = ") + QuotedStr(gCO)
                 << QStringLiteral("   AND [FromDate] <= ") + QuotedStr(xDate)
                 << QStringLiteral("   AND [ToDate] >= ") + QuotedStr(xDate);
}

int sld_GetPeriod(const QString &xDate) {
    // Cleared before the query, so a result of 0 does not come with details left by an earlier
    // call.
    sfg_ResetParamFields(QString());
    Query q(QStringLiteral("APQuery"), &gData->Korvane);
    sld_PeriodQuery(q, xDate);
    try {
        q.open();
        if (q.isEmpty())
            return 0;
        const int period = q.fieldByName(QStringLiteral("AP")).asInteger();
        gSParam1 = q.fieldByName(QStringLiteral("FromDate")).asString();
        gSParam2 = q.fieldByName(QStringLiteral("ToDate")).asString();
        gSParam3 = q.fieldByName(QStringLiteral("APActive")).asString();
        gSParam4 = q.fieldByName(QStringLiteral("APOpen")).asString();
        return period;
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("[%1.sld_GetPeriod] SQL Error reading object \"SysAP\".\r%2")
                          .arg(QStringLiteral("SysLoadData"), e.message()));
    }
}
