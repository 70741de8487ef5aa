#pragma once

#include "db/platform/Backend.h"
#include "db/platform/SqliteStatement.h"
#include "db/platform/StatementShape.h"
#include "db/platform/TextHash.h"

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

// The embedded engine's statements by shape: each shape is translated and compiled once, and
// every statement of that shape runs by binding its values. An IF EXISTS statement keeps its
// probe and both branches compiled, so an update-or-insert compiles nothing after its first row.
class SqliteStatementCache {
public:
    // Runs a shaped statement (never an unshaped one) whose clock values the caller has replaced
    // by the time's text. False, with nothing run, when the shape has no plan (its translation or
    // compilation fails): the caller runs the statement as it came, so that the error names the
    // statement itself. Throws DbError with the engine's message when it fails.
    bool run(sqlite3 *db, const StatementShape::Shaped &statement);
    // Fetches a shaped plain query in full; nothing when the shape has no plan or is conditional.
    std::optional<ResultSet> select(sqlite3 *db, const StatementShape::Shaped &statement);
    // Drops every plan and compiled statement; must run before the connection closes.
    void clear();

private:
    struct Plan {
        std::unique_ptr<SqliteStatement> statement; // a plain statement's; null when it does nothing
        std::unique_ptr<SqliteStatement> probe;     // a conditional's; null for a plain statement
        bool negated = false;
        std::unique_ptr<Plan> whenTrue;
        std::unique_ptr<Plan> whenFalse;
        size_t totalParams() const;
    };

    // The plan of the shape, made on first use; null when the shape cannot be planned.
    const Plan *plan(sqlite3 *db, const StatementShape::Shaped &statement);
    void runPlan(const Plan &plan, const std::vector<StatementShape::Value> &values, size_t from);

    using Entry = std::pair<const QString, std::unique_ptr<const Plan>>;
    void noteRecent(const Entry *entry);

    std::unordered_map<QString, std::unique_ptr<const Plan>, TextHash, TextEqual> m_plans; // null: no plan
    std::array<const Entry *, 8> m_recent{}; // plans used lately, to be tried first
    size_t m_nextRecent = 0;                 // where the next one is noted
};
