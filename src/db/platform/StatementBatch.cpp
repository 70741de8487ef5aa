#include "db/platform/StatementBatch.h"

const QString &TSqlBatch::text() const {
    if (!m_text) {
        qsizetype size = 0;
        for (const TSqlStatement &statement : m_statements)
            size += statement.text().size() + 1;
        QString text;
        // Literals are mostly a little longer than the "?" they stand for.
        text.reserve(size + size / 2);
        for (const TSqlStatement &statement : m_statements) {
            if (&statement != &m_statements.front())
                text += QLatin1Char('\n');
            statement.appendTsql(text);
        }
        m_text = std::move(text);
    }
    return *m_text;
}
