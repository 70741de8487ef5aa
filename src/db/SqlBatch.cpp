/*
 * Fills and empties the shared statement batch, whose text and line count must change together.
 */
#include "db/SqlBatch.h"

#include <utility>

QString TSqlLines::takeText() {
    // A stale count would make the next append start with a line feed.
    m_lines = 0;
    return std::exchange(m_text, QString());
}

void TSqlLines::clear() {
    m_text.clear();
    m_lines = 0;
}

bool sfg_AddSQL(const QString &xSQL, const QString &xFunction) {
    if (xFunction.toUpper() == QLatin1String("NEW"))
        gSQL.clear();
    gSQL.append(xSQL, u" ;");
    return true;
}

void sfg_ClearSQL() {
    gSQL.clear();
}
