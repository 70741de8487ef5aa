/*
 * Wraps one SQLite connection so that jobs can move rows between tables by column name. A caller
 * prepares a statement, binds it from a row or by hand, then steps it through run, read or any,
 * each of which resets it for the next use. The kind of a value follows from its column's name
 * when it is read, and bindRow uses that kind again when it is written. Statements and their
 * result columns live as long as the Db, which lets bindRow remember where each parameter sits in
 * a row.
 */
#include "HandDb.h"

#include <cctype>
#include <stdexcept>
#include <unordered_set>

namespace hand {
namespace {

const std::unordered_set<std::string> kIntegers{"VIPNo", "Points"};
const std::unordered_set<std::string> kDecimals{
    "TotCostExcl", "TotCostIncl", "DocTotalExcl",  "DocTotalIncl",  "Profit",      "GP",
    "HouseExcl",   "HouseIncl",   "HouseCostExcl", "HouseCostIncl", "HouseProfit", "HouseGP"};

// The name alone decides, in exact letter case, not the type declared in the table: "Points" reads
// as Int, "GP" as Real and "DocNo" as Text. An alias in a query can therefore change how its
// column is read.
Value::Kind kindOf(const std::string &column) {
    if (kIntegers.count(column))
        return Value::Int;
    if (kDecimals.count(column))
        return Value::Real;
    return Value::Text;
}

// The schema's text collation: letter case and trailing blanks ignored. The bench estates hold
// ASCII text only, so folding ASCII letters compares them as the service does.
int compareText(void *, int la, const void *a, int lb, const void *b) {
    const auto *x = static_cast<const unsigned char *>(a);
    const auto *y = static_cast<const unsigned char *>(b);
    // Trimming first makes "AB  " and "ab" both two bytes long, so they compare equal.
    while (la > 0 && x[la - 1] == ' ')
        --la;
    while (lb > 0 && y[lb - 1] == ' ')
        --lb;
    // The bytes are unsigned because tolower is undefined for negative values other than EOF.
    for (int i = 0; i < la && i < lb; ++i) {
        const int cx = std::tolower(x[i]);
        const int cy = std::tolower(y[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    // When one text is the start of the other, the shorter sorts first: "ab" against "abc" gives
    // -1.
    return la == lb ? 0 : (la < lb ? -1 : 1);
}

} // namespace

int Columns::indexOf(const std::string &name) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    throw std::runtime_error("no column " + name);
}

const Value &Rows::at(std::size_t row, const std::string &column) const {
    return rows.at(row).at(static_cast<std::size_t>(columns->indexOf(column)));
}

// Without SQLITE_OPEN_CREATE a missing file is an error rather than a new empty database.
Db::Db(const std::string &path) {
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail("cannot open " + path);
    sqlite3_busy_timeout(m_db, 10000);
    // SQLite looks a collation up by name, so it must be registered before a statement that
    // compares with it is prepared.
    sqlite3_create_collation(m_db, "TSQL_CI", SQLITE_UTF8, nullptr, compareText);
    exec("PRAGMA journal_mode=WAL");
}

// Statements go first, because sqlite3_close refuses to close a connection that still has
// unfinalized ones.
Db::~Db() {
    for (auto &[sql, st] : m_statements)
        sqlite3_finalize(st->handle);
    sqlite3_close(m_db);
}

void Db::fail(const std::string &what) const {
    throw std::runtime_error(what + ": " + (m_db ? sqlite3_errmsg(m_db) : "no connection"));
}

void Db::exec(const char *sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql);
}

// The SQL text is the whole cache key, and params is ignored when the text is found, so equal text
// must come with the same parameter order. Each Statement has its own allocation, so returned
// references stay valid as the map grows.
Statement &Db::prepare(const std::string &sql, std::vector<std::string> params) {
    auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return *found->second;
    auto st = std::make_unique<Statement>();
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st->handle, nullptr) != SQLITE_OK)
        fail(sql);
    st->params = std::move(params);
    return *m_statements.emplace(sql, std::move(st)).first->second;
}

void Db::bindRow(Statement &st, const Columns &columns, const Row &row,
                 const std::unordered_map<std::string, std::string> &fixed) {
    // Columns are compared by address, so rows from repeated runs of one query reuse the positions
    // found earlier. An index of -1 marks a parameter taken from fixed.
    if (st.source != &columns) {
        st.sourceIndex.clear();
        for (const std::string &p : st.params)
            st.sourceIndex.push_back(fixed.count(p) ? -1 : columns.indexOf(p));
        st.source = &columns;
    }
    for (std::size_t n = 0; n < st.params.size(); ++n) {
        const int slot = static_cast<int>(n) + 1;
        const int index = st.sourceIndex[n];
        if (index < 0) {
            const std::string &text = fixed.at(st.params[n]);
            sqlite3_bind_text(st.handle, slot, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            continue;
        }
        // Row text is bound without a copy (SQLITE_STATIC), so the row must stay alive and
        // unchanged until the statement has run. Fixed text is copied.
        const Value &v = row[static_cast<std::size_t>(index)];
        if (v.kind == Value::Int)
            sqlite3_bind_int64(st.handle, slot, v.i);
        else if (v.kind == Value::Real)
            sqlite3_bind_double(st.handle, slot, v.d);
        else
            sqlite3_bind_text(st.handle, slot, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
    }
}

// SQLite numbers parameters from 1, so after two values the result is 2 and the caller's next free
// slot is 3.
int bindTexts(Statement &st, std::initializer_list<std::string_view> values) {
    int slot = 0;
    for (std::string_view v : values)
        sqlite3_bind_text(st.handle, ++slot, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return slot;
}

void Db::run(Statement &st) {
    const int rc = sqlite3_step(st.handle);
    // Resetting before the check leaves the statement reusable even after a failure; rc keeps the
    // outcome of the step.
    sqlite3_reset(st.handle);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(sqlite3_sql(st.handle));
}

Rows Db::read(Statement &st) {
    const int n = sqlite3_column_count(st.handle);
    // Built once per statement, so each later run hands out the same Columns object, which bindRow
    // recognises by address.
    if (!st.resultColumns) {
        auto columns = std::make_shared<Columns>();
        for (int c = 0; c < n; ++c) {
            columns->names.emplace_back(sqlite3_column_name(st.handle, c));
            columns->kinds.push_back(kindOf(columns->names.back()));
        }
        st.resultColumns = columns;
    }
    Rows out;
    out.columns = st.resultColumns;
    const Columns *columns = out.columns.get();
    int rc;
    // On NULL the integer and double calls give 0, and the null text pointer leaves the string
    // empty. The text is fetched before its byte count, so the count is that of the UTF-8 form.
    while ((rc = sqlite3_step(st.handle)) == SQLITE_ROW) {
        Row row(static_cast<std::size_t>(n));
        for (int c = 0; c < n; ++c) {
            Value &v = row[static_cast<std::size_t>(c)];
            v.kind = columns->kinds[static_cast<std::size_t>(c)];
            if (v.kind == Value::Int)
                v.i = sqlite3_column_int64(st.handle, c);
            else if (v.kind == Value::Real)
                v.d = sqlite3_column_double(st.handle, c);
            else if (const unsigned char *text = sqlite3_column_text(st.handle, c))
                v.s.assign(reinterpret_cast<const char *>(text),
                           static_cast<std::size_t>(sqlite3_column_bytes(st.handle, c)));
        }
        out.rows.push_back(std::move(row));
    }
    sqlite3_reset(st.handle);
    if (rc != SQLITE_DONE)
        fail(sqlite3_sql(st.handle));
    return out;
}

// One step is enough to know whether a row exists, so the rest of the result is not read.
bool Db::any(Statement &st) {
    const int rc = sqlite3_step(st.handle);
    sqlite3_reset(st.handle);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(sqlite3_sql(st.handle));
    return rc == SQLITE_ROW;
}

} // namespace hand
