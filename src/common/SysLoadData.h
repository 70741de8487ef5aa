#pragma once

#include <QString>

// Accounting period of gCO that holds xDate (0 when none). Fills gSParam1..4 with FromDate,
// ToDate, APActive, APOpen. Throws DbError on a database error.
int sld_GetPeriod(const QString &xDate);
