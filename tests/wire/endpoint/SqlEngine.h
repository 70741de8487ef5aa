#pragma once

#include "AppLocks.h"
#include "CodePage.h"
#include "SqlServerError.h"
#include "SqlTranslator.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

namespace wire {

struct ResultColumn {
    QString name;
    SqlType type;
};

struct Rows {
    std::vector<ResultColumn> columns;
    std::vector<std::vector<QVariant>> rows;
};

enum class TransactionEvent { Began, Committed, RolledBack };

// Where the engine's results go, in the order SQL Server sends them.
class ResultSink {
public:
    virtual ~ResultSink() = default;
    virtual void rows(const Rows &rows) = 0;
    // count < 0: no count (SET NOCOUNT ON, or a statement that counts nothing).
    virtual void done(qint64 count, bool failed) = 0;
    virtual void error(const SqlServerError &e) = 0;
    virtual void transaction(TransactionEvent event) = 0;
    virtual void returnStatus(int status) = 0;
};

// One session's view of one database file: runs T-SQL batches with SQL Server's error behaviour.
// A statement error ends that statement and the batch goes on; a compile error or a deadlock
// ends the batch; an open transaction stays open after a statement error. Under SET XACT_ABORT ON
// a statement error ends the batch and rolls its transaction back; inside BEGIN TRY ... END TRY
// it goes to the BEGIN CATCH ... END CATCH block instead, where THROW raises it again (one level
// of TRY, as the service writes it).
class SqlEngine {
public:
    using Params = QMap<QString, QVariant>; // lower-case "@name" -> value

    // Throws std::runtime_error when the file cannot be opened.
    SqlEngine(const QString &path, const QString &database, const CodePage &page, AppLocks &locks,
              int session);
    ~SqlEngine();
    SqlEngine(const SqlEngine &) = delete;
    SqlEngine &operator=(const SqlEngine &) = delete;

    // False when the batch was ended by an error (nothing after it ran).
    bool run(const QString &batch, const Params &params, ResultSink &sink);
    void begin(ResultSink &sink);
    void commit(ResultSink &sink);
    void rollback(ResultSink &sink);
    // The server's answer to a deadlock: the transaction is rolled back and the batch ends with 1205.
    void failAsDeadlockVictim(ResultSink &sink);
    int tranCount() const { return m_tranCount; }
    const QString &database() const { return m_database; }

private:
    std::optional<TableInfo> table(const QString &name) const;
    void loadSchema();
    // False when the batch must end.
    bool runStatement(const Statement &st, Params &vars, ResultSink &sink);
    // Whether an IF's condition holds; empty after an error, reported to sink (goOn: whether the
    // batch may go on).
    std::optional<bool> condition(const Statement &st, Params &vars, ResultSink &sink, bool &goOn);
    // True when the IF ... BEGIN at statements[i] does not hold: i is then at its END.
    bool blockSkipped(const std::vector<Statement> &statements, size_t &i, Params &vars);
    bool runSql(const QString &sql, const QString &head, Params &vars, ResultSink &sink);
    bool runExec(const Statement &st, Params &vars, ResultSink &sink);
    QVariant evaluate(const QString &expr, const Params &vars);
    sqlite3_stmt *prepare(const QString &sql, const QString &head, std::optional<SqlServerError> &error);
    std::optional<SqlServerError> bind(sqlite3_stmt *stmt, const Params &vars);
    SqlServerError runtimeError(int rc, const QString &head) const;
    ResultColumn describe(sqlite3_stmt *stmt, int col) const;
    void sqlite(const char *sql);
    void endTransaction(bool commit, ResultSink &sink);

    static void toColumn(sqlite3_context *ctx, int argc, sqlite3_value **argv);

    sqlite3 *m_db = nullptr;
    QString m_database;
    const CodePage &m_page;
    AppLocks &m_locks;
    int m_session;
    int m_tranCount = 0;
    bool m_nocount = false;
    bool m_xactAbort = false;
    std::map<QString, TableInfo> m_tables; // lower-case name
    struct Key {
        QString name;
        QString table;
        bool primary = false;
    };
    std::map<QString, Key> m_keys; // lower-case "table|col,col"
    std::vector<QString> m_transactionLocks;
};

} // namespace wire
