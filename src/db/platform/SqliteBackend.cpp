#include "db/platform/SqliteBackend.h"

#include "base/MachineClock.h"
#include "db/platform/DbError.h"
#include "db/platform/PlatformSettings.h"
#include "db/platform/SqliteErrors.h"
#include "db/platform/SqliteHandle.h"
#include "db/platform/TextCollation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <optional>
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

// The time the statements of one batch or query read: taken once, when first asked for.
class StatementClock {
public:
    const QDateTime &now() {
        if (!m_now) {
            m_now = embeddedNow();
            m_text = TsqlDialect::nowText(*m_now);
        }
        return *m_now;
    }
    // Puts the time's text in place of the statement's clock values.
    void fill(StatementShape::Shaped &statement) {
        for (StatementShape::Value &value : statement.values)
            if (value.kind == StatementShape::Value::Now) {
                now();
                value = {StatementShape::Value::Text, m_text, 0};
            }
    }

private:
    std::optional<QDateTime> m_now;
    QString m_text;
};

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
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // The service closes its databases after every row. A write-ahead log deleted at close has
    // to grow again from nothing, and every commit that grows a file also syncs its size; one
    // kept at its size is written over in place. Its contents are checkpointed at close as before.
    int persist = 1;
    sqlite3_file_control(m_handle, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
}

void SqliteBackend::begin() {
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
    if (!statement) {
        statement = SqliteStatement::compile(m_handle, sql);
        if (!statement)
            throw sqliteError(m_handle, sqlite3_errcode(m_handle));
    }
    statement->step({}, 0);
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

void SqliteBackend::close() {
    // Compiled statements must go before their connection does.
    m_cache.clear();
    m_beginImmediate.reset();
    m_commit.reset();
    m_rollback.reset();
    m_handle = nullptr;
    QtSqlBackend::close();
}

void SqliteBackend::executeBatch(const QString &text) {
    if (m_beginPending) {
        runOwn(m_beginImmediate, QStringLiteral("BEGIN IMMEDIATE"));
        m_beginPending = false;
    }
    StatementShape::BatchReader reader(text, &m_shapes);
    // Outside a transaction every statement commits as it runs; as on SQL Server, none may run
    // from a batch that cannot be read whole.
    if (sqlite3_get_autocommit(m_handle))
        reader.checkWhole();
    StatementClock clock;
    while (StatementShape::Shaped *statement = reader.next()) {
        if (statement->shaped) {
            clock.fill(*statement);
            if (m_cache.run(m_handle, *statement))
                continue;
        }
        run(TsqlDialect::translate(statement->text.toString(), clock.now()));
    }
}

ResultSet SqliteBackend::select(const QString &sql, const QueryParams &params) {
    StatementClock clock;
    if (params.isEmpty()) {
        // Read as a batch would be, so that a query of a form asked before is not tokenised; a
        // text of more than one statement is left to the translation to refuse.
        StatementShape::BatchReader reader(sql, &m_shapes);
        StatementShape::Shaped *statement = reader.next();
        if (statement && statement->shaped && reader.atEnd()) {
            clock.fill(*statement);
            if (std::optional<ResultSet> rows = m_cache.select(m_handle, *statement))
                return std::move(*rows);
        }
    }
    const TsqlDialect::Statement st = TsqlDialect::translate(sql, clock.now());
    if (st.isConditional())
        throw DbError(QStringLiteral("A query cannot be a conditional statement: %1").arg(sql.trimmed()));
    return fetch(st.sql, params);
}

DbErrorKind SqliteBackend::errorKind(const QSqlError &e) const {
    return sqliteErrorKind(e);
}
