/*
 * Resets the shared result slots by type; each group is tested separately, so an empty xType
 * passes through all four. Letters compare exactly: "s" clears nothing.
 */
#include "base/SysGlobals.h"

void sfg_ResetParamFields(const QString &xType) {
    const bool all = xType.isEmpty();
    if (all || xType == QLatin1String("S")) {
        // The list holds addresses so the globals themselves are cleared, not copies. A new slot
        // must be added to its group's list, or it keeps its old value.
        for (QString *s :
             {&gSParam1, &gSParam2, &gSParam3, &gSParam4, &gSParam5, &gSParam6, &gSParam7, &gSParam8,
              &gSParam9, &gSParam10, &gSParam11, &gSParam12, &gSParam13, &gSParam14, &gSParam15})
            s->clear();
    }
    if (all || xType == QLatin1String("I")) {
        for (int *i : {&gIParam1, &gIParam2, &gIParam3, &gIParam4, &gIParam5, &gIParam6, &gIParam7, &gIParam8,
                       &gIParam9, &gIParam10, &gIParam11, &gIParam12})
            *i = 0;
    }
    if (all || xType == QLatin1String("D")) {
        for (double *d : {&gDParam1, &gDParam2, &gDParam3, &gDParam4, &gDParam5, &gDParam6, &gDParam7,
                          &gDParam8, &gDParam9, &gDParam10, &gDParam11, &gDParam12})
            *d = 0.0;
    }
    if (all || xType == QLatin1String("B")) {
        for (bool *b : {&gBParam1, &gBParam2, &gBParam3, &gBParam4, &gBParam5, &gBParam6})
            *b = false;
    }
}
