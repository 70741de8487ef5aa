#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Plain access to one embedded database file of an estate, outside the service's own
// connections: creating it from its schema file, seeding it and reading it back. Every failure
// throws std::runtime_error with the driver's message and the statement.
namespace estate {

// Column names and values of one row, in insertion order.
using Row = QList<QPair<QString, QVariant>>;

// A short-lived connection to one database file, closed when it goes out of scope.
class Database {
public:
    explicit Database(const QString &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void exec(const QString &sql, const QVariantList &values = {});
    QList<QVariantMap> rows(const QString &sql, const QVariantList &values = {});
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    qint64 count(const QString &table);

    // INSERT INTO table with the row's columns, the values bound rather than written into the text.
    void insert(const QString &table, const Row &row);

    void begin();
    void commit();

private:
    QString m_name;
};

// Creates the database file at path from schemaDir/schemaFile ("common.sql" or "korvane.sql"):
// every statement of the file, comment lines left out, in one transaction.
void createDatabase(const QString &path, const QString &schemaDir, const QString &schemaFile);

// One statement on a database file, each through its own short-lived connection.
void exec(const QString &path, const QString &sql);
QList<QVariantMap> rows(const QString &path, const QString &sql);
QVariant scalar(const QString &path, const QString &sql);

} // namespace estate
