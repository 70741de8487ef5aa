#pragma once

#include <QString>

class Query;

// Accounting period of gCO that holds xDate (0 when none). Fills gSParam1..4 with FromDate,
// ToDate, APActive, APOpen. Throws DbError on a database error.
int sld_GetPeriod(const QString &xDate);
// Gives xQuery sld_GetPeriod's statement.
void sld_PeriodQuery(Query &xQuery, const QString &xDate);
