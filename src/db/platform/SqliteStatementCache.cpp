#include "db/platform/SqliteStatementCache.h"

#include "db/platform/DbError.h"
#include "db/platform/SqliteErrors.h"
#include "db/platform/TsqlDialect.h"
#include "db/platform/TsqlTokens.h"

#include <sqlite3.h>

namespace {

// Shapes that keep a value in their text (a decimal, a literal in a column list) can be many:
// past this many, the cache starts afresh rather than growing without end.
constexpr size_t kMaxEntries = 512;

qsizetype placeholders(const QString &sql) {
    qsizetype n = 0;
    for (const TsqlTokens::Token &t : TsqlTokens::tokenize(sql))
        n += t.isPunct(u'?') ? 1 : 0;
    return n;
}

} // namespace

qsizetype SqliteStatementCache::Plan::totalParams() const {
    if (existsQuery.isEmpty())
        return params;
    return existsParams + whenTrue->totalParams() + (whenFalse ? whenFalse->totalParams() : 0);
}

const SqliteStatementCache::Plan *SqliteStatementCache::plan(const StatementShape::Shaped &statement) {
    const auto found = m_plans.find(statement.key);
    if (found != m_plans.end())
        return found->second.get();
    if (m_plans.size() >= kMaxEntries)
        m_plans.clear();
    std::unique_ptr<Plan> made;
    try {
        // A shape has no current_timestamp, so the clock plays no part in its translation.
        const TsqlDialect::Statement st = TsqlDialect::translate(statement.key, QDateTime());
        const auto build = [](const auto &self, const TsqlDialect::Statement &from) -> std::unique_ptr<Plan> {
            auto p = std::make_unique<Plan>();
            p->sql = from.sql;
            p->params = placeholders(from.sql);
            if (from.isConditional()) {
                p->existsQuery = from.existsQuery;
                p->existsParams = placeholders(from.existsQuery);
                p->negated = from.negated;
                p->whenTrue = self(self, *from.whenTrue);
                if (from.whenFalse)
                    p->whenFalse = self(self, *from.whenFalse);
            }
            return p;
        };
        made = build(build, st);
        if (made->totalParams() != statement.values.size())
            made.reset();
    } catch (const DbError &) {
        made.reset();
    }
    const Plan *result = made.get();
    m_plans.emplace(statement.key, std::move(made));
    return result;
}

SqliteStatement *SqliteStatementCache::compiled(sqlite3 *db, const QString &sql) {
    auto found = m_compiled.find(sql);
    if (found != m_compiled.end())
        return found->second.get();
    if (m_compiled.size() >= kMaxEntries)
        m_compiled.clear();
    std::unique_ptr<SqliteStatement> made = SqliteStatement::compile(db, sql);
    if (!made)
        return nullptr;
    return m_compiled.emplace(sql, std::move(made)).first->second.get();
}

bool SqliteStatementCache::compileAll(sqlite3 *db, const Plan &p) {
    if (p.existsQuery.isEmpty())
        return p.sql.isEmpty() || compiled(db, p.sql);
    return compiled(db, p.existsQuery) && compileAll(db, *p.whenTrue) &&
           (!p.whenFalse || compileAll(db, *p.whenFalse));
}

SqliteStatement &SqliteStatementCache::statement(sqlite3 *db, const QString &sql) {
    SqliteStatement *s = compiled(db, sql);
    if (!s) {
        // Compiled a moment ago and dropped since: this compilation's message is the one to give.
        throw sqliteError(db, sqlite3_errcode(db));
    }
    return *s;
}

void SqliteStatementCache::runPlan(sqlite3 *db, const Plan &p, const QVariantList &values, qsizetype from) {
    if (p.existsQuery.isEmpty()) {
        if (!p.sql.isEmpty())
            statement(db, p.sql).step(values, from);
        return;
    }
    const bool found = statement(db, p.existsQuery).step(values, from);
    const qsizetype trueFrom = from + p.existsParams;
    if (found != p.negated)
        runPlan(db, *p.whenTrue, values, trueFrom);
    else if (p.whenFalse)
        runPlan(db, *p.whenFalse, values, trueFrom + p.whenTrue->totalParams());
}

bool SqliteStatementCache::run(sqlite3 *db, const StatementShape::Shaped &statement) {
    const Plan *p = plan(statement);
    if (!p || !compileAll(db, *p))
        return false;
    runPlan(db, *p, statement.values, 0);
    return true;
}

std::optional<ResultSet> SqliteStatementCache::select(sqlite3 *db, const StatementShape::Shaped &shaped) {
    const Plan *p = plan(shaped);
    if (!p || !p->existsQuery.isEmpty() || p->sql.isEmpty() || !compileAll(db, *p))
        return std::nullopt;
    return statement(db, p->sql).fetch(shaped.values, 0);
}

void SqliteStatementCache::clear() {
    m_compiled.clear();
    m_plans.clear();
}
