/*
 * Turns a T-SQL text into compiled plans once, then runs later statements of that text by binding
 * their values. Running and selecting both get their plans from one lookup, which tries the recent
 * entries, then the map, and compiles only on a miss. A statement's values form one flat list,
 * dealt out in the order the plans hold their placeholders.
 */
#include "db/platform/SqliteStatementCache.h"

#include "base/TextParts.h"
#include "db/platform/DbError.h"
#include "db/platform/TsqlDialect.h"

namespace {

// Statements written by hand with their values in the text are a text each: past this many
// texts, the cache starts afresh rather than growing without end.
constexpr size_t kMaxTexts = 512;

} // namespace

bool SqliteStatementCache::TextEqual::operator()(const QString &a, const QString &b) const noexcept {
    return sameBytes(a, b);
}

size_t SqliteStatementCache::Plan::totalParams() const {
    if (!probe)
        return statement ? static_cast<size_t>(statement->parameters()) : 0;
    // Both branches count although one run takes at most one of them: a probe of 1, a true branch
    // of 2 and a false branch of 3 need 6 values.
    return static_cast<size_t>(probe->parameters()) + whenTrue->totalParams() +
           (whenFalse ? whenFalse->totalParams() : 0);
}

const SqliteStatementCache::Plans &SqliteStatementCache::plans(sqlite3 *db, const QString &text) {
    for (Entry *recent : m_recent)
        if (recent && TextEqual()(recent->first, text))
            return recent->second;
    const auto note = [this](Entry &entry) -> const Plans & {
        // The map's entries stay in place when it rehashes, so the pointer holds until clear().
        // Once the slots are full, the oldest note is overwritten.
        m_recent[m_nextRecent] = &entry;
        m_nextRecent = (m_nextRecent + 1) % m_recent.size();
        return entry.second;
    };
    const auto found = m_plans.find(text);
    if (found != m_plans.end())
        return note(*found);
    const auto build = [db](const auto &self, const TsqlDialect::Statement &from) -> std::unique_ptr<Plan> {
        auto p = std::make_unique<Plan>();
        if (from.isConditional()) {
            p->probe = SqliteStatement::compile(db, from.existsQuery);
            p->negated = from.negated;
            p->whenTrue = self(self, *from.whenTrue);
            if (from.whenFalse)
                p->whenFalse = self(self, *from.whenFalse);
        } else if (!from.sql.isEmpty()) {
            p->statement = SqliteStatement::compile(db, from.sql);
        }
        return p;
    };
    Plans made;
    // Every statement compiles before the map is touched, so a throw here leaves the cache as it
    // was.
    for (const QString &statement : TsqlDialect::splitBatch(text))
        made.push_back(build(build, TsqlDialect::translate(statement)));
    if (m_plans.size() >= kMaxTexts)
        clear();
    return note(*m_plans.emplace(text, std::move(made)).first);
}

void SqliteStatementCache::prepare(sqlite3 *db, const QString &text) {
    plans(db, text);
}

void SqliteStatementCache::runPlan(const Plan &p, std::span<const TSqlValue> values) {
    if (!p.probe) {
        if (p.statement)
            p.statement->step(values);
        return;
    }
    const auto probed = static_cast<size_t>(p.probe->parameters());
    // The probe is reset by the time step() returns, so it is no longer running when a branch
    // starts.
    const bool found = p.probe->step(values.first(probed));
    values = values.subspan(probed);
    const size_t whenTrue = p.whenTrue->totalParams();
    // With 1, 2 and 3 placeholders, the probe takes value 1, the true branch 2 to 3, the false
    // branch 4 to 6. When negated, a found row selects the false branch.
    if (found != p.negated)
        runPlan(*p.whenTrue, values.first(whenTrue));
    else if (p.whenFalse)
        runPlan(*p.whenFalse, values.subspan(whenTrue));
}

void SqliteStatementCache::run(sqlite3 *db, const TSqlStatement &statement) {
    const Plans &text = plans(db, statement.text());
    std::span<const TSqlValue> values = statement.values();
    size_t total = 0;
    for (const auto &p : text)
        total += p->totalParams();
    // Checked before the first statement runs, so a wrong count changes nothing, and the spans cut
    // below stay in range.
    if (total != values.size())
        throw DbError(QStringLiteral("The statement has %1 placeholders for %2 values: %3")
                          .arg(total)
                          .arg(values.size())
                          .arg(statement.text().trimmed()));
    for (const auto &p : text) {
        const size_t count = p->totalParams();
        runPlan(*p, values.first(count));
        values = values.subspan(count);
    }
}

ResultSet SqliteStatementCache::select(sqlite3 *db, const TSqlStatement &query) {
    const Plans &text = plans(db, query.text());
    if (text.size() != 1)
        throw DbError(QStringLiteral("A query must be one statement: %1").arg(query.text().trimmed()));
    const Plan &p = *text.front();
    if (p.probe)
        throw DbError(
            QStringLiteral("A query cannot be a conditional statement: %1").arg(query.text().trimmed()));
    if (!p.statement)
        throw DbError(QStringLiteral("No query to run in: %1").arg(query.text().trimmed()));
    return p.statement->fetch(query.values());
}

void SqliteStatementCache::clear() {
    // These point into the map's entries and must go with them.
    m_recent = {};
    m_plans.clear();
}
