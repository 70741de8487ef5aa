#pragma once

#include "db/platform/QtSqlBackend.h"
#include "db/platform/SqliteStatementCache.h"

#include <QString>

#include <optional>

struct sqlite3_context;
struct sqlite3_value;

// The embedded engine: a database file per connection, speaking the service's T-SQL. Each fixed
// text is translated and compiled once per connection; statements bind their values.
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
    void begin(BatchSending sending) override;
    void commit() override;
    void rollback() override;
    void executeBatch(const TSqlBatch &batch) override;
    ResultSet select(const TSqlStatement &query) override;

protected:
    // Locked when another connection holds the file (SQLITE_BUSY, SQLITE_LOCKED) beyond the busy
    // wait; every other failure is permanent.
    DbErrorKind errorKind(const QSqlError &e) const override;

private:
    // Runs one of the transaction statements on the engine itself, compiling it on first use.
    void runOwn(std::unique_ptr<SqliteStatement> &statement, const QString &sql);
    // The time text current_timestamp reads: the same for every statement of one batch or query,
    // taken when first asked for.
    const QString &now();
    static void nowFunction(sqlite3_context *context, int argc, sqlite3_value **argv);

    SqliteStatementCache m_cache;
    sqlite3 *m_handle = nullptr;  // the open connection's engine handle
    std::optional<QString> m_now; // the running batch's or query's time
    std::unique_ptr<SqliteStatement> m_beginImmediate;
    std::unique_ptr<SqliteStatement> m_commit;
    std::unique_ptr<SqliteStatement> m_rollback;
    bool m_beginPending = false;
};
