#pragma once

#include "db/platform/QtSqlBackend.h"
#include "db/platform/ShapeMemo.h"
#include "db/platform/SqliteStatementCache.h"
#include "db/platform/TsqlDialect.h"


// The embedded engine: a database file per connection, speaking the service's T-SQL. Statements
// differing only in their values share one translation and one compiled statement.
class SqliteBackend : public QtSqlBackend {
public:
    SqliteBackend() : QtSqlBackend(QStringLiteral("korvane-sqlite")) {}
    ~SqliteBackend() override { SqliteBackend::close(); }
    void open(const QMap<QString, QString> &settings) override;
    void close() override;

    // The transaction begins with the next batch, which takes the write lock before its first
    // statement (waiting up to the busy timeout): a transaction that read first could not take
    // it later once another process had written, whatever the wait. A lock not granted is then
    // the batch's failure, as a statement's would be.
    void begin() override;
    void commit() override;
    void rollback() override;
    void executeBatch(const QString &text) override;
    ResultSet select(const QString &sql, const QueryParams &params) override;

protected:
    // Locked when another connection holds the file (SQLITE_BUSY, SQLITE_LOCKED) beyond the busy
    // wait; every other failure is permanent.
    DbErrorKind errorKind(const QSqlError &e) const override;

private:
    void run(const TsqlDialect::Statement &st);
    // Runs one of the transaction statements on the engine itself, compiling it on first use.
    void runOwn(std::unique_ptr<SqliteStatement> &statement, const QString &sql);

    SqliteStatementCache m_cache;
    StatementShape::ShapeMemo m_shapes;
    sqlite3 *m_handle = nullptr; // the open connection's engine handle
    std::unique_ptr<SqliteStatement> m_beginImmediate;
    std::unique_ptr<SqliteStatement> m_commit;
    std::unique_ptr<SqliteStatement> m_rollback;
    bool m_beginPending = false;
};
