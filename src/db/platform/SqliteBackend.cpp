#include "db/platform/SqliteBackend.h"

#include "base/MachineClock.h"
#include "db/platform/DbError.h"
#include "db/platform/PlatformSettings.h"
#include "db/platform/SqliteErrors.h"
#include "db/platform/SqliteHandle.h"
#include "db/platform/StatementBatch.h"
#include "db/platform/TextCollation.h"
#include "db/platform/TsqlDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <utility>

namespace {

// The engine keeps memory statistics under a global lock taken at every allocation and free;
// nothing here reads them. Only possible before the engine's first use; later it changes nothing.
void leaveOutMemoryStatistics() {
    static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(once);
}

QDateTime embeddedNow() {
    return gEmbeddedClock ? gEmbeddedClock() : machineNow();
}

} // namespace

void SqliteBackend::open(const QMap<QString, QString> &settings) {
    close();
    m_beginPending = false;
    QString path = settings.value(QStringLiteral("DATABASE"));
    if (path.isEmpty())
        throw DbError(QStringLiteral("No embedded database file named"));
    if (QFileInfo(path).isRelative() && !gEmbeddedBaseDir.isEmpty())
        path = QDir(gEmbeddedBaseDir).filePath(path);
    // Opening must never create an empty database in place of a missing one, nor turn an empty
    // file into one (setting the journal mode below would write its first page).
    const QFileInfo file(path);
    if (!file.isFile())
        throw DbError(QStringLiteral("unable to open database file: %1 does not exist").arg(path));
    if (file.size() == 0)
        throw DbError(QStringLiteral("file is not a database: %1 is empty").arg(path));
    leaveOutMemoryStatistics();
    // A till program may be writing the same file: wait for its lock instead of failing at once.
    openDatabase(QStringLiteral("QSQLITE"), path,
                 QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qint64{gBusyTimeout} * 1000),
                 QSql::LowPrecisionDouble);
    m_handle = sqliteHandle(database());
    if (!m_handle || !registerTextCollation(m_handle)) {
        close();
        throw DbError(QStringLiteral("The text collation could not be registered on %1").arg(path));
    }
    if (sqlite3_create_function_v2(m_handle, TsqlDialect::kNowFunction, 0, SQLITE_UTF16, this,
                                   &SqliteBackend::nowFunction, nullptr, nullptr, nullptr) != SQLITE_OK) {
        close();
        throw DbError(QStringLiteral("The clock function could not be registered on %1").arg(path));
    }
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // The service closes its databases after every row. A write-ahead log deleted at close has
    // to grow again from nothing, and every commit that grows a file also syncs its size; one
    // kept at its size is written over in place. Its contents are checkpointed at close as before.
    int persist = 1;
    sqlite3_file_control(m_handle, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
}

void SqliteBackend::begin(BatchSending) {
    m_beginPending = true;
}

void SqliteBackend::commit() {
    if (std::exchange(m_beginPending, false))
        return;
    runOwn(m_commit, QStringLiteral("COMMIT"));
}

void SqliteBackend::rollback() {
    if (std::exchange(m_beginPending, false))
        return;
    runOwn(m_rollback, QStringLiteral("ROLLBACK"));
}

void SqliteBackend::runOwn(std::unique_ptr<SqliteStatement> &statement, const QString &sql) {
    if (!statement)
        statement = SqliteStatement::compile(m_handle, sql);
    statement->step({});
}

const QString &SqliteBackend::now() {
    if (!m_now)
        m_now = TsqlDialect::nowText(embeddedNow());
    return *m_now;
}

void SqliteBackend::nowFunction(sqlite3_context *context, int, sqlite3_value **) {
    const QString &text = static_cast<SqliteBackend *>(sqlite3_user_data(context))->now();
    sqlite3_result_text16(context, text.utf16(), static_cast<int>(text.size() * sizeof(QChar)),
                          SQLITE_TRANSIENT);
}

void SqliteBackend::close() {
    // Compiled statements must go before their connection does.
    m_cache.clear();
    m_beginImmediate.reset();
    m_commit.reset();
    m_rollback.reset();
    m_handle = nullptr;
    QtSqlBackend::close();
}

void SqliteBackend::executeBatch(const TSqlBatch &batch) {
    if (m_beginPending) {
        runOwn(m_beginImmediate, QStringLiteral("BEGIN IMMEDIATE"));
        m_beginPending = false;
    }
    // Outside a transaction every statement commits as it runs; as on SQL Server, none may run
    // from a batch that cannot be read whole.
    if (sqlite3_get_autocommit(m_handle))
        for (const TSqlStatement &statement : batch.statements())
            m_cache.prepare(m_handle, statement.text());
    m_now.reset();
    for (const TSqlStatement &statement : batch.statements())
        m_cache.run(m_handle, statement);
}

ResultSet SqliteBackend::select(const TSqlStatement &query) {
    m_now.reset();
    ResultSet rows = m_cache.select(m_handle, query);
    // Unnamed, the clock's column is named after the time it read, as its literal would be.
    for (qsizetype c = 0; c < rows.columns.size(); ++c)
        if (rows.columns.at(c) == QStringView(TsqlDialect::kNowColumn))
            rows.columns[c] = QLatin1Char('\'') + now() + QLatin1Char('\'');
    return rows;
}

DbErrorKind SqliteBackend::errorKind(const QSqlError &e) const {
    return sqliteErrorKind(e);
}
