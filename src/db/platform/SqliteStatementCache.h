#pragma once

#include "db/platform/Backend.h"
#include "db/platform/SqlStatement.h"
#include "db/platform/SqliteStatement.h"

#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

// The embedded engine's compiled statements, by fixed text: a text is translated from T-SQL and
// compiled once, and every statement of that text runs by binding its values. A text may hold
// several statements; an IF EXISTS statement keeps its probe and both branches compiled.
class SqliteStatementCache {
public:
    // Translates and compiles text on its first use. Throws DbError when the translation or the
    // compilation fails; a text that fails is not remembered (the table it names may exist by
    // its next use).
    void prepare(sqlite3 *db, const QString &text);
    // Runs the statement, prepared first when need be. Throws DbError with the engine's message
    // when it fails.
    void run(sqlite3 *db, const TSqlStatement &statement);
    // Fetches a query of one plain statement in full.
    ResultSet select(sqlite3 *db, const TSqlStatement &query);
    // Drops every compiled statement; must run before the connection closes.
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
    using Plans = std::vector<std::unique_ptr<Plan>>; // one per statement of the text

    struct TextHash {
        size_t operator()(const QString &text) const noexcept { return qHash(text); }
    };
    // Texts compared as bytes: Qt compares them character by character.
    struct TextEqual {
        bool operator()(const QString &a, const QString &b) const noexcept;
    };

    const Plans &plans(sqlite3 *db, const QString &text);
    static void runPlan(const Plan &plan, std::span<const TSqlValue> values);

    using Entry = std::pair<const QString, Plans>;
    std::unordered_map<QString, Plans, TextHash, TextEqual> m_plans;
    // A batch repeats a round of a few texts: the texts used lately are compared before the text
    // is hashed.
    std::array<Entry *, 8> m_recent{};
    size_t m_nextRecent = 0; // where the next one is noted
};
