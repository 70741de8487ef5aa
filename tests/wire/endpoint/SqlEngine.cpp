/*
 * Runs T-SQL batches for one session against a SQLite file and reports rows, counts and errors in
 * SQL Server's form. A batch is first translated into statements, then its SQL is prepared once as
 * a check, and only then does run() walk the statements, with runStatement() choosing how each one
 * is carried out. Functions registered on the connection call back into the engine, so the
 * translated SQL can convert values to column types and read the transaction count. An error
 * raised inside such a function crosses SQLite as encoded text and is unpacked by runtimeError().
 * The transaction count, the SET options and the application locks last from batch to batch.
 */
#include "SqlEngine.h"

#include "SchemaFile.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringDecoder>

#include <sqlite3.h>

#include <stdexcept>

namespace wire {

namespace {

// The text is read up to its first zero byte. A null pointer, which SQLite returns for an SQL
// NULL, becomes a null QString.
QString toText(const unsigned char *s) {
    if (!s)
        return QString();
    // As SQL Server does, a text keeps a leading byte-order mark, which QString::fromUtf8 drops.
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(
        QByteArrayView(reinterpret_cast<const char *>(s)));
}

// The argument of an SQL function as a QVariant. Integers widen to qlonglong whatever their size,
// so later code has to tell apart only LongLong, Double, text and no value; a blob is read as
// text.
QVariant valueOf(sqlite3_value *v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_NULL:
        return QVariant();
    default:
        return toText(sqlite3_value_text(v));
    }
}

// The same mapping as valueOf(), for a column of the current row. The type is asked for before the
// value because reading a column as text may convert it in place, after which SQLite no longer
// vouches for its type.
QVariant columnValue(sqlite3_stmt *stmt, int c) {
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, c));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, c);
    case SQLITE_NULL:
        return QVariant();
    default:
        return toText(sqlite3_column_text(stmt, c));
    }
}

// Parameter numbers start at 1, as SQLite counts them. A declared variable without a value arrives
// here as an invalid QVariant and is bound as NULL.
void bindValue(sqlite3_stmt *stmt, int i, const QVariant &v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        // A Bool goes in as a number too: true is bound as 1 and false as 0.
        sqlite3_bind_int64(stmt, i, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(stmt, i, v.toDouble());
        break;
    default: {
        const QByteArray b = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy; b is gone at the end of this block,
        // before the statement is stepped.
        sqlite3_bind_text(stmt, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    }
    }
}

// An SQL function can fail only with a text, so the fields are packed into one: number 137, state
// 2, severity 15 and text "x" give "wire|137|2|15|x". The text must stay last, since it may hold a
// '|' itself, and runtimeError() relies on this order.
QString encodeError(const SqlServerError &e) {
    return QStringLiteral("wire|%1|%2|%3|%4").arg(e.number).arg(e.state).arg(e.severity).arg(e.text);
}

// Backs GETDATE() and CURRENT_TIMESTAMP. The time goes out as text in the form storedDateTime()
// gives it, not as a number.
void nowFunction(sqlite3_context *ctx, int, sqlite3_value **) {
    const QByteArray b = storedDateTime(QDateTime::currentDateTime()).toUtf8();
    sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

// Trailing blanks do not count: 'ab  ' gives 2 and a text of blanks only gives 0. A number is
// measured by its text, so 120 gives 3. The size is in UTF-16 units, so a character outside the
// basic plane counts as 2.
void lenFunction(sqlite3_context *ctx, int, sqlite3_value **argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = toText(sqlite3_value_text(argv[0]));
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    sqlite3_result_int64(ctx, s.size());
}

// Stands in for @@TRANCOUNT. It reads the engine's count when the statement runs, not when it was
// translated, so "IF @@TRANCOUNT > 0" sees what earlier statements of the same batch did.
void tranCountFunction(sqlite3_context *ctx, int, sqlite3_value **) {
    sqlite3_result_int(ctx, static_cast<const SqlEngine *>(sqlite3_user_data(ctx))->tranCount());
}

// Tests only the shape, such as "2024-01-31 08:05:00.000", not whether the date exists. Exactly
// three decimals are required, so a text without milliseconds is not taken for a date.
bool isDateTimeText(const QVariant &v) {
    static const QRegularExpression re(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$)"));
    return v.typeId() == QMetaType::QString && re.match(v.toString()).hasMatch();
}

} // namespace

// The SQL function wire_to(value, 'code') that the translator puts around values written by INSERT
// and UPDATE. It converts the value for its column's type, or fails the whole statement with the
// SQL Server error.
void SqlEngine::toColumn(sqlite3_context *ctx, int, sqlite3_value **argv) {
    const auto *self = static_cast<const SqlEngine *>(sqlite3_user_data(ctx));
    const SqlType type = SqlType::fromCode(toText(sqlite3_value_text(argv[1])));
    const Converted c = convertForColumn(valueOf(argv[0]), type, self->m_page);
    if (c.error) {
        // SQLite hands this text back through sqlite3_errmsg, where runtimeError() knows it by its
        // "wire|" start.
        const QByteArray msg = encodeError(*c.error).toUtf8();
        sqlite3_result_error(ctx, msg.constData(), static_cast<int>(msg.size()));
        return;
    }
    // Doubles and 64-bit integers keep their SQLite storage class; any other kind of value is
    // stored as its text.
    const QVariant &v = c.value;
    if (v.isNull())
        sqlite3_result_null(ctx);
    else if (v.typeId() == QMetaType::Double)
        sqlite3_result_double(ctx, v.toDouble());
    else if (v.typeId() == QMetaType::LongLong)
        sqlite3_result_int64(ctx, v.toLongLong());
    else {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    }
}

// page and locks are kept as references and must outlive the engine.
SqlEngine::SqlEngine(const QString &path, const QString &database, const CodePage &page, AppLocks &locks,
                     int session)
    : m_database(database), m_page(page), m_locks(locks), m_session(session) {
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new, empty database.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails, and the destructor does not
        // run for a constructor that throws, so the handle has to be closed here.
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    // A locked database is retried for up to 5000 ms before a step fails with SQLITE_BUSY, which
    // runtimeError() turns into a lock timeout.
    sqlite3_busy_timeout(m_db, 5000);
    // runtimeError() tells unique, primary-key and NOT NULL violations apart by their extended
    // codes; without this call they would all arrive as plain SQLITE_CONSTRAINT.
    sqlite3_extended_result_codes(m_db, 1);
    // Collations and functions belong to a connection, not to the file, so each engine registers
    // them on its own handle before it prepares any statement.
    registerCollation(m_db);
    // The engine itself is the user data, which is how the static callbacks reach its code page
    // and count. SQLite keeps this pointer until the connection closes, and the deleted copy
    // operations fit with that.
    sqlite3_create_function(m_db, "wire_to", 2, SQLITE_UTF8, this, toColumn, nullptr, nullptr);
    sqlite3_create_function(m_db, "wire_now", 0, SQLITE_UTF8, this, nowFunction, nullptr, nullptr);
    // Only wire_len is marked deterministic, since its result depends on nothing but its argument.
    // The clock and the transaction count can change between calls with the same arguments.
    sqlite3_create_function(m_db, "wire_len", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, this, lenFunction,
                            nullptr, nullptr);
    sqlite3_create_function(m_db, "wire_trancount", 0, SQLITE_UTF8, this, tranCountFunction, nullptr,
                            nullptr);
    loadSchema();
}

// Frees the session's application locks, including those owned by the session and not by a
// transaction. A transaction still open is rolled back by SQLite when the connection closes.
SqlEngine::~SqlEngine() {
    m_locks.releaseAll(m_session);
    sqlite3_close_v2(m_db);
}

// For the engine's own commands such as BEGIN and COMMIT. The message is copied before
// sqlite3_free() releases it, and a failure leaves as std::runtime_error, not as an SqlServerError
// for the client.
void SqlEngine::sqlite(const char *sql) {
    char *err = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(msg);
    }
}

// Read once, at construction; later changes to wire_columns or wire_keys are not seen by this
// engine. If a query cannot be prepared, st is null, the loop is skipped and the map stays empty.
void SqlEngine::loadSchema() {
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT tbl, col, code, ident FROM wire_columns ORDER BY tbl, ord", -1, &st,
                       nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        const QString tbl = toText(sqlite3_column_text(st, 0));
        // The first row of a table creates its entry. ORDER BY ord keeps the columns in table
        // order, which an INSERT without a column list depends on.
        TableInfo &t = m_tables[tbl.toLower()];
        t.name = tbl;
        t.columns.push_back({toText(sqlite3_column_text(st, 1)),
                             SqlType::fromCode(toText(sqlite3_column_text(st, 2))),
                             sqlite3_column_int(st, 3) != 0});
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(m_db, "SELECT name, tbl, cols, kind FROM wire_keys", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        const QString tbl = toText(sqlite3_column_text(st, 1));
        // The key has the form that runtimeError() builds from SQLite's message: table Orders with
        // cols "A,B" is stored under "orders|a,b". Another column order or a blank after the comma
        // would not be found.
        m_keys[(tbl + QLatin1Char('|') + toText(sqlite3_column_text(st, 2))).toLower()] =
            Key{toText(sqlite3_column_text(st, 0)), tbl,
                toText(sqlite3_column_text(st, 3)) == QLatin1String("PK")};
    }
    sqlite3_finalize(st);
}

// Returns a copy, so a ColumnInfo pointer taken from the result is valid only while the caller
// keeps that result.
std::optional<TableInfo> SqlEngine::table(const QString &name) const {
    auto it = m_tables.find(name.toLower());
    if (it == m_tables.end())
        return std::nullopt;
    return it->second;
}

// On success the caller owns the statement and must finalize it; on failure the result is null and
// error is set. SQLite's English message is the only source of the offending name, so it is
// matched by pattern, and head stands in when no name can be found.
sqlite3_stmt *SqlEngine::prepare(const QString &sql, const QString &head,
                                 std::optional<SqlServerError> &error) {
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK)
        return stmt;
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    // An optional schema prefix is dropped: "no such table: main.Orders" gives "Orders".
    static const QRegularExpression noTable(QStringLiteral(R"(no such table: (?:\w+\.)?(.+))"));
    // Everything up to the last dot is dropped: "no such column: o.Total" gives "Total".
    static const QRegularExpression noColumn(QStringLiteral(R"(no such column: (?:.*\.)?(.+))"));
    static const QRegularExpression noFunction(QStringLiteral(R"(no such function: (.+))"));
    static const QRegularExpression near(QStringLiteral(R"-(near "([^"]*)": syntax error)-"));
    if (auto m = noTable.match(msg); m.hasMatch())
        error = errors::invalidObject(m.captured(1));
    else if (auto m = noColumn.match(msg); m.hasMatch())
        error = errors::invalidColumn(m.captured(1));
    else if (auto m = noFunction.match(msg); m.hasMatch())
        error = errors::unknownFunction(m.captured(1));
    else if (auto m = near.match(msg); m.hasMatch())
        error = errors::syntax(m.captured(1));
    else
        error = errors::syntax(head);
    return nullptr;
}

// Looks up each parameter by its name, '@' included and in lower case, as the keys of Params are.
// An empty result means that all of them were bound.
std::optional<SqlServerError> SqlEngine::bind(sqlite3_stmt *stmt, const Params &vars) {
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
        const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(stmt, i));
        auto it = vars.find(name.toLower());
        // A variable that was declared but never set has an entry and binds as NULL; only a name
        // with no entry at all is error 137, which ends the batch.
        if (it == vars.end())
            return SqlServerError{137, 2, 15,
                                  QStringLiteral("Must declare the scalar variable \"%1\".").arg(name), true};
        bindValue(stmt, i, *it);
    }
    return std::nullopt;
}

// Turns a failed step into a SQL Server error. The details come from sqlite3_errmsg, so it must be
// called before another SQLite call on this connection replaces the message.
SqlServerError SqlEngine::runtimeError(int rc, const QString &head) const {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (msg.startsWith(QLatin1String("wire|"))) {
        // Undoes encodeError(). Fields from the fifth on are joined again, so "wire|1|2|3|a|b"
        // gives number 1, state 2, severity 3 and the text "a|b".
        const QStringList p = msg.split(QLatin1Char('|'));
        return SqlServerError{p[1].toInt(), p[2].toInt(), p[3].toInt(), p.mid(4).join(QLatin1Char('|')),
                              false};
    }
    // The part after the first ": ", so "UNIQUE constraint failed: T.a, T.b" leaves "T.a, T.b".
    const QString what = msg.section(QStringLiteral(": "), 1);
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        // "T.a, T.b" -> "t|a,b"
        const QStringList cols = what.split(QStringLiteral(", "));
        const QString tbl = cols.value(0).section(QLatin1Char('.'), 0, 0);
        QStringList names;
        for (const QString &c : cols)
            names << c.section(QLatin1Char('.'), 1);
        auto it = m_keys.find((tbl + QLatin1Char('|') + names.join(QLatin1Char(','))).toLower());
        if (it != m_keys.end() && it->second.primary)
            return errors::primaryKey(it->second.name, it->second.table);
        // A key that wire_keys does not list is still reported as a duplicate, under the name
        // "PK".
        return errors::uniqueIndex(it != m_keys.end() ? it->second.name : QStringLiteral("PK"), tbl);
    }
    // Here the message names one column: "T.c" is split into table T and column c.
    if (rc == SQLITE_CONSTRAINT_NOTNULL)
        return errors::notNull(what.section(QLatin1Char('.'), 1), m_database,
                               what.section(QLatin1Char('.'), 0, 0), head);
    // The low byte is the primary code, so variants of busy count as well: SQLITE_BUSY_SNAPSHOT is
    // 517, and 517 & 0xFF is 5, SQLITE_BUSY.
    if ((rc & 0xFF) == SQLITE_BUSY)
        return errors::lockTimeout();
    return SqlServerError{50000, 1, 16, msg, false};
}

// A column read straight from a known table takes its declared type. For an expression the
// statement should stand on its first row, because the type is then derived from the value there.
ResultColumn SqlEngine::describe(sqlite3_stmt *stmt, int col) const {
    ResultColumn rc;
    rc.name = QString::fromUtf8(sqlite3_column_name(stmt, col));
    const char *tbl = sqlite3_column_table_name(stmt, col);
    const char *origin = sqlite3_column_origin_name(stmt, col);
    if (tbl && origin) {
        // t is a copy that lives to the end of this if, which keeps c valid while its type is
        // read.
        if (const auto t = table(QString::fromUtf8(tbl)))
            if (const ColumnInfo *c = t->column(QString::fromUtf8(origin))) {
                rc.type = c->type;
                return rc;
            }
    }
    // An expression: typed by what its first row holds.
    const QVariant v = sqlite3_data_count(stmt) > 0 ? columnValue(stmt, col) : QVariant();
    // Only the first row decides. With no row, or a NULL in it, v holds nothing and the column
    // falls through to NVarChar.
    if (v.typeId() == QMetaType::LongLong) {
        const qlonglong n = v.toLongLong();
        // 2147483647 is still an Int; 2147483648 makes the column a BigInt.
        rc.type.kind = n >= INT32_MIN && n <= INT32_MAX ? SqlType::Int : SqlType::BigInt;
    } else if (v.typeId() == QMetaType::Double) {
        rc.type.kind = SqlType::Float;
    } else if (isDateTimeText(v)) {
        rc.type.kind = SqlType::DateTime;
    } else {
        rc.type.kind = SqlType::NVarChar;
        rc.type.length = 4000;
    }
    return rc;
}

namespace {

// Takes results and throws them away.
class NullSink : public ResultSink {
public:
    void rows(const Rows &) override {}
    void done(qint64, bool) override {}
    void error(const SqlServerError &) override {}
    void transaction(TransactionEvent) override {}
    void returnStatus(int) override {}
};

// Passes results on, but keeps a statement's error (and its failed DONE) back, for a CATCH block
// or XACT_ABORT to decide on.
class ErrorCatcher : public ResultSink {
public:
    explicit ErrorCatcher(ResultSink &to) : m_to(to) {}
    void rows(const Rows &rows) override { m_to.rows(rows); }
    // A failed DONE is dropped here; whoever handles the caught error sends one of its own if the
    // client is to see it.
    void done(qint64 count, bool failed) override {
        if (!failed)
            m_to.done(count, failed);
    }
    // The first error wins; later ones from the same statement are dropped.
    void error(const SqlServerError &e) override {
        if (!caught)
            caught = e;
    }
    void transaction(TransactionEvent event) override { m_to.transaction(event); }
    void returnStatus(int status) override { m_to.returnStatus(status); }

    std::optional<SqlServerError> caught;

private:
    ResultSink &m_to;
};

} // namespace

// Tests the condition of the IF ... BEGIN at i and, when it is false, moves i to the matching END,
// from where the loop in run() steps on.
bool SqlEngine::blockSkipped(const std::vector<Statement> &statements, size_t &i, Params &vars) {
    // The service's blocks test an existence that does not fail; should it, the block runs and
    // its statements report what is wrong.
    NullSink quiet;
    bool goOn = true;
    const std::optional<bool> holds = condition(statements[i], vars, quiet, goOn);
    if (!holds || *holds)
        return false;
    // depth counts open blocks, starting with this one. For IF, IF, END, UPDATE, END it goes 1, 2,
    // 1, 1, 0 and stops at the second END. If no END matches, i stops at the last statement.
    for (int depth = 1; depth > 0 && i + 1 < statements.size();) {
        ++i;
        depth += statements[i].kind == Statement::IfBlock ? 1 : 0;
        depth -= statements[i].kind == Statement::BlockEnd ? 1 : 0;
    }
    return true;
}

// Works in three passes: translate the whole batch, prepare its SQL without running it, then walk
// the statements. An error in the first two passes is reported before any data has changed.
bool SqlEngine::run(const QString &batch, const Params &params, ResultSink &sink) {
    std::vector<Statement> statements;
    try {
        statements =
            SqlTranslator(m_page, [this](const QString &n) { return table(n); }).translateBatch(batch);
    } catch (const SqlServerError &e) {
        sink.error(e);
        sink.done(-1, true);
        return false;
    }
    // SQL Server compiles the whole batch first: a syntax error or an unknown column of a known
    // table stops it before anything runs. Unknown tables are resolved when their statement runs.
    for (const Statement &st : statements) {
        // An IF's direct branches are checked along with it, so a bad column in an ELSE stops the
        // batch even if that branch would not be taken.
        for (const Statement *s :
             std::initializer_list<const Statement *>{&st, st.whenTrue.get(), st.whenFalse.get()}) {
            if (!s || (s->kind != Statement::Sql && s->kind != Statement::IfExists))
                continue;
            std::optional<SqlServerError> error;
            sqlite3_stmt *stmt = prepare(s->sql, s->head, error);
            // The statement is only compiled, never stepped, so the check has no effect on data.
            // Finalizing a null pointer does nothing.
            sqlite3_finalize(stmt);
            if (error && error->number != 208) {
                sink.error(*error);
                sink.done(-1, true);
                return false;
            }
        }
    }
    // A copy, so that DECLARE and "EXEC @x = ..." change values for this batch only and leave the
    // caller's parameters alone.
    Params vars = params;
    // Index of the first statement of that kind at or after from, or statements.size() when there
    // is none, which ends the walk below.
    const auto after = [&](size_t from, Statement::Kind kind) {
        while (from < statements.size() && statements[from].kind != kind)
            ++from;
        return from;
    };
    bool inTry = false;
    std::optional<SqlServerError> caught;
    for (size_t i = 0; i < statements.size(); ++i) {
        const Statement &st = statements[i];
        switch (st.kind) {
        case Statement::TryBegin:
            inTry = true;
            continue;
        case Statement::TryEnd:
            // The block ran through: its CATCH does not run.
            inTry = false;
            // i lands on END CATCH itself, and the loop's increment moves past it.
            i = after(i, Statement::CatchEnd);
            continue;
        // Markers with no action of their own. They are met when a CATCH runs to its end or a
        // block whose condition held is finished.
        case Statement::CatchBegin:
        case Statement::CatchEnd:
        case Statement::BlockEnd:
            continue;
        case Statement::IfBlock:
            if (blockSkipped(statements, i, vars))
                continue;
            if (!st.whenTrue)
                continue;
            break;
        case Statement::Throw:
            // Raises again what the CATCH caught, and ends the batch.
            if (caught) {
                sink.error(*caught);
                sink.done(-1, true);
            }
            return false;
        default:
            break;
        }
        // An IF ... BEGIN whose condition holds runs on with the block's first statement.
        const Statement &run = st.kind == Statement::IfBlock ? *st.whenTrue : st;
        // The plain case: errors go straight to the client, and only a false result ends the
        // batch.
        if (!inTry && !m_xactAbort) {
            if (!runStatement(run, vars, sink))
                return false;
            continue;
        }
        ErrorCatcher catcher(sink);
        const bool goOn = runStatement(run, vars, catcher);
        if (!catcher.caught) {
            if (!goOn)
                return false;
            continue;
        }
        if (inTry) {
            // The error goes to the CATCH block instead of the client; under XACT_ABORT the open
            // transaction can only be rolled back there.
            caught = catcher.caught;
            // Cleared before the CATCH runs, so that an error inside it is not sent back to the
            // same CATCH.
            inTry = false;
            i = after(i, Statement::CatchBegin);
            continue;
        }
        // XACT_ABORT outside a TRY: the error ends the batch and rolls its transaction back.
        sink.error(*catcher.caught);
        // The client gets the error and the failed DONE first and the rollback event after them.
        // The count is tested because ROLLBACK with no open transaction would fail.
        sink.done(-1, true);
        if (m_tranCount > 0)
            endTransaction(false, sink);
        return false;
    }
    return true;
}

// The translated condition is a SELECT of a single value, so one step gives the answer. A NULL
// reads as 0, so an unknown condition counts as false, as in T-SQL.
std::optional<bool> SqlEngine::condition(const Statement &st, Params &vars, ResultSink &sink, bool &goOn) {
    std::optional<SqlServerError> error;
    sqlite3_stmt *stmt = prepare(st.sql, st.head, error);
    if (!error)
        error = bind(stmt, vars);
    bool holds = false;
    if (!error) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            holds = sqlite3_column_int(stmt, 0) != 0;
        else
            error = runtimeError(rc, st.head);
    }
    sqlite3_finalize(stmt);
    if (!error)
        return holds;
    sink.error(*error);
    sink.done(-1, true);
    // Written only on an error; callers set goOn to true beforehand.
    goOn = !error->batchAbort;
    return std::nullopt;
}

// Carries out one statement. An IF calls it again for the chosen branch, so nested IFs need no
// code of their own.
bool SqlEngine::runStatement(const Statement &st, Params &vars, ResultSink &sink) {
    switch (st.kind) {
    case Statement::Sql:
        return runSql(st.sql, st.head, vars, sink);
    case Statement::IfExists: {
        bool goOn = true;
        const std::optional<bool> exists = condition(st, vars, sink, goOn);
        if (!exists)
            return goOn;
        const Statement *branch = *exists ? st.whenTrue.get() : st.whenFalse.get();
        // A false condition without an ELSE sends nothing, not even a DONE.
        return branch ? runStatement(*branch, vars, sink) : true;
    }
    case Statement::SetNocount:
        m_nocount = st.sql == QLatin1String("ON");
        sink.done(-1, false);
        return true;
    case Statement::SetXactAbort:
        m_xactAbort = st.sql == QLatin1String("ON");
        sink.done(-1, false);
        return true;
    case Statement::SetOption:
        sink.done(-1, false);
        return true;
    case Statement::Begin:
        begin(sink);
        sink.done(-1, false);
        return true;
    case Statement::Commit:
        commit(sink);
        return true;
    case Statement::Rollback:
        rollback(sink);
        return true;
    case Statement::Declare:
        // Gives the variable an entry with no value, which bind() needs to find it. Declaring it
        // again resets it to NULL.
        vars[st.variable] = QVariant();
        return true;
    case Statement::Exec:
        return runExec(st, vars, sink);
    case Statement::TryBegin:
    case Statement::TryEnd:
    case Statement::CatchBegin:
    case Statement::CatchEnd:
    case Statement::Throw:
    case Statement::IfBlock:
    case Statement::BlockEnd:
        // The batch's own walk takes these; inside an IF they are not T-SQL.
        sink.error(errors::syntax(st.head));
        sink.done(-1, true);
        return false;
    }
    return true;
}

// Gathers the whole result before sending any of it, so an error at a later row sends the error
// alone and no partial rows.
bool SqlEngine::runSql(const QString &sql, const QString &head, Params &vars, ResultSink &sink) {
    std::optional<SqlServerError> error;
    sqlite3_stmt *stmt = prepare(sql, head, error);
    if (!error)
        error = bind(stmt, vars);
    Rows rows;
    int rc = SQLITE_DONE;
    while (!error && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Columns are described while the first row is current, because expression columns take
        // their type from its values.
        if (rows.columns.empty())
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                rows.columns.push_back(describe(stmt, c));
        std::vector<QVariant> row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            row.push_back(columnValue(stmt, c));
        rows.rows.push_back(std::move(row));
    }
    if (!error && rc != SQLITE_DONE)
        error = runtimeError(rc, head);
    const int columnCount = stmt ? sqlite3_column_count(stmt) : 0;
    // A query without rows still sends its column headings. This must happen before the statement
    // is finalized.
    if (!error && rows.columns.empty())
        for (int c = 0; c < columnCount; ++c)
            rows.columns.push_back(describe(stmt, c));
    sqlite3_finalize(stmt);
    if (error) {
        sink.error(*error);
        sink.done(-1, true);
        return !error->batchAbort;
    }
    // A statement with result columns counts its rows; any other reports the rows SQLite says were
    // changed.
    qint64 count = columnCount > 0 ? static_cast<qint64>(rows.rows.size()) : sqlite3_changes64(m_db);
    if (columnCount > 0)
        sink.rows(rows);
    // NOCOUNT hides only the number; rows and the DONE itself are still sent.
    sink.done(m_nocount ? -1 : count, false);
    return true;
}

// Wrapping the argument in a SELECT lets SQLite work out literals, variables and functions alike.
// A compile error is thrown, after the statement is finalized, for runExec() to report.
QVariant SqlEngine::evaluate(const QString &expr, const Params &vars) {
    std::optional<SqlServerError> error;
    sqlite3_stmt *stmt = prepare(QStringLiteral("SELECT ") + expr, QStringLiteral("EXEC"), error);
    QVariant v;
    if (!error && !bind(stmt, vars) && sqlite3_step(stmt) == SQLITE_ROW)
        v = columnValue(stmt, 0);
    sqlite3_finalize(stmt);
    if (error)
        throw *error;
    return v;
}

// All arguments are evaluated before the procedure does anything, so a bad argument takes no lock.
bool SqlEngine::runExec(const Statement &st, Params &vars, ResultSink &sink) {
    QMap<QString, QVariant> args;
    try {
        for (const auto &[name, expr] : st.arguments)
            args.insert(name, evaluate(expr, vars));
    } catch (const SqlServerError &e) {
        sink.error(e);
        sink.done(-1, true);
        return !e.batchAbort;
    }
    const QString resource = args.value(QStringLiteral("@resource")).toString();
    // Without @lockowner the lock belongs to the transaction. A lock with another owner stays
    // until it is released by name or the engine is destroyed.
    const bool transactionOwned = args.value(QStringLiteral("@lockowner"), QStringLiteral("Transaction"))
                                      .toString()
                                      .compare(QLatin1String("Transaction"), Qt::CaseInsensitive) == 0;
    int status = 0;
    if (st.procedure == QLatin1String("sp_getapplock")) {
        status = m_locks.acquire(m_database, resource, m_session,
                                 args.value(QStringLiteral("@locktimeout"), -1).toInt());
        // A negative status means that the lock was not granted. Each grant adds an entry, so a
        // resource taken twice is released twice when the transaction ends.
        if (status >= 0 && transactionOwned)
            m_transactionLocks.push_back(resource);
    } else if (st.procedure == QLatin1String("sp_releaseapplock")) {
        if (!m_locks.release(m_database, resource, m_session)) {
            sink.error(errors::releaseNotHeld(resource));
            status = -999;
        }
    } else {
        sink.error(SqlServerError{
            2812, 62, 16, QStringLiteral("Could not find stored procedure '%1'.").arg(st.procedure), false});
        sink.done(-1, true);
        return true;
    }
    // "EXEC @rc = ..." stores the status in the variable; without one it is sent to the client.
    if (st.variable.isEmpty())
        sink.returnStatus(status);
    else
        vars[st.variable] = status;
    sink.done(-1, false);
    return true;
}

// Only the outermost BEGIN reaches SQLite, which does not nest transactions: going from 0 to 1
// opens one, going from 1 to 2 only counts.
void SqlEngine::begin(ResultSink &sink) {
    if (m_tranCount++ == 0) {
        sqlite("BEGIN");
        sink.transaction(TransactionEvent::Began);
    }
}

// SQLite ends the transaction before the application locks are released, so a session waiting for
// such a lock finds the data already committed or rolled back. If the command fails, it throws and
// the locks stay held.
void SqlEngine::endTransaction(bool commit, ResultSink &sink) {
    sqlite(commit ? "COMMIT" : "ROLLBACK");
    m_tranCount = 0;
    for (const QString &r : m_transactionLocks)
        m_locks.release(m_database, r, m_session);
    m_transactionLocks.clear();
    sink.transaction(commit ? TransactionEvent::Committed : TransactionEvent::RolledBack);
}

// An inner COMMIT, say from 2 to 1, only lowers the count; the one that reaches 0 makes the work
// permanent.
void SqlEngine::commit(ResultSink &sink) {
    if (m_tranCount == 0) {
        sink.error(errors::commitWithoutBegin());
        sink.done(-1, true);
        return;
    }
    if (--m_tranCount == 0)
        endTransaction(true, sink);
    sink.done(-1, false);
}

// Unlike COMMIT, a single ROLLBACK undoes every level: a count of 3 goes straight to 0.
void SqlEngine::rollback(ResultSink &sink) {
    if (m_tranCount == 0) {
        sink.error(errors::rollbackWithoutBegin());
        sink.done(-1, true);
        return;
    }
    endTransaction(false, sink);
    sink.done(-1, false);
}

// Also accepts a session without an open transaction, which then gets only the error and the
// failed DONE.
void SqlEngine::failAsDeadlockVictim(ResultSink &sink) {
    if (m_tranCount > 0)
        endTransaction(false, sink);
    sink.error(errors::deadlockVictim(m_session));
    sink.done(-1, true);
}

} // namespace wire
