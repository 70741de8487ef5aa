#pragma once

#include <QString>

// The window title of a program from vcMainMenu: DisplayName for the name before the first "."
// of xEXEName (empty when there is none); the empty text when not found or on error.
QString slc_GetEXETitle(const QString &xEXEName);
