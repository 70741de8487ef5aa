#pragma once

#include "db/platform/QtSqlBackend.h"
#include "db/platform/TsqlDialect.h"

// The embedded engine: a database file per connection, speaking the service's T-SQL.
class SqliteBackend : public QtSqlBackend {
public:
    SqliteBackend() : QtSqlBackend(QStringLiteral("korvane-sqlite")) {}
    void open(const QMap<QString, QString> &settings) override;
    // The transaction begins with the next batch, which takes the write lock before its first
    // statement (waiting up to the busy timeout): a transaction that read first could not take
    // it later once another process had written, whatever the wait. A lock not granted is then
    // the batch's failure, as a statement's would be.
    void begin() override;
    void commit() override;
    void rollback() override;
    void executeBatch(const QString &text) override;
    ResultSet select(const QString &sql, const QueryParams &params) override;
    bool isLinkLost(const QString &) const override { return false; }

private:
    void run(const TsqlDialect::Statement &st);

    bool m_beginPending = false;
};
