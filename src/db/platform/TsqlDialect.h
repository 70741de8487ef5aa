#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The part of T-SQL that the service emits, rewritten for the embedded engine.
//
// Covered: "WITH (NOLOCK)" dropped; "TOP(n)" / "TOP n" to "LIMIT n"; "IF [NOT] EXISTS ( select )
// stmt [ELSE stmt]" evaluated by the caller; "TRUNCATE TABLE" to "DELETE FROM"; "[dbo]." dropped;
// current_timestamp / GETDATE() read the engine's function korvane_now(), the local time text
// "yyyy/MM/dd HH:mm:ss" (nowText) of the running batch; N'..' literals.
// Quoted literals, bracketed names and comments are never split or altered. Anything else that
// T-SQL has and the embedded engine lacks fails with a DbError that names the statement.
namespace TsqlDialect {

struct Statement {
    // A plain statement: sql is set and existsQuery is empty.
    // A conditional: existsQuery is the probe; whenTrue runs when it returns a row (or, with
    // negated, when it returns none); otherwise whenFalse runs when present.
    QString sql;
    QString existsQuery;
    bool negated = false;
    std::unique_ptr<Statement> whenTrue;
    std::unique_ptr<Statement> whenFalse;

    bool isConditional() const { return !existsQuery.isEmpty(); }
};

// Splits a batch into its statements on ";" outside literals, names and comments.
// Blank statements are dropped.
QStringList splitBatch(const QString &batch);

// The text current_timestamp reads as at the moment now.
QString nowText(const QDateTime &now);

// The engine's function of no arguments the clock is translated into; it gives nowText of the
// running batch's or query's time.
inline constexpr char kNowFunction[] = "korvane_now";
// How a result column that reads the clock unnamed is named by the engine.
inline constexpr char16_t kNowColumn[] = u"korvane_now()";

// Rewrites one T-SQL statement; throws DbError for constructs the embedded engine cannot run.
// A "?" outside literals, names and comments is kept, in its order: it is a value's placeholder.
Statement translate(const QString &statement);

} // namespace TsqlDialect
