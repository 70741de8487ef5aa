#include "db/SqlBatch.h"

bool sfg_AddSQL(const QString &xSQL, const QString &xFunction) {
    if (xFunction.toUpper() == QLatin1String("NEW"))
        gSQL.clear();
    gSQL << xSQL + QStringLiteral(" ;");
    return true;
}

void sfg_ClearSQL() {
    gSQL.clear();
}
