#pragma once

#include "db/platform/SqlStatement.h"

#include <QString>

#include <optional>
#include <vector>

// An ordered list of statements, run as one command. Its T-SQL text is the statements' texts,
// each on a line of its own.
class TSqlBatch {
public:
    TSqlBatch() = default;
    TSqlBatch(TSqlStatement statement) { append(std::move(statement)); }

    void append(TSqlStatement statement) {
        m_statements.push_back(std::move(statement));
        m_text.reset();
    }
    TSqlBatch &operator<<(TSqlStatement statement) {
        append(std::move(statement));
        return *this;
    }
    bool isEmpty() const { return m_statements.empty(); }
    qsizetype size() const { return static_cast<qsizetype>(m_statements.size()); }
    const std::vector<TSqlStatement> &statements() const { return m_statements; }
    // The T-SQL text, values written in as literals; written once, when first asked for.
    const QString &text() const;
    void clear() {
        m_statements.clear();
        m_text.reset();
    }

private:
    std::vector<TSqlStatement> m_statements;
    mutable std::optional<QString> m_text;
};
