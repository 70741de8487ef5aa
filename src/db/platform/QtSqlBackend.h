#pragma once

#include "db/platform/Backend.h"
#include "db/platform/DbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// What the Qt SQL drivers share: a uniquely named driver connection, its transactions, and
// fetching a result in full.
class QtSqlBackend : public Backend {
public:
    ~QtSqlBackend() override;
    void close() override;
    bool isOpen() const override;
    void begin(BatchSending sending) override;
    void commit() override;
    void rollback() override;
    // The driver's message for an error, as the operator should read it.
    static QString errorText(const QSqlError &e);
    // The columns and every remaining row of an executed query; its errors are the caller's to read.
    static ResultSet rowsOf(QSqlQuery &q);

protected:
    // prefix names the driver connections of this kind ("korvane-sqlite").
    explicit QtSqlBackend(const QString &prefix);
    QSqlDatabase database() const;
    // Adds the driver connection of this backend; opens it or throws DbError (and removes it).
    void openDatabase(const QString &driver, const QString &databaseName, const QString &options,
                      QSql::NumericalPrecisionPolicy precision);
    // The error to throw for a driver error: its text and the kind this engine recognises in it.
    DbError error(const QSqlError &e) const;
    virtual DbErrorKind errorKind(const QSqlError &e) const = 0;
    // Runs a query as it is, without preparing it, and fetches every row.
    ResultSet fetchDirect(const QString &sql);
    // Runs queries written one after the other as one command and fetches each one's rows.
    std::vector<ResultSet> fetchEach(const QString &sql, size_t count);
    // Runs a statement without results; it never opens a server cursor.
    void exec(const QString &sql);

private:
    QSqlQuery newQuery() const;

    QString m_name;
};
