#pragma once

#include "CodePage.h"
#include "SqlServerError.h"
#include "SqlType.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The endpoint's own reading of T-SQL, rewritten for SQLite. Written apart from the service's
// dialect layer on purpose, so that each checks the other.
//
// A batch splits into statements at ';'; BEGIN TRY, END TRY, BEGIN CATCH and END CATCH that open a
// statement, and a bare THROW or END, come back as statements of their own; IF [NOT] EXISTS (...)
// BEGIN opens a block (IfBlock, its first statement in whenTrue) that a bare END closes. Rewritten: [names] and dbo. prefixes,
// WITH (hints), TOP n / TOP(n), GETDATE() / CURRENT_TIMESTAMP, ISNULL, LEN, @@TRANCOUNT (wire_trancount()),
// SCOPE_IDENTITY(), N'..' kept whole, plain '..' passed through the code page, @names left as parameters
// (bound by lower-case name). INSERT and UPDATE values pass through wire_to(value, type code) so that the
// column's SQL Server conversion and width apply. Recognised control statements come back as their kinds.
namespace wire {

struct ColumnInfo {
    QString name;
    SqlType type;
    bool identity = false;
};

struct TableInfo {
    QString name;
    std::vector<ColumnInfo> columns;
    const ColumnInfo *column(const QString &name) const;
};

using SchemaLookup = std::function<std::optional<TableInfo>(const QString &table)>;

struct Statement {
    enum Kind {
        Sql,
        IfExists,
        SetNocount,
        SetXactAbort,
        SetOption,
        Begin,
        Commit,
        Rollback,
        Declare,
        Exec,
        TryBegin,
        TryEnd,
        CatchBegin,
        CatchEnd,
        Throw,
        IfBlock,
        BlockEnd
    };
    Kind kind = Sql;
    QString sql;  // SQLite text (Sql), the EXISTS query (IfExists), the argument of SET NOCOUNT / XACT_ABORT
    QString head; // the statement's first word, for messages
    std::unique_ptr<Statement> whenTrue, whenFalse;
    QString variable;                         // Declare, Exec's "@v ="
    QString procedure;                        // Exec
    QList<QPair<QString, QString>> arguments; // Exec: (@name or empty, SQLite expression)
    bool returnsRows() const;
};

class SqlTranslator {
public:
    SqlTranslator(const CodePage &page, SchemaLookup schema) : m_page(page), m_schema(std::move(schema)) {}
    // Splits the batch; throws SqlServerError for what T-SQL itself would refuse to compile.
    std::vector<Statement> translateBatch(const QString &batch) const;
    Statement translate(const QString &statement) const;

private:
    const CodePage &m_page;
    SchemaLookup m_schema;
};

} // namespace wire
