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
    m_columnIndex.clear();
    m_foldedColumnIndex.clear();
    m_row = 0;
    m_active = false;
}

void Query::next() {
    if (m_row < m_result.rows.size())
        ++m_row;
}

qsizetype Query::columnIndex(const QString &name) const {
    // Built once per result, as the result spells its names (the first column of a name wins);
    // the case-folded names only when a name is asked for in another spelling.
    if (m_columnIndex.empty()) {
        for (qsizetype c = 0; c < m_result.columns.size(); ++c)
            m_columnIndex.emplace(m_result.columns[c], c);
    }
    const auto found = m_columnIndex.find(name);
    if (found != m_columnIndex.end())
        return found->second;
    if (m_foldedColumnIndex.empty()) {
        for (qsizetype c = 0; c < m_result.columns.size(); ++c)
            m_foldedColumnIndex.emplace(m_result.columns[c].toCaseFolded(), c);
    }
    const auto folded = m_foldedColumnIndex.find(name.toCaseFolded());
    return folded == m_foldedColumnIndex.end() ? -1 : folded->second;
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
