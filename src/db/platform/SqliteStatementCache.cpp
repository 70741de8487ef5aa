#include "db/platform/SqliteStatementCache.h"

#include "db/platform/DbError.h"
#include "db/platform/TsqlDialect.h"

namespace {

// Shapes that keep a value in their text (a decimal, a literal in a column list) can be many:
// past this many, the cache starts afresh rather than growing without end.
constexpr size_t kMaxEntries = 512;

// Raised while a plan is made when one of its statements does not compile.
struct NotCompiled {};

std::unique_ptr<SqliteStatement> compiled(sqlite3 *db, const QString &sql) {
    std::unique_ptr<SqliteStatement> made = SqliteStatement::compile(db, sql);
    if (!made)
        throw NotCompiled{};
    return made;
}

} // namespace

size_t SqliteStatementCache::Plan::totalParams() const {
    if (!probe)
        return statement ? static_cast<size_t>(statement->parameters()) : 0;
    return static_cast<size_t>(probe->parameters()) + whenTrue->totalParams() +
           (whenFalse ? whenFalse->totalParams() : 0);
}

const SqliteStatementCache::Plan *SqliteStatementCache::plan(sqlite3 *db,
                                                             const StatementShape::Shaped &statement) {
    // Batches repeat a round of a few shapes: those used lately are compared before the hash is
    // taken, and shapes of other lengths are passed over at once.
    for (const Entry *recent : m_recent)
        if (recent && TextEqual()(recent->first, statement.key))
            return recent->second.get();
    const auto found = m_plans.find(statement.key);
    if (found != m_plans.end()) {
        noteRecent(&*found);
        return found->second.get();
    }
    if (m_plans.size() >= kMaxEntries)
        clear();
    std::unique_ptr<Plan> made;
    try {
        // A shape has no current_timestamp, so the clock plays no part in its translation.
        const TsqlDialect::Statement st = TsqlDialect::translate(statement.key, QDateTime());
        const auto build = [db](const auto &self,
                                const TsqlDialect::Statement &from) -> std::unique_ptr<Plan> {
            auto p = std::make_unique<Plan>();
            if (from.isConditional()) {
                p->probe = compiled(db, from.existsQuery);
                p->negated = from.negated;
                p->whenTrue = self(self, *from.whenTrue);
                if (from.whenFalse)
                    p->whenFalse = self(self, *from.whenFalse);
            } else if (!from.sql.isEmpty()) {
                p->statement = compiled(db, from.sql);
            }
            return p;
        };
        made = build(build, st);
        if (made->totalParams() != statement.values.size())
            made.reset();
    } catch (const DbError &) {
        made.reset();
    } catch (const NotCompiled &) {
        // Not remembered: the table it names may exist by the next statement of this shape.
        return nullptr;
    }
    const Plan *result = made.get();
    noteRecent(&*m_plans.emplace(statement.key, std::move(made)).first);
    return result;
}

void SqliteStatementCache::noteRecent(const Entry *entry) {
    m_recent[m_nextRecent] = entry;
    m_nextRecent = (m_nextRecent + 1) % m_recent.size();
}

void SqliteStatementCache::runPlan(const Plan &p, const std::vector<StatementShape::Value> &values,
                                   size_t from) {
    if (!p.probe) {
        if (p.statement)
            p.statement->step(values, from);
        return;
    }
    const bool found = p.probe->step(values, from);
    const size_t trueFrom = from + static_cast<size_t>(p.probe->parameters());
    if (found != p.negated)
        runPlan(*p.whenTrue, values, trueFrom);
    else if (p.whenFalse)
        runPlan(*p.whenFalse, values, trueFrom + p.whenTrue->totalParams());
}

bool SqliteStatementCache::run(sqlite3 *db, const StatementShape::Shaped &statement) {
    const Plan *p = plan(db, statement);
    if (!p)
        return false;
    runPlan(*p, statement.values, 0);
    return true;
}

std::optional<ResultSet> SqliteStatementCache::select(sqlite3 *db, const StatementShape::Shaped &shaped) {
    const Plan *p = plan(db, shaped);
    if (!p || !p->statement)
        return std::nullopt;
    return p->statement->fetch(shaped.values, 0);
}

void SqliteStatementCache::clear() {
    m_recent = {};
    m_plans.clear();
}
