#include "db/platform/Query.h"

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

void Query::open() {
    close();
    if (!m_connection)
        throw DbError(QStringLiteral("%1: no connection").arg(m_name));
    m_result = m_connection->select(text(), m_params);
    m_row = 0;
    m_active = true;
}

void Query::close() {
    m_result = ResultSet();
    m_nextColumn = 0;
    m_namesRepeat = -1;
    m_found.clear();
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

// Whether two columns share a name (letter case ignored).
bool repeatsAName(const QStringList &columns) {
    for (qsizetype a = 0; a < columns.size(); ++a)
        for (qsizetype b = a + 1; b < columns.size(); ++b)
            if (sameName(columns[a], columns[b]))
                return true;
    return false;
}

} // namespace

qsizetype Query::columnIndex(const QString &name) const {
    // Statements read a row's columns mostly in the order the result has them, so the search
    // starts after the column found last and goes round. Where names repeat, the first column
    // of a name wins, so the search then starts at the first column. The exact spelling is
    // preferred to another letter case.
    const QStringList &columns = m_result.columns;
    const qsizetype n = columns.size();
    if (m_namesRepeat < 0)
        m_namesRepeat = repeatsAName(columns) ? 1 : 0;
    const size_t lookup = m_lookup++;
    const auto found = [&](qsizetype c) {
        // Bounded, in case a row is read with ever new lookups.
        if (lookup < m_found.size())
            m_found[lookup] = c;
        else if (lookup == m_found.size() && m_found.size() < static_cast<size_t>(4 * n + 16))
            m_found.push_back(c);
        m_nextColumn = c + 1;
        return c;
    };
    if (m_namesRepeat == 0 && lookup < m_found.size()) {
        const qsizetype c = m_found[lookup];
        if (c >= 0 && columns[c] == name)
            return found(c);
    }
    const qsizetype start = m_namesRepeat == 0 && m_nextColumn < n ? m_nextColumn : 0;
    qsizetype other = -1;
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype c = start + k < n ? start + k : start + k - n;
        if (!sameName(columns[c], name))
            continue;
        if (columns[c] == name)
            return found(c);
        if (other < 0)
            other = c;
    }
    return other < 0 ? other : found(other);
}

Field Query::fieldByName(const QString &name) const {
    const qsizetype c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
    if (m_row >= m_result.rows.size())
        return Field(name, QVariant(), false);
    const auto column = static_cast<size_t>(c);
    return Field(name, m_result.rows[m_row][column], m_result.decimal[column]);
}
