/*
 * Empties the parameter and access-rule lists, leaving the tax rates alone, and looks up
 * parameters by a scan in which the first match wins.
 */
#include "common/SysFuncKorvane.h"

#include "common/SysDataModel.h"

void sfkrv_InitSystem() {}

void sfkrv_Destroy_StringGrid() {
    gParameters.clear();
    gAccessRules.clear();
    gRepAccessRules.clear();
}

QString sfkrv_GetParam(const QString &xParamCode, int xParamNo) {
    for (const auto &p : gParameters)
        if (p->ParamCode.compare(xParamCode, Qt::CaseInsensitive) == 0 && p->ParamNo == xParamNo)
            return p->ParamValue;
    return {};
}
