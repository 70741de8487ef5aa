#pragma once

#include <QString>

// The suite's hidden work tables are not kept by this service; what matters is that each login
// starts with empty parameter and access-rule lists.
void sfkrv_InitSystem();
void sfkrv_Destroy_StringGrid();

// ParamValue of the first parameter with this code (letter case ignored) and number; "" if none.
QString sfkrv_GetParam(const QString &xParamCode, int xParamNo);
