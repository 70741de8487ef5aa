/*
 * Builds the shared gSQL batch, one terminated statement at a time, for the runners to take.
 */
#include "db/SqlBatch.h"

bool sfg_AddSQL(TSqlStatement xSQL, const QString &xFunction) {
    // "new" and "New" also empty the batch; other text just appends.
    if (xFunction.toUpper() == QLatin1String("NEW"))
        gSQL.clear();
    sfg_AddBatchLine(sfg_BatchLine(std::move(xSQL)));
    return true;
}

TSqlStatement sfg_BatchLine(TSqlStatement xSQL) {
    xSQL += u" ;";
    return xSQL;
}

void sfg_AddBatchLine(TSqlStatement xLine) {
    gSQL.append(std::move(xLine));
}

void sfg_ClearSQL() {
    gSQL.clear();
}
