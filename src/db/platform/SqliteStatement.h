#pragma once

#include "db/platform/Backend.h"
#include "db/platform/SqlStatement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One compiled statement of the embedded engine, run again and again with the values of
// statements of its text: texts bind as text, whole numbers as integers, decimals as floating
// point, null as null. Rows read as the Qt driver reads them, every text exactly as stored. Every
// run ends with the statement reset: it holds nothing on the database between runs.
class SqliteStatement {
public:
    // The statement compiled on db. Throws DbError with the engine's message when it does not
    // compile, or when sql holds more than one statement.
    static std::unique_ptr<SqliteStatement> compile(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // The number of placeholders the statement has.
    int parameters() const;
    // Runs the statement with values, one for each placeholder, up to its first row; true when
    // it gave one. Throws DbError with the engine's message when it fails.
    bool step(std::span<const TSqlValue> values);
    // Runs the statement with values and reads every row.
    ResultSet fetch(std::span<const TSqlValue> values);

private:
    SqliteStatement(sqlite3 *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}
    void bind(std::span<const TSqlValue> values);
    // Steps once; true for a row, false when done; throws DbError (the statement reset) on failure.
    bool next();
    void readColumns(ResultSet &rs, bool hasRow);
    std::vector<QVariant> readRow(int columns);
    QString readText(int column);

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt;
    QByteArray m_utf8; // the texts bound for the current run
    enum class Declared { None, Float, Other };
    QStringList m_columns;            // the result's column names, read on the first fetch
    std::vector<Declared> m_declared; // their declared types, as far as decimals go
    bool m_namesRepeat = false;       // whether two of them are spelt alike
    std::vector<QString> m_lastTexts; // each column's text as last read
};
