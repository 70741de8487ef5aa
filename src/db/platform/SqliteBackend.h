#pragma once

#include "db/platform/QtSqlBackend.h"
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
    void executeBatch(const QString &text) override;
    ResultSet select(const QString &sql, const QueryParams &params) override;
    bool isLinkLost(const DbError &) const override { return false; }

protected:
    // Locked when another connection holds the file (SQLITE_BUSY, SQLITE_LOCKED) beyond the busy
    // wait; every other failure is permanent.
    DbErrorKind errorKind(const QSqlError &e) const override;

private:
    void run(const TsqlDialect::Statement &st);

    SqliteStatementCache m_cache;
};
