#pragma once

#include <QString>

// Failure texts shared by the parameter and access-rule loaders.

// [xUnit.xRoutine] SQL Error reading "xTable".<CR>"xError".
inline QString ctx_ReadErrorMsg(const QString &xUnit, const QString &xRoutine, const QString &xTable,
                                const QString &xError) {
    return QStringLiteral("[%1.%2] SQL Error reading \"%3\".\r\"%4\".").arg(xUnit, xRoutine, xTable, xError);
}

// [xUnit.xRoutine] SQL Error loading xWhat overrides. "xError".
inline QString ctx_OverrideErrorMsg(const QString &xUnit, const QString &xRoutine, const QString &xWhat,
                                    const QString &xError) {
    return QStringLiteral("[%1.%2] SQL Error loading %3 overrides. \"%4\".")
        .arg(xUnit, xRoutine, xWhat, xError);
}
