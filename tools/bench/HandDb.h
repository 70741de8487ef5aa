#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The hand-written program's database access: one SQLite connection with the service's settings
// (WAL, 10 s busy wait), statements prepared once and reused, rows read with the value kinds the
// service gives them. Every failure throws std::runtime_error with SQLite's message.
namespace hand {

// A value as the service reads it from a loyalty table: member numbers and points as whole
// numbers, document figures as decimals, everything else as text; NULL reads as 0, 0.0 or "".
struct Value {
    enum Kind { Int, Real, Text } kind = Text;
    std::int64_t i = 0;
    double d = 0.0;
    std::string s;
};

// The columns of a result, by position, with the kind each is read as.
struct Columns {
    std::vector<std::string> names;
    std::vector<Value::Kind> kinds;
    int indexOf(const std::string &name) const; // throws when the result has no such column
};

using Row = std::vector<Value>;

struct Rows {
    std::shared_ptr<const Columns> columns;
    std::vector<Row> rows;
    const Value &at(std::size_t row, const std::string &column) const;
};

// A prepared statement whose parameters are named by column: the n-th "?" takes the value of
// params[n] from the row it is run with.
struct Statement {
    sqlite3_stmt *handle = nullptr;
    std::vector<std::string> params;
    // A query's result columns, worked out on its first run and kept with it, so that a statement
    // fed by its rows can keep where each of its parameters sits in them.
    std::shared_ptr<const Columns> resultColumns;
    const Columns *source = nullptr;
    std::vector<int> sourceIndex;
};

// Binds values, in order, to the statement's first parameters; returns how many it bound.
int bindTexts(Statement &st, std::initializer_list<std::string_view> values);

class Db {
public:
    explicit Db(const std::string &path);
    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    void exec(const char *sql);
    void begin() { exec("BEGIN"); }
    void commit() { exec("COMMIT"); }

    // The statement of this text, prepared on first use.
    Statement &prepare(const std::string &sql, std::vector<std::string> params = {});

    // Binds the row's values to the statement's parameters by column name; a parameter named in
    // fixed takes that text instead.
    void bindRow(Statement &st, const Columns &columns, const Row &row,
                 const std::unordered_map<std::string, std::string> &fixed = {});
    // Runs a statement that returns no rows (bound beforehand) and resets it.
    void run(Statement &st);
    // Runs a query (bound beforehand) and returns its rows read by kind; resets it.
    Rows read(Statement &st);
    // Whether a query (bound beforehand) has any row; resets it.
    bool any(Statement &st);

private:
    [[noreturn]] void fail(const std::string &what) const;

    sqlite3 *m_db = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Statement>> m_statements;
};

} // namespace hand
