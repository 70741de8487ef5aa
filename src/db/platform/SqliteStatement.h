#pragma once

#include "db/platform/Backend.h"

#include <QString>
#include <QVariantList>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// One compiled statement of the embedded engine, run again and again with new values. Values
// bind, and rows read, exactly as the Qt driver binds and reads them, so a statement gives the
// same results whichever way it runs. Every run ends with the statement reset: it holds nothing
// on the database between runs.
class SqliteStatement {
public:
    // The statement compiled on db; null when it does not compile.
    static std::unique_ptr<SqliteStatement> compile(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // The number of placeholders the statement has.
    int parameters() const;
    // Runs the statement with values [from, from + parameters()) up to its first row; true when
    // it gave one. Throws DbError with the engine's message when it fails.
    bool step(const QVariantList &values, qsizetype from);
    // Runs the statement with values [from, from + parameters()) and reads every row.
    ResultSet fetch(const QVariantList &values, qsizetype from);

private:
    SqliteStatement(sqlite3 *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}
    void bind(const QVariantList &values, qsizetype from);
    // Steps once; true for a row, false when done; throws DbError (the statement reset) on failure.
    bool next();
    void readColumns(ResultSet &rs, bool hasRow) const;
    std::vector<QVariant> readRow(int columns) const;

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt;
    QByteArray m_utf8; // the texts bound for the current run
};
