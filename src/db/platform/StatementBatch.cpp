/*
 * Builds a batch's T-SQL text in one allocation, measuring every statement before writing any.
 */
#include "db/platform/StatementBatch.h"

const QString &TSqlBatch::text() const {
    if (!m_text) {
        // One line break between neighbours: texts of 5 and 7 characters take 1 + 5 + 7 = 13.
        qsizetype size = m_statements.empty() ? 0 : static_cast<qsizetype>(m_statements.size()) - 1;
        for (const TSqlStatement &statement : m_statements)
            size += statement.tsqlSize();
        QString text(size, Qt::Uninitialized);
        QChar *out = text.data();
        for (const TSqlStatement &statement : m_statements) {
            if (&statement != &m_statements.front())
                *out++ = QLatin1Char('\n');
            out = statement.writeTsql(out);
        }
        m_text = std::move(text);
    }
    return *m_text;
}
