#include "db/platform/Query.h"

#include "base/TextParts.h"
#include "db/platform/Connection.h"
#include "db/platform/DbError.h"

Query::Query(QString name, Connection *connection) : m_name(std::move(name)), m_connection(connection) {}

void Query::setParam(const QString &name, const QVariant &given) {
    // The drivers bind a null QString as NULL, which matches no row; the system's texts have no
    // null, so an empty text binds as ''.
    const bool nullText = given.typeId() == QMetaType::QString && given.toString().isNull();
    const QVariant value = nullText ? QVariant(QStringLiteral("")) : given;
    const QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    for (auto &p : m_params) {
        if (p.first.compare(key, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.append({key, value});
}

TSqlStatement Query::statement() const {
    return TSqlStatement::withParams(m_sql.statement(), m_params);
}

void Query::open() {
    close();
    if (!m_connection)
        throw DbError(QStringLiteral("%1: no connection").arg(m_name));
    m_result = m_connection->select(statement());
    // The embedded engine works it out once per compiled statement; other drivers' rows here.
    if (m_result.namesRepeat < 0)
        m_result.namesRepeat = columnNamesRepeat(m_result.columns) ? 1 : 0;
    m_row = 0;
    m_active = true;
}

void Query::close() {
    m_result = ResultSet();
    m_nextColumn = 0;
    // The guesses are kept: a holder opened again mostly runs the same query, and each guess is
    // checked against the columns before it is taken.
    m_lookup = 0;
    m_row = 0;
    m_active = false;
}

void Query::next() {
    if (m_row < m_result.rows.size())
        ++m_row;
    m_lookup = 0;
}

namespace {

char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// Equal names, letter case ignored; column names are nearly always ASCII, compared here
// without Qt's full case folding.
bool sameName(const QString &a, const QString &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (asciiLower(x) != asciiLower(y))
            return false;
    }
    return true;
}

// The first column spelt exactly name, else the first named so in another letter case; -1 when
// there is none.
qsizetype search(const QStringList &columns, const QString &name) {
    qsizetype other = -1;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (!sameName(columns[c], name))
            continue;
        if (columns[c] == name)
            return c;
        if (other < 0)
            other = c;
    }
    return other;
}

} // namespace

qsizetype Query::columnIndex(const QString &name) const {
    // Rows are read with the same lookups in the same order, mostly in column order: the column
    // the same lookup found on the previous row, else the one after the column found last, is
    // tried first. Where a name is spelt twice, its first column must win, so no guess is taken.
    const QStringList &columns = m_result.columns;
    const size_t lookup = m_lookup++;
    qsizetype c = -1;
    if (m_result.namesRepeat == 0) {
        const qsizetype guess = lookup < m_found.size() ? m_found[lookup] : m_nextColumn;
        if (guess < columns.size() && sameBytes(columns[guess], name))
            c = guess;
    }
    if (c < 0)
        c = search(columns, name);
    if (c < 0)
        return c;
    // Bounded, in case a row is read with ever new lookups.
    if (lookup < m_found.size())
        m_found[lookup] = c;
    else if (lookup == m_found.size() && m_found.size() < static_cast<size_t>(4 * columns.size() + 16))
        m_found.push_back(c);
    m_nextColumn = c + 1;
    return c;
}

Field Query::fieldByName(const QString &name) const {
    const qsizetype c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
    if (m_row >= m_result.rows.size())
        return Field(name);
    const auto column = static_cast<size_t>(c);
    return Field(name, m_result.rows[m_row][column], m_result.decimal[column]);
}
