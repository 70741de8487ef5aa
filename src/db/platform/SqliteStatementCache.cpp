#include "db/platform/SqliteStatementCache.h"

#include "db/platform/DbError.h"
#include "db/platform/QtSqlBackend.h"
#include "db/platform/SqliteErrors.h"
#include "db/platform/TsqlDialect.h"
#include "db/platform/TsqlTokens.h"

#include <QSqlError>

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

QSqlQuery *SqliteStatementCache::compiled(const QSqlDatabase &db, const QString &sql) {
    auto found = m_compiled.find(sql);
    if (found != m_compiled.end())
        return found->second.get();
    if (m_compiled.size() >= kMaxEntries)
        m_compiled.clear();
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(db.numericalPrecisionPolicy());
    if (!q->prepare(sql))
        return nullptr;
    return m_compiled.emplace(sql, std::move(q)).first->second.get();
}

bool SqliteStatementCache::compileAll(const QSqlDatabase &db, const Plan &p) {
    if (p.existsQuery.isEmpty())
        return p.sql.isEmpty() || compiled(db, p.sql);
    return compiled(db, p.existsQuery) && compileAll(db, *p.whenTrue) &&
           (!p.whenFalse || compileAll(db, *p.whenFalse));
}

QSqlQuery &SqliteStatementCache::execute(const QSqlDatabase &db, const QString &sql,
                                         const QVariantList &values, qsizetype from, qsizetype count) {
    QSqlQuery *q = compiled(db, sql);
    if (!q) {
        // Compiled a moment ago and dropped since: this compilation's message is the one to give.
        QSqlQuery again(db);
        again.prepare(sql);
        throw sqliteError(again.lastError());
    }
    for (qsizetype i = 0; i < count; ++i)
        q->bindValue(static_cast<int>(i), values[from + i]);
    if (!q->exec()) {
        const QSqlError error = q->lastError();
        // A statement that failed reports the failure again when it is next reset: compile anew.
        m_compiled.erase(sql);
        throw sqliteError(error);
    }
    return *q;
}

void SqliteStatementCache::runPlan(const QSqlDatabase &db, const Plan &p, const QVariantList &values,
                                   qsizetype from) {
    if (p.existsQuery.isEmpty()) {
        if (!p.sql.isEmpty())
            execute(db, p.sql, values, from, p.params).finish();
        return;
    }
    QSqlQuery &probe = execute(db, p.existsQuery, values, from, p.existsParams);
    const bool found = probe.next();
    const QSqlError error = probe.lastError();
    probe.finish();
    if (error.isValid()) {
        m_compiled.erase(p.existsQuery);
        throw sqliteError(error);
    }
    const qsizetype trueFrom = from + p.existsParams;
    if (found != p.negated)
        runPlan(db, *p.whenTrue, values, trueFrom);
    else if (p.whenFalse)
        runPlan(db, *p.whenFalse, values, trueFrom + p.whenTrue->totalParams());
}

bool SqliteStatementCache::run(const QSqlDatabase &db, const StatementShape::Shaped &statement) {
    const Plan *p = plan(statement);
    if (!p || !compileAll(db, *p))
        return false;
    runPlan(db, *p, statement.values, 0);
    return true;
}

std::optional<ResultSet> SqliteStatementCache::select(const QSqlDatabase &db,
                                                      const StatementShape::Shaped &statement) {
    const Plan *p = plan(statement);
    if (!p || !p->existsQuery.isEmpty() || p->sql.isEmpty() || !compileAll(db, *p))
        return std::nullopt;
    QSqlQuery &q = execute(db, p->sql, statement.values, 0, p->params);
    ResultSet rs = QtSqlBackend::rowsOf(q);
    const QSqlError error = q.lastError();
    q.finish();
    if (error.isValid()) {
        m_compiled.erase(p->sql);
        throw sqliteError(error);
    }
    return rs;
}

void SqliteStatementCache::clear() {
    m_compiled.clear();
    m_plans.clear();
}
