#pragma once

#include "db/platform/Backend.h"
#include "db/platform/Field.h"
#include "db/platform/QueryLines.h"

#include <QString>
#include <QStringList>

#include <vector>

class Connection;

// A named query holder on one connection. open() fetches every row at once, so any number of
// holders may be open on one connection. Moving past the last row, or reading an empty result,
// gives fields that read as NULL.
class Query {
public:
    explicit Query(QString name, Connection *connection = nullptr);

    const QString &name() const { return m_name; }
    void setConnection(Connection *connection) { m_connection = connection; }
    Connection *connection() const { return m_connection; }

    TQueryLines &sql() { return m_sql; }
    // The statement open() runs, its named parameters given.
    TSqlStatement statement() const;
    // The statement's T-SQL text, its values written in.
    QString text() const { return m_sql.statement().tsql(); }
    // Binds :name; an empty text binds as '', never as NULL.
    void setParam(const QString &name, const QVariant &value);

    // Throws DbError; the holder stays closed on failure.
    void open();
    void close();
    bool isActive() const { return m_active; }

    bool isEmpty() const { return m_result.rows.empty(); }
    int recordCount() const { return static_cast<int>(m_result.rows.size()); }
    void first() {
        m_row = 0;
        m_lookup = 0;
    }
    void next();
    bool eof() const { return m_row >= m_result.rows.size(); }
    // Throws DbError when the result has no such column (letter case ignored).
    Field fieldByName(const QString &name) const;

private:
    // The column of the result named name (letter case ignored), or -1.
    qsizetype columnIndex(const QString &name) const;

    QString m_name;
    Connection *m_connection;
    TQueryLines m_sql;
    QueryParams m_params;
    ResultSet m_result;
    // The guesses: the column each lookup of the previous row (of this result or the one before)
    // found, and the column after the one found last.
    mutable std::vector<qsizetype> m_found;
    mutable qsizetype m_nextColumn = 0;
    mutable size_t m_lookup = 0; // lookups made on the current row
    size_t m_row = 0;
    bool m_active = false;
};
