#include "db/platform/SqliteBackend.h"

#include "db/platform/DbError.h"
#include "db/platform/PlatformSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace {

QString driverText(const QSqlError &e) {
    const QString reason = e.databaseText().trimmed();
    return reason.isEmpty() ? e.driverText().trimmed() : reason;
}

QDateTime embeddedNow() {
    return gEmbeddedClock ? gEmbeddedClock() : QDateTime::currentDateTime();
}

} // namespace

SqliteBackend::SqliteBackend() {
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("korvane-sqlite-%1").arg(++counter);
}

SqliteBackend::~SqliteBackend() {
    close();
}

void SqliteBackend::open(const QMap<QString, QString> &settings) {
    close();
    QString path = settings.value(QStringLiteral("DATABASE"));
    if (path.isEmpty())
        throw DbError(QStringLiteral("No embedded database file named"));
    if (QFileInfo(path).isRelative() && !gEmbeddedBaseDir.isEmpty())
        path = QDir(gEmbeddedBaseDir).filePath(path);
    // Opening must never create an empty database in place of a missing one.
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("unable to open database file: %1 does not exist").arg(path));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    // A till program may be writing the same file: wait for its lock instead of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        const QString reason = driverText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(reason);
    }
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
}

void SqliteBackend::close() {
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool SqliteBackend::isOpen() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

void SqliteBackend::begin() {
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction())
        throw DbError(driverText(db.lastError()));
}

void SqliteBackend::commit() {
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.commit())
        throw DbError(driverText(db.lastError()));
}

void SqliteBackend::rollback() {
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.rollback())
        throw DbError(driverText(db.lastError()));
}

void SqliteBackend::exec(const QString &sql) {
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    if (!q.exec(sql))
        throw DbError(driverText(q.lastError()));
}

ResultSet SqliteBackend::fetch(const QString &sql, const QueryParams &params) {
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(driverText(q.lastError()));
    for (const auto &p : params)
        q.bindValue(QLatin1Char(':') + p.first, p.second);
    if (!q.exec())
        throw DbError(driverText(q.lastError()));
    ResultSet rs;
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c) {
        rs.columns << rec.fieldName(c);
        rs.decimal.push_back(false);
    }
    while (q.next()) {
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(rec.count()));
        for (int c = 0; c < rec.count(); ++c)
            row.push_back(q.value(c));
        rs.rows.push_back(std::move(row));
    }
    if (q.lastError().isValid())
        throw DbError(driverText(q.lastError()));
    return rs;
}

void SqliteBackend::run(const TsqlDialect::Statement &st) {
    if (!st.isConditional()) {
        if (!st.sql.isEmpty())
            exec(st.sql);
        return;
    }
    const bool found = !fetch(st.existsQuery, {}).rows.empty();
    if (found != st.negated)
        run(*st.whenTrue);
    else if (st.whenFalse)
        run(*st.whenFalse);
}

void SqliteBackend::executeBatch(const QString &text) {
    const QDateTime now = embeddedNow();
    for (const QString &statement : TsqlDialect::splitBatch(text))
        run(TsqlDialect::translate(statement, now));
}

ResultSet SqliteBackend::select(const QString &sql, const QueryParams &params) {
    const TsqlDialect::Statement st = TsqlDialect::translate(sql, embeddedNow());
    if (st.isConditional())
        throw DbError(QStringLiteral("A query cannot be a conditional statement: %1").arg(sql.trimmed()));
    return fetch(st.sql, params);
}
