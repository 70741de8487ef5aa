/*
 * Wraps a named Qt SQLite connection whose lifetime is that of the Database object. Statements
 * pass through run, which turns a driver error into an exception carrying the SQL. Transactions
 * are plain BEGIN and COMMIT statements, so an object destroyed between the two loses its
 * uncommitted work. The free functions open such an object for a single statement.
 */
#include "estate/EstateDb.h"

#include "db/platform/TextCollation.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <atomic>
#include <stdexcept>

namespace estate {
namespace {

[[noreturn]] void fail(const QString &message, const QString &sql) {
    throw std::runtime_error((message + QStringLiteral(" in: ") + sql).toStdString());
}

QSqlQuery run(const QString &connection, const QString &sql, const QVariantList &values) {
    // The false argument stops Qt from reopening a closed connection behind the caller's back.
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (values.isEmpty()) {
        if (!q.exec(sql))
            fail(q.lastError().text(), sql);
        return q;
    }
    if (!q.prepare(sql))
        fail(q.lastError().text(), sql);
    // Values are bound by position, so the list must follow the order of the question marks in the
    // statement.
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError().text(), sql);
    return q;
}

} // namespace

Database::Database(const QString &path) {
    // Qt replaces a connection when another is added under the same name, so each object needs its
    // own. The counter is atomic so that objects made on different threads get different names.
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("estate-raw-%1").arg(++counter);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QString reason = db.lastError().text();
        // The handle has to be let go before removeDatabase, or Qt warns that the connection is
        // still in use. The destructor does not run when a constructor throws, so the clean-up
        // happens here.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw std::runtime_error((reason + QStringLiteral(": ") + path).toStdString());
    }
    // SQLite keeps collations per connection, not in the file, so each new connection registers it
    // again.
    registerTextCollation(db);
}

Database::~Database() {
    { QSqlDatabase::database(m_name, false).close(); }
    // The block above ends the temporary handle's life before the name is removed.
    QSqlDatabase::removeDatabase(m_name);
}

void Database::exec(const QString &sql, const QVariantList &values) {
    run(m_name, sql, values);
}

QList<QVariantMap> Database::rows(const QString &sql, const QVariantList &values) {
    QSqlQuery q = run(m_name, sql, values);
    QList<QVariantMap> out;
    while (q.next()) {
        QVariantMap row;
        const QSqlRecord rec = q.record();
        // Values are keyed by column name: the order of the SELECT is lost, and two columns of the
        // same name leave one entry. Give expressions an alias.
        for (int c = 0; c < rec.count(); ++c)
            row.insert(rec.fieldName(c), q.value(c));
        out << row;
    }
    return out;
}

QVariant Database::scalar(const QString &sql, const QVariantList &values) {
    QSqlQuery q = run(m_name, sql, values);
    return q.next() ? q.value(0) : QVariant();
}

qint64 Database::count(const QString &table) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toLongLong();
}

void Database::insert(const QString &table, const Row &row) {
    QStringList columns;
    QStringList marks;
    QVariantList values;
    // One pass fills all three lists, so the nth mark belongs to the nth column and value. Columns
    // A and B give "([A], [B]) VALUES (?, ?)".
    for (const auto &[column, value] : row) {
        columns << QLatin1Char('[') + column + QLatin1Char(']');
        marks << QStringLiteral("?");
        values << value;
    }
    exec(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
             .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         values);
}

void Database::begin() {
    exec(QStringLiteral("BEGIN"));
}

void Database::commit() {
    exec(QStringLiteral("COMMIT"));
}

void createDatabase(const QString &path, const QString &schemaDir, const QString &schemaFile) {
    QFile file(QDir(schemaDir).filePath(schemaFile));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read schema " + file.fileName().toStdString());
    const QString text = QString::fromUtf8(file.readAll());
    Database db(path);
    // SQLite cannot switch to WAL inside a transaction, so this comes before begin. The mode is
    // stored in the file and holds for later connections.
    db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    db.begin();
    QString statement;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Skipping comment lines whole keeps a semicolon at the end of a comment from ending a
        // statement.
        if (line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        statement += line + QLatin1Char('\n');
        // A statement ends only where a semicolon is the last character of a line. Schema files
        // must keep to that: text after the last such line is not run, and a body with inner lines
        // ending in semicolons would be cut apart.
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            db.exec(statement);
            statement.clear();
        }
    }
    db.commit();
}

void exec(const QString &path, const QString &sql) {
    Database(path).exec(sql);
}

QList<QVariantMap> rows(const QString &path, const QString &sql) {
    return Database(path).rows(sql);
}

QVariant scalar(const QString &path, const QString &sql) {
    return Database(path).scalar(sql);
}

} // namespace estate
