#pragma once

#include "db/platform/Backend.h"
#include "db/platform/TsqlDialect.h"

// The embedded engine: a database file per connection, speaking the service's T-SQL.
class SqliteBackend : public Backend {
public:
    SqliteBackend();
    ~SqliteBackend() override;
    void open(const QMap<QString, QString> &settings) override;
    void close() override;
    bool isOpen() const override;
    void begin() override;
    void commit() override;
    void rollback() override;
    void executeBatch(const QString &text) override;
    ResultSet select(const QString &sql, const QueryParams &params) override;
    bool isLinkLost(const QString &) const override { return false; }

private:
    void run(const TsqlDialect::Statement &st);
    void exec(const QString &sql);
    ResultSet fetch(const QString &sql, const QueryParams &params);
    QString m_name;
};
