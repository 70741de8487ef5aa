#pragma once

#include <QString>

// Plain fixed-point text of a decimal, as SQL Server converts text to DECIMAL: at most 15
// significant digits, "." separator, no thousands separator, no trailing zeros, never an
// exponent: 12.5 -> "12.5", 100 -> "100", 0.00004 -> "0.00004", 1e20 -> "100000000000000000000".
QString sfg_FloatToStr(double value);
// The same text between single quotes, appended to out.
void appendFloatLiteral(QString &out, double value);
