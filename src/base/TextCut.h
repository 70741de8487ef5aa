#pragma once

#include <QString>

// Texts cut and cleaned at character boundaries. A character outside the basic plane takes two
// UTF-16 units (a surrogate pair); half of one must never reach a statement, where the embedded
// engine would read the unit after it as the missing half.

// The first xMax UTF-16 units of xText, one fewer when the cut would fall between the two halves
// of a pair: the result never ends in half a character and never exceeds xMax units (the width
// of an NVARCHAR column).
QString sfg_CutText(const QString &xText, qsizetype xMax);

// xText with every lone surrogate (a half without its other half) replaced by U+FFFD.
QString sfg_WholeCharacters(const QString &xText);
