#pragma once

#include <QString>

// General float-to-text form: at most 15 significant digits, "." separator, no thousands
// separator, no trailing zeros: 12.5 -> "12.5", 100 -> "100".
QString sfg_FloatToStr(double value);
