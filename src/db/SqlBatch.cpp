#include "db/SqlBatch.h"

bool sfg_AddSQL(TSqlStatement xSQL, const QString &xFunction) {
    if (xFunction.toUpper() == QLatin1String("NEW"))
        gSQL.clear();
    xSQL += u" ;";
    gSQL.append(std::move(xSQL));
    return true;
}

void sfg_ClearSQL() {
    gSQL.clear();
}
