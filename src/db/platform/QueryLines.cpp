/*
 * Appends the lines in order into one statement, the separator only between them.
 */
#include "db/platform/QueryLines.h"

TSqlStatement TQueryLines::joined(QStringView separator) const {
    TSqlStatement out;
    for (const TSqlStatement &line : m_lines) {
        if (&line != &m_lines.front())
            out += separator;
        out += line;
    }
    return out;
}
