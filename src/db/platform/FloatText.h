#pragma once

#include <QString>

// Plain fixed-point text of a decimal, as SQL Server converts text to DECIMAL: at most 15
// significant digits, "." separator, no thousands separator, no trailing zeros, never an
// exponent: 12.5 -> "12.5", 100 -> "100", 0.00004 -> "0.00004", 1e20 -> "100000000000000000000".
QString sfg_FloatToStr(double value);

// The plain fixed-point text of a decimal given as text ("  -0012.5000" -> "-12.5", "100.00" ->
// "100", ".5" -> "0.5", "-0.00" -> "0"), every digit kept: an exact DECIMAL stays exact. False,
// out untouched, when text is not blanks, a sign and digits with at most one point.
bool sfg_DecimalText(QStringView text, QString &out);
