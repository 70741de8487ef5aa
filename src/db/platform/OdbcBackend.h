#pragma once

#include "db/platform/Backend.h"

// SQL Server through unixODBC and the ODBC driver named in the settings (FreeTDS by default).
class OdbcBackend : public Backend {
public:
    OdbcBackend();
    ~OdbcBackend() override;
    void open(const QMap<QString, QString> &settings) override;
    void close() override;
    bool isOpen() const override;
    void begin() override;
    void commit() override;
    void rollback() override;
    void executeBatch(const QString &text) override;
    ResultSet select(const QString &sql, const QueryParams &params) override;
    bool isLinkLost(const QString &message) const override;

    // The ODBC connection text for the given settings, exposed for tests.
    static QString odbcConnectionString(const QMap<QString, QString> &settings, const QString &driver);

private:
    QString m_name;
};
